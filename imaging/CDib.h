// CDib: the library's device-independent bitmap: a BMP file header, an
// information block (the 40-byte info header and its colour table), an image
// buffer that holds one block of lines, and a cached logical palette. It reads
// and writes BMP files whole or block by block, so that a picture of any
// height can be written in pieces into its final place in a bottom-up file.
#pragma once

#include "BmpRecords.h"
#include "ImageFile.h"

#include <cstdint>
#include <vector>

#ifdef _WIN32
struct HPALETTE__;  // the platform's palette handle type (HPALETTE)
#endif

// Unpadded bytes of one line; 0 for an unsupported bit count, a negative
// width, or a width too large for a 32-bit line size.
int32_t LineBytesOf(uint16_t bitCount, int32_t width);
// Line bytes rounded up to a multiple of 4: the line size of every buffer and file.
int32_t PaddedLineBytes(int32_t lineBytes);
// Colour-table entries of a bit count: 2, 16, 256, else 0.
int16_t PaletteColoursOf(uint16_t bitCount);
bool IsSupportedBitCount(uint16_t bitCount);
// Resolution conversions; results are rounded by adding 0.5 and truncating.
int32_t DpiToPpm(uint16_t dpi);
uint16_t PpmToDpi(int32_t ppm);

class CDib {
public:
  // Largest image (height x line bytes) a picture may have: keeps every size
  // and file offset of the library within 32 bits.
  static constexpr int64_t kMaxImageBytes = 0x7FFF0000;
  // Files are written in pieces of at most this many bytes.
  static constexpr int32_t kWritePiece = 0x60000;

  CDib() = default;
  ~CDib() { FreeBuffer(); }
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // Creation: 1 on success, 0 on failure. A new picture has no image buffer
  // until AllocBuffer.
  int NewBmp(uint16_t bitCount, int32_t height, int32_t width, uint16_t xDpi, uint16_t yDpi,
             int32_t lineBytes, int16_t colours, const BmpRgbQuad* table);
  int NewBmp(const BmpInfoHeader* header);
  int NewPixelBmp(uint16_t bitCount, int32_t height, int32_t width, uint16_t xDpi, uint16_t yDpi,
                  const BmpRgbQuad* table = nullptr);
  int NewByteBmp(uint16_t bitCount, int32_t height, int32_t widthBytes, uint16_t xDpi, uint16_t yDpi,
                 const BmpRgbQuad* table = nullptr);
  // Replaces the image buffer by one of `lines` lines, every byte 0xFF.
  int AllocBuffer(int32_t lines);

  // Geometry changes keep biSizeImage and bfSize in step; the buffer is not
  // touched. 0 (nothing changed) for a negative or oversized geometry.
  int SetWidth(int32_t width);
  int SetHeight(int32_t height);
  int SetSize(int32_t width, int32_t height);
  void SetDPI(uint16_t dpi);
  void SetDPI(uint16_t xDpi, uint16_t yDpi);
  void GetDPI(uint16_t* xDpi, uint16_t* yDpi) const;

  const BmpFileHeader& GetFileHeader() const { return m_fileHeader; }
  BmpInfoHeader* GetInfoHeader();
  const BmpInfoHeader* GetInfoHeader() const;
  void GetInfoHeader(BmpInfoHeader* out) const;
  uint16_t GetInfoSize() const { return m_infoSize; }
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  uint16_t GetNBit() const;
  uint32_t GetClrUsed() const;
  int32_t GetWByte() const;
  int32_t GetLineByte() const;
  int32_t GetImgsize() const;
  int32_t GetBufNLine() const { return m_bufNLine; }
  int32_t GetBufSize() const;
  int32_t GetImgBlockNline() const { return m_imgBlockNLine; }
  int32_t GetImgBlockSize() const;
  uint8_t* GetImgBuf() { return m_image.empty() ? nullptr : m_image.data(); }
  const uint8_t* GetImgBuf() const { return m_image.empty() ? nullptr : m_image.data(); }
  BmpRgbQuad* GetRgbQuad();
  const BmpRgbQuad* GetRgbQuad() const;
  int16_t GetPalNColor() const { return PaletteColoursOf(GetNBit()); }
  int IsGray8() const;
  // True for a picture whose colour table is not a gray ramp of 8 bits: the
  // pictures that the tone, histogram and filter stages refuse.
  bool IsColourMapped() const { return GetPalNColor() > 0 && !IsGray8(); }

  void SetPalette(const BmpRgbQuad* table);
  const BmpLogPalette* GetLogPalette(int reset);
#ifdef _WIN32
  HPALETTE__* CreatePalette();
#endif

  // BMP files. Results: 1 or a line count on success, 0 on failure (a file
  // operation that fails, or a block outside the picture).
  int WriteBmpHead(ImageFile& file);
  int ReadBmpHead(ImageFile& file);
  int WriteBmp(ImageFile& file);
  int ReadBmp(ImageFile& file);
  int32_t WriteImageBlock(ImageFile& file, int32_t first, int32_t lines);
  int32_t ReadImageBlock(ImageFile& file, int32_t first, int32_t lines);

  // Line cursor: file positions run bottom-up, so moving down the picture
  // moves backwards through the file.
  int LineMoveHome(ImageFile& file);
  int LineMoveEnd(ImageFile& file);
  int LineMoveTo(ImageFile& file, int32_t line);
  int LineMove(ImageFile& file, int32_t lines);
  int32_t GetLinePosition(ImageFile& file);  // -1 on failure
  int32_t ReadLine(ImageFile& file, int32_t lines, int16_t step);
  int32_t WriteLine(ImageFile& file, int32_t lines);

protected:
  void FreeBuffer();
  void EraseLogPalette() { m_logPal.clear(); }

private:
  void UpdateSizes();
  int32_t BufferLines() const;
  int64_t DataOffset() const { return m_fileHeader.bfOffBits; }
  int64_t DataEnd() const { return DataOffset() + GetImgsize(); }
  bool SeekTo(ImageFile& file, int64_t position) const;
  int32_t SeekBlock(ImageFile& file, int32_t first, int32_t lines, int32_t held) const;
  bool ReadHead(ImageFile& file, BmpFileHeader& fileHeader, std::vector<uint8_t>& info) const;

  BmpFileHeader m_fileHeader{};
  std::vector<uint8_t> m_info;   // info header followed by the colour table
  uint16_t m_infoSize = 0;
  int32_t m_bufNLine = 0;
  std::vector<uint8_t> m_image;
  int32_t m_imgBlockNLine = 0;
  std::vector<uint8_t> m_logPal;
};
