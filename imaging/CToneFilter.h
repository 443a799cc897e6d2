// CToneFilter: a 256-entry tone table applied to every sample of gray,
// 24-bit and 32-bit lines, or to one colour channel. Tables compose by
// chaining (Append).
#pragma once

#include "CDib.h"
#include "CImgConverter.h"
#include "ImageFile.h"

#include <cstdint>

class CToneFilter : public CImgConverter {
public:
  // Channels: 0 every sample, 1 red, 2 green, 3 blue, -1 off.
  enum : int16_t { kAll = 0, kRed = 1, kGreen = 2, kBlue = 3, kOff = -1 };

  CToneFilter();
  CToneFilter(const CToneFilter&) = default;
  CToneFilter& operator=(const CToneFilter&) = default;

  // 0 for a picture with a colour table that is not a gray ramp.
  int Reset(CDib* source);
  int Convert(uint8_t* block, int32_t lines) override;
  virtual int IsDefault() const;

  void SetChannel(int16_t channel) { m_channel = channel; }
  int16_t GetChannel() const { return m_channel; }
  void SetTable(const uint8_t* table);
  void GetTable(uint8_t* table) const;
  uint8_t* GetTable() { return m_table; }
  uint8_t& operator[](uint8_t level) { return m_table[level]; }

  void ResetTable() { CalcDefault(m_table); }
  void InvertTable() { CalcInvert(m_table); }
  void ThresholdTable(uint8_t threshold) { CalcThreshold(m_table, threshold); }
  static void CalcDefault(uint8_t* table);
  static void CalcInvert(uint8_t* table);
  static void CalcThreshold(uint8_t* table, uint8_t threshold);

  // This table first, then the other: entry i = other[entry i].
  void Append(const CToneFilter& other) { Append(other.m_table); }
  void Append(const uint8_t* other);

  // The 256 table bytes: Read returns the bytes read (-1 on failure), Write 1 or 0.
  int Read(ImageFile& file);
  int Write(ImageFile& file);

protected:
  int ConvertGray8(uint8_t* block, int32_t lines);
  int Convert24(uint8_t* block, int32_t lines);
  int Convert32(uint8_t* block, int32_t lines);

  CDib* m_source = nullptr;
  int16_t m_channel = kAll;
  uint8_t m_table[256];

private:
  // Maps every `step`-th byte of each line from `offset` on.
  void MapLines(uint8_t* block, int32_t lines, int32_t offset, int32_t step) const;
  // Maps the bytes of the chosen channel of pixels of `pixelBytes` bytes; 0 for no channel.
  int MapChannel(uint8_t* block, int32_t lines, int32_t pixelBytes) const;
};
