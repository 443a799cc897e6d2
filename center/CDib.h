// A scanned page read from a BMP file into a DIB section and drawn scaled;
// also written to and read from a file as a whole BMP.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "File.h"
#include "ImageErrors.h"

class CDib {
 public:
  explicit CDib(ImageErrors errors = ImageErrors()) : errors_(std::move(errors)) {}
  ~CDib() { Release(); }
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // Every size is checked against the file before anything is read into
  // the section; false for a damaged or unsupported file. Each failure is
  // reported: "ReadSection error", "Read error" (Load), "write error".
  bool ReadSection(File& file, HDC dc);
  // The picture into memory, without a section.
  bool Load(File& file);
  bool Store(File& file) const;
  bool Draw(HDC dc, int x, int y, int width, int height) const;
  void MakePalette();
  void RealizePalette(HDC dc, bool background) const;

  int Width() const;
  int Height() const;
  int Colours() const { return colours_; }
  const uint8_t* Bits() const { return bits_; }

 private:
  bool ReadHeader(File& file);
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header_.data()); }
  void Release();
  bool Failed(const char* text) const;

  ImageErrors errors_;
  std::vector<uint8_t> header_;      // information header and colour table
  std::vector<uint8_t> ownedBits_;   // the bits when there is no section
  uint8_t* bits_ = nullptr;
  HBITMAP section_ = nullptr;
  uint32_t imageSize_ = 0;
  int colours_ = 0;
  HPALETTE palette_ = nullptr;
};
