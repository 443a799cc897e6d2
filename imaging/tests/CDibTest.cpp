/*
 * Exercises CDib, which describes a bitmap by its file header, info header and optional colour
 * table, and holds image lines in a separately allocated buffer that may cover only part of the
 * picture. Each test first builds a header with NewPixelBmp, NewByteBmp, NewBmp or ReadBmp. It
 * then calls AllocBuffer before touching pixels, and writes to or reads from a MemoryImageFile
 * either whole, by blocks of lines counted from the top, or through a line cursor. Buffer and file
 * both keep bottom-up order, so line k from the top sits at row height - 1 - k. The last fixture
 * damages one header field at a time to check that a refused read leaves the earlier picture in
 * place.
 */
#include "CDib.h"
#include "MemoryImageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Writes the header and held lines into a fresh in-memory file and returns its bytes; a failed
// write is flagged by EXPECT but the bytes still come back, so the caller's own size checks report
// as well.
std::vector<uint8_t> WriteWhole(CDib& dib) {
  MemoryImageFile file;
  EXPECT_EQ(dib.WriteBmp(file), 1);
  return file.Bytes();
}

// Reads a T at any byte offset through memcpy, so unaligned header fields such as the 32-bit size
// at offset 2 can be read; the value is in host byte order.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Overwrites sizeof(T) bytes in place to damage one header field; the offset must leave room for
// the whole value inside the vector.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The file header is packed: its fields are read by value.
uint32_t OffBits(const CDib& dib) { return dib.GetFileHeader().bfOffBits; }
uint32_t FileSize(const CDib& dib) { return dib.GetFileHeader().bfSize; }

// A picture whose every byte of line k (from the top) is k + 1.
void FillByLine(CDib& dib) {
  const int32_t lineBytes = dib.GetLineByte();
  const int32_t h = dib.GetHeight();
  for (int32_t k = 0; k < h; ++k) {
    // Top line k sits at buffer row h - 1 - k because the buffer keeps bottom-up order; each line
    // gets its own value, so tests can tell which line landed where.
    std::memset(dib.GetImgBuf() + static_cast<size_t>(h - 1 - k) * lineBytes, k + 1, lineBytes);
  }
}

}  // namespace

// Each row gives depth, width, the unpadded byte count LineBytesOf must return and PaddedLineBytes
// of it, which rounds up to a multiple of 4: 24 bits at width 5 is 15 bytes, padded to 16, and 1
// bit at width 33 is 5 bytes, padded to 8. Depth 2 and negative widths give 0, and 0 pads to 0.
TEST(LineBytesOf, UnpaddedAndPaddedWidths) {
  struct Case {
    uint16_t bits;
    int32_t width;
    int32_t bytes;
    int32_t padded;
  } cases[] = {
      {1, 1, 1, 4},   {1, 8, 1, 4},   {1, 9, 2, 4},   {1, 33, 5, 8},   {1, 0, 1, 4},
      {4, 0, 1, 4},   {4, 3, 2, 4},   {4, 9, 5, 8},   {8, 5, 5, 8},    {8, 0, 0, 0},
      {16, 3, 6, 8},  {24, 5, 15, 16}, {24, 4, 12, 12}, {32, 3, 12, 12}, {2, 10, 0, 0},
      {24, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineBytesOf(c.bits, c.width), c.bytes) << c.bits << " bits, width " << c.width;
    EXPECT_EQ(PaddedLineBytes(LineBytesOf(c.bits, c.width)), c.padded) << c.bits << " bits, width " << c.width;
  }
}

TEST(CDib, ResolutionConversions) {
  // Pixels per metre are dots per inch over 0.0254 m: 300 gives 11811.02 and 96 gives 3779.5,
  // expected as 11811 and 3780; 11811 goes back to 300, and negative input gives 0.
  EXPECT_EQ(DpiToPpm(300), 11811);
  EXPECT_EQ(DpiToPpm(96), 3780);
  EXPECT_EQ(PpmToDpi(11811), 300);
  EXPECT_EQ(PpmToDpi(-5), 0);
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 2, 2, 100, 100), 1);
  dib.SetDPI(300);
  uint16_t x = 0, y = 0;
  dib.GetDPI(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 300);
}

TEST(CDib, NewPixelBmpGray8HeaderAndRamp) {
  CDib dib;
  // Arguments are depth, height, width and two resolutions, and a null table asks for the default
  // ramp. Offsets: 14 file header bytes + 40 info header bytes + 256 four-byte entries = 1078, and
  // each of the 7 lines of 5 pixels pads to 8 bytes.
  ASSERT_EQ(dib.NewPixelBmp(8, 7, 5, 300, 300, nullptr), 1);
  EXPECT_EQ(uint16_t{dib.GetFileHeader().bfType}, 0x4D42);
  EXPECT_EQ(OffBits(dib), 1078u);
  EXPECT_EQ(FileSize(dib), 1078u + 7 * 8);
  const BmpInfoHeader* info = dib.GetInfoHeader();
  EXPECT_EQ(info->biClrUsed, 256u);
  EXPECT_EQ(info->biXPelsPerMeter, 11811);
  EXPECT_EQ(info->biYPelsPerMeter, 11811);
  EXPECT_EQ(info->biSizeImage, 7u * 8);
  // Building a header allocates no pixel buffer; lines are held only after AllocBuffer.
  EXPECT_EQ(dib.GetImgBuf(), nullptr);
  EXPECT_EQ(dib.GetBufNLine(), 0);
  EXPECT_EQ(dib.GetImgBlockNline(), 0);
  const BmpRgbQuad* ramp = dib.GetRgbQuad();
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(ramp[i].rgbBlue, i);
    ASSERT_EQ(ramp[i].rgbGreen, i);
    ASSERT_EQ(ramp[i].rgbRed, i);
    ASSERT_EQ(ramp[i].rgbReserved, 0);
  }
  EXPECT_EQ(dib.IsGray8(), 1);
}

TEST(CDib, DefaultRampsOfOneAndFourBits) {
  CDib dib;
  // One bit has 2 entries (54 + 8 = 62), four bits 16 entries (54 + 64 = 118) stepping by 0x11,
  // and 24 bits no table, so lines start right after the 54 header bytes.
  ASSERT_EQ(dib.NewPixelBmp(1, 1, 1, 300, 300), 1);
  EXPECT_EQ(OffBits(dib), 62u);
  EXPECT_EQ(dib.GetRgbQuad()[0].rgbRed, 0);
  EXPECT_EQ(dib.GetRgbQuad()[1].rgbRed, 0xFF);
  ASSERT_EQ(dib.NewPixelBmp(4, 1, 1, 300, 300), 1);
  EXPECT_EQ(OffBits(dib), 118u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dib.GetRgbQuad()[i].rgbGreen, i * 0x11);
  ASSERT_EQ(dib.NewPixelBmp(24, 1, 1, 300, 300), 1);
  EXPECT_EQ(dib.GetRgbQuad(), nullptr);
  EXPECT_EQ(OffBits(dib), 54u);
}

TEST(CDib, UnsupportedBitCountsAreRefused) {
  CDib dib;
  // Depths 2 and 12 have no line layout, and NewBmp refuses a header naming 7 bits the same way.
  EXPECT_EQ(dib.NewPixelBmp(2, 1, 1, 300, 300), 0);
  EXPECT_EQ(dib.NewByteBmp(12, 1, 1, 300, 300), 0);
  BmpInfoHeader header{40, 3, 3, 1, 7, 0, 0, 11811, 11811, 0, 0};
  EXPECT_EQ(dib.NewBmp(&header), 0);
}

TEST(CDib, NewBmpFromHeaderTakesResolutionInDpi) {
  // Header resolutions are in pixels per metre and come back as 300 and 96 dots per inch; 10
  // pixels of 24 bits are 30 bytes, padded to 32.
  BmpInfoHeader header{40, 10, 4, 1, 24, 0, 0, 11811, 3780, 0, 0};
  CDib dib;
  ASSERT_EQ(dib.NewBmp(&header), 1);
  uint16_t x = 0, y = 0;
  dib.GetDPI(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 96);
  EXPECT_EQ(dib.GetLineByte(), 32);
}

TEST(CDib, NewByteBmpDerivesPixelWidth) {
  struct Case {
    uint16_t bits;
    int32_t bytes;
    int32_t width;
  } cases[] = {{1, 3, 24}, {4, 3, 6}, {8, 3, 3}, {16, 7, 3}, {24, 16, 5}, {32, 9, 2}};
  for (const Case& c : cases) {
    CDib dib;
    // Here the third argument is a line's byte width and the pixel width is the number of whole
    // pixels it holds, so 7 bytes of 16 bits give 3 and 16 bytes of 24 bits give 5.
    ASSERT_EQ(dib.NewByteBmp(c.bits, 2, c.bytes, 300, 300), 1);
    EXPECT_EQ(dib.GetWidth(), c.width) << c.bits;
    EXPECT_EQ(dib.GetInfoHeader()->biSizeImage, 2u * PaddedLineBytes(c.bytes)) << c.bits;
  }
}

TEST(CDib, AllocBufferIsWhiteAndZeroLinesHasNone) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 10, 5, 300, 300), 1);
  // Zero lines is accepted but leaves no buffer; 3 lines of 5 pixels of 24 bits are 3 x 16 = 48
  // bytes, all set to 0xFF.
  EXPECT_EQ(dib.AllocBuffer(0), 1);
  EXPECT_EQ(dib.GetImgBuf(), nullptr);
  ASSERT_EQ(dib.AllocBuffer(3), 1);
  EXPECT_EQ(dib.GetBufNLine(), 3);
  EXPECT_EQ(dib.GetImgBlockNline(), 3);
  EXPECT_EQ(dib.GetBufSize(), 48);
  for (int i = 0; i < dib.GetBufSize(); ++i) ASSERT_EQ(dib.GetImgBuf()[i], 0xFF);
  // A negative count is refused and also drops the buffer held before.
  EXPECT_EQ(dib.AllocBuffer(-1), 0);
  EXPECT_EQ(dib.GetImgBuf(), nullptr);
}

TEST(CDib, GoldenHeaderOf2x2TwentyFourBits) {
  CDib dib;
  // 70 bytes are the 54 header bytes plus 2 lines of 6 pixel bytes padded to 8.
  ASSERT_EQ(dib.NewPixelBmp(24, 2, 2, 300, 300), 1);
  ASSERT_EQ(dib.AllocBuffer(2), 1);
  const std::vector<uint8_t> bytes = WriteWhole(dib);
  const std::vector<uint8_t> golden = {
      0x42, 0x4D, 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,        // file header
      0x28, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,          // size, width, height, planes, bits
      0, 0, 0, 0, 16, 0, 0, 0, 0x23, 0x2E, 0, 0, 0x23, 0x2E, 0, 0,  // compression, image, resolutions
      0, 0, 0, 0, 0, 0, 0, 0};                                     // colours
  ASSERT_EQ(bytes.size(), 70u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 54), golden);
}

TEST(CDib, GoldenHeaderOf3x1OneBit) {
  CDib dib;
  // Three 1-bit pixels fit one byte padded to 4, so the 62 header and table bytes plus 4 give 66.
  ASSERT_EQ(dib.NewPixelBmp(1, 1, 3, 96, 96), 1);
  ASSERT_EQ(dib.AllocBuffer(1), 1);
  const std::vector<uint8_t> bytes = WriteWhole(dib);
  const std::vector<uint8_t> golden = {
      0x42, 0x4D, 0x42, 0, 0, 0, 0, 0, 0, 0, 0x3E, 0, 0, 0,
      0x28, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0,
      0, 0, 0, 0, 4, 0, 0, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0,
      2, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  ASSERT_EQ(bytes.size(), 66u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 62), golden);
}

TEST(CDib, WriteBmpWritesTheLinesHeldButCountsTheWholeHeight) {
  CDib dib;
  // Only 3 of the 10 lines are held, so 3 lines of 4 bytes follow the 1078 header bytes, while the
  // size field at offset 2 still counts all 10.
  ASSERT_EQ(dib.NewPixelBmp(8, 10, 4, 300, 300), 1);
  ASSERT_EQ(dib.AllocBuffer(3), 1);
  const std::vector<uint8_t> bytes = WriteWhole(dib);
  EXPECT_EQ(bytes.size(), 1078u + 3 * 4);
  EXPECT_EQ(At<uint32_t>(bytes, 2), 1078u + 10 * 4);
}

TEST(CDib, WholeFileRoundTrip) {
  CDib dib;
  // 200 and 300 dots per inch survive the trip through pixels per metre; reading a whole file
  // buffers every line, so one memcmp compares all pixels.
  ASSERT_EQ(dib.NewPixelBmp(24, 5, 3, 200, 300), 1);
  ASSERT_EQ(dib.AllocBuffer(5), 1);
  for (int i = 0; i < dib.GetBufSize(); ++i) dib.GetImgBuf()[i] = static_cast<uint8_t>(i * 7);
  MemoryImageFile file;
  ASSERT_EQ(dib.WriteBmp(file), 1);
  CDib back;
  ASSERT_EQ(back.ReadBmp(file), 1);
  EXPECT_EQ(back.GetWidth(), 3);
  EXPECT_EQ(back.GetHeight(), 5);
  EXPECT_EQ(back.GetBufNLine(), 5);
  uint16_t x = 0, y = 0;
  back.GetDPI(&x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(std::memcmp(back.GetImgBuf(), dib.GetImgBuf(), dib.GetBufSize()), 0);
}

TEST(CDib, BlocksLandAtTheirFinalPlaceInABottomUpFile) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 25, 4, 300, 300), 1);
  MemoryImageFile file;
  // Writing the header alone lets each later block seek to its own place.
  ASSERT_EQ(dib.WriteBmpHead(file), 1);
  const struct {
    int32_t first, lines;
  } blocks[] = {{0, 10}, {10, 10}, {20, 5}};
  for (const auto& b : blocks) {
    ASSERT_EQ(dib.AllocBuffer(b.lines), 1);
    std::memset(dib.GetImgBuf(), b.first + 1, dib.GetBufSize());
    EXPECT_EQ(dib.WriteImageBlock(file, b.first, b.lines), b.lines);
  }
  const std::vector<uint8_t>& bytes = file.Bytes();
  ASSERT_EQ(bytes.size(), 1078u + 25 * 4);
  EXPECT_EQ(bytes[1078 + 15 * 4], 1);   // first block
  EXPECT_EQ(bytes[1078 + 5 * 4], 11);   // second block
  EXPECT_EQ(bytes[1078], 21);           // last block at bfOffBits
  CDib whole;
  ASSERT_EQ(whole.ReadBmp(file), 1);
  ASSERT_EQ(whole.AllocBuffer(4), 1);
  EXPECT_EQ(whole.ReadImageBlock(file, 8, 4), 4);
  // Lines 8..11 in file order: 11, 10, 9, 8 (from the top); 10 and 11 were
  // written by the second block.
  EXPECT_EQ(whole.GetImgBuf()[0], 11);
  EXPECT_EQ(whole.GetImgBuf()[12], 1);
}

TEST(CDib, BlocksOutsideThePictureAreRefused) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 10, 4, 300, 300), 1);
  MemoryImageFile file;
  ASSERT_EQ(dib.WriteBmpHead(file), 1);
  const std::vector<uint8_t> head = file.Bytes();
  ASSERT_EQ(dib.AllocBuffer(4), 1);
  std::memset(dib.GetImgBuf(), 0xAB, dib.GetBufSize());
  // A block must lie within the 10 lines: 8 + 4 and 7 + 4 pass the bottom, negative starts are
  // refused, and no refused call touches the file.
  EXPECT_EQ(dib.WriteImageBlock(file, 8, 4), 0);   // past the bottom: would seek before the lines
  EXPECT_EQ(dib.WriteImageBlock(file, -1, 4), 0);
  EXPECT_EQ(dib.ReadImageBlock(file, 7, 4), 0);
  EXPECT_EQ(dib.ReadImageBlock(file, -3, 2), 0);
  EXPECT_EQ(file.Bytes(), head);
  EXPECT_EQ(dib.WriteImageBlock(file, 6, 4), 4);
  EXPECT_EQ(file.Bytes()[1078], 0xAB);
}

TEST(CDib, ReadLineWithStepTwoTakesEverySecondLine) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 10, 4, 300, 300), 1);
  ASSERT_EQ(dib.AllocBuffer(10), 1);
  FillByLine(dib);
  MemoryImageFile file;
  ASSERT_EQ(dib.WriteBmp(file), 1);
  // The buffer now holds 3 lines; LineMoveHome puts the cursor on the top line, position 0.
  ASSERT_EQ(dib.AllocBuffer(3), 1);
  ASSERT_EQ(dib.LineMoveHome(file), 1);
  EXPECT_EQ(dib.GetLinePosition(file), 0);
  // Reading 3 lines with step 2 walks 6 lines and keeps the second of each pair, stored bottom
  // line first; the cursor ends at 6.
  ASSERT_EQ(dib.ReadLine(file, 3, 2), 3);
  // Lines 5, 3 and 1 from the top, stored as line index + 1.
  EXPECT_EQ(dib.GetImgBuf()[0], 6);
  EXPECT_EQ(dib.GetImgBuf()[4], 4);
  EXPECT_EQ(dib.GetImgBuf()[8], 2);
  EXPECT_EQ(dib.GetLinePosition(file), 6);
  // A step of 0 reads nothing.
  EXPECT_EQ(dib.ReadLine(file, 3, 0), 0);
}

TEST(CDib, LineCursorMovesDownThePicture) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 6, 4, 300, 300), 1);
  ASSERT_EQ(dib.AllocBuffer(6), 1);
  FillByLine(dib);
  MemoryImageFile file;
  ASSERT_EQ(dib.WriteBmp(file), 1);
  ASSERT_EQ(dib.AllocBuffer(2), 1);
  ASSERT_EQ(dib.LineMoveTo(file, 2), 1);
  EXPECT_EQ(dib.GetLinePosition(file), 2);
  ASSERT_EQ(dib.ReadLine(file, 2, 1), 2);
  EXPECT_EQ(dib.GetImgBuf()[0], 4);  // line 3 (its last line in file order first)
  EXPECT_EQ(dib.GetImgBuf()[4], 3);
  EXPECT_EQ(dib.GetLinePosition(file), 4);
  std::memset(dib.GetImgBuf(), 0x55, dib.GetBufSize());
  ASSERT_EQ(dib.LineMove(file, -2), 1);  // back up to line 2
  EXPECT_EQ(dib.WriteLine(file, 2), 2);
  EXPECT_EQ(dib.GetLinePosition(file), 4);
  EXPECT_EQ(file.Bytes()[1078 + 2 * 4], 0x55);
  EXPECT_EQ(file.Bytes()[1078 + 3 * 4], 0x55);
  // The end position equals the height, 6; no line lies below it, and 7 is out of range.
  ASSERT_EQ(dib.LineMoveEnd(file), 1);
  EXPECT_EQ(dib.GetLinePosition(file), 6);
  EXPECT_EQ(dib.ReadLine(file, 2, 1), 0);  // nothing below the bottom
  EXPECT_EQ(dib.LineMove(file, 1), 0);     // would leave the lines
  EXPECT_EQ(dib.LineMoveTo(file, 7), 0);
  ASSERT_EQ(dib.LineMoveHome(file), 1);
  EXPECT_EQ(dib.WriteLine(file, 2), 0);    // would write over the colour table
}

TEST(CDib, IsGray8) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 1, 1, 300, 300), 1);
  EXPECT_EQ(dib.IsGray8(), 1);
  // One entry off the identity ramp makes the table not gray, and depths other than 8 never count
  // as gray here.
  dib.GetRgbQuad()[77].rgbRed = 1;
  EXPECT_EQ(dib.IsGray8(), 0);
  ASSERT_EQ(dib.NewPixelBmp(4, 1, 1, 300, 300), 1);
  EXPECT_EQ(dib.IsGray8(), 0);
  ASSERT_EQ(dib.NewPixelBmp(24, 1, 1, 300, 300), 1);
  EXPECT_EQ(dib.IsGray8(), 0);
}

TEST(CDib, LogPaletteFollowsTheColourTable) {
  CDib dib;
  // Entries are blue, green, red, reserved; the picture is 1 bit, 1 line and 8 pixels, taking this
  // 2-entry table.
  BmpRgbQuad table[2] = {{1, 2, 3, 0}, {4, 5, 6, 7}};
  ASSERT_EQ(dib.NewPixelBmp(1, 1, 8, 300, 300, table), 1);
  const BmpLogPalette* pal = dib.GetLogPalette(0);
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->palVersion, 0x300);
  EXPECT_EQ(pal->palNumEntries, 2);
  // Palette entries take red from rgbRed and blue from rgbBlue, and the reserved byte becomes the
  // flags: entry 1 gives red 6, blue 4, flags 7.
  EXPECT_EQ(pal->palPalEntry[1].peRed, 6);
  EXPECT_EQ(pal->palPalEntry[1].peBlue, 4);
  EXPECT_EQ(pal->palPalEntry[1].peFlags, 7);
  BmpRgbQuad other[2] = {{9, 9, 9, 0}, {8, 8, 8, 0}};
  // SetPalette replaces the table and the next GetLogPalette reflects it; a 24-bit picture has no
  // table and gives null.
  dib.SetPalette(other);
  EXPECT_EQ(dib.GetLogPalette(0)->palPalEntry[0].peRed, 9);
  ASSERT_EQ(dib.NewPixelBmp(24, 1, 8, 300, 300), 1);
  EXPECT_EQ(dib.GetLogPalette(1), nullptr);
}

#ifdef _WIN32
TEST(CDib, CreatePaletteMakesAGdiPalette) {
  CDib dib;
  BmpRgbQuad table[16] = {};
  table[5] = {10, 20, 30, 0};
  ASSERT_EQ(dib.NewPixelBmp(4, 1, 2, 300, 300, table), 1);
  // The GDI palette takes all 16 entries of the 4-bit table with the same red/blue mapping, and
  // the caller frees it with DeleteObject.
  HPALETTE palette = dib.CreatePalette();
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[16] = {};
  EXPECT_EQ(GetPaletteEntries(palette, 0, 16, entries), 16u);
  EXPECT_EQ(entries[5].peRed, 30);
  EXPECT_EQ(entries[5].peBlue, 10);
  DeleteObject(palette);
}
#endif

TEST(CDib, SetSizeKeepsSizesInStep) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 2, 2, 300, 300), 1);
  // SetSize takes width then height: 5 pixels of 24 bits pad to 16 bytes, times 3 lines is 48, and
  // the file size follows; height 4 then gives 64.
  ASSERT_EQ(dib.SetSize(5, 3), 1);
  EXPECT_EQ(dib.GetInfoHeader()->biSizeImage, 48u);
  EXPECT_EQ(FileSize(dib), 54u + 48);
  ASSERT_EQ(dib.SetHeight(4), 1);
  EXPECT_EQ(dib.GetImgsize(), 64);
  // A negative width is refused and the old width kept.
  EXPECT_EQ(dib.SetWidth(-1), 0);
  EXPECT_EQ(dib.GetWidth(), 5);
}

TEST(CDib, WidthChangedAfterAllocBufferNeverReadsPastTheBuffer) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 4, 4, 300, 300), 1);
  ASSERT_EQ(dib.AllocBuffer(4), 1);
  // With 8-byte lines the 16-byte buffer holds only 2 whole lines, so whole and block writes and
  // reads stop at 2 lines, not 4.
  ASSERT_EQ(dib.SetWidth(8), 1);  // lines of 8 bytes; the buffer still holds 16
  MemoryImageFile file;
  ASSERT_EQ(dib.WriteBmp(file), 1);
  EXPECT_EQ(file.Bytes().size(), 1078u + 2 * 8);
  EXPECT_EQ(dib.WriteImageBlock(file, 0, 4), 2);
  EXPECT_EQ(dib.ReadImageBlock(file, 0, 4), 2);
}

TEST(CDib, ShortColourTablesHaveNoTable) {
  CDib dib;
  // 16 colours on an 8-bit picture keep no entries, so there is no gray test or palette, yet it
  // still counts as colour mapped; 257 colours and a negative height are refused.
  ASSERT_EQ(dib.NewBmp(8, 1, 4, 300, 300, 4, 16, nullptr), 1);
  EXPECT_EQ(dib.GetRgbQuad(), nullptr);
  EXPECT_EQ(dib.IsGray8(), 0);
  EXPECT_EQ(dib.GetLogPalette(0), nullptr);
  EXPECT_TRUE(dib.IsColourMapped());
  EXPECT_EQ(dib.NewBmp(8, 1, 4, 300, 300, 4, 257, nullptr), 0);
  EXPECT_EQ(dib.NewBmp(8, -1, 4, 300, 300, 4, 256, nullptr), 0);
}

// ---- reading untrusted files ----

class CDibReadTest : public ::testing::Test {
protected:
  // A valid 8-bit 3 x 2 file to be damaged by each case.
  void SetUp() override {
    CDib dib;
    // Three 8-bit pixels pad to 4 bytes, so the good file is 1078 + 2 x 4 = 1086 bytes.
    ASSERT_EQ(dib.NewPixelBmp(8, 2, 3, 300, 300), 1);
    ASSERT_EQ(dib.AllocBuffer(2), 1);
    good = WriteWhole(dib);
  }
  std::vector<uint8_t> good;
};

TEST_F(CDibReadTest, DamagedHeadersAreRefusedAndTheObjectKept) {
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
    int bytes;
  } cases[] = {
      {"type", 0, 0x4D43, 2},
      {"bfOffBits", 10, 54, 4},
      {"bfOffBits too far", 10, 5000, 4},
      {"biSize", 14, 108, 4},
      {"negative width", 18, 0xFFFFFFFD, 4},
      {"zero width", 18, 0, 4},
      {"top-down height", 22, 0xFFFFFFFE, 4},
      {"planes", 26, 2, 2},
      {"bit count", 28, 2, 2},
      {"bit count 24 with table", 28, 24, 2},
      {"compression", 30, 1, 4},
      {"colours used", 46, 17, 4},
      {"overflowing height", 22, 0x7FFFFFFF, 4},
      {"large width", 18, 0x40000000, 4},
  };
  // A 24-bit picture with a buffer is loaded first, so its bfOffBits of 54, its depth and its
  // buffer pointer show whether a refused read changed anything.
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 4, 4, 150, 150), 1);
  ASSERT_EQ(dib.AllocBuffer(4), 1);
  const uint8_t* buffer = dib.GetImgBuf();
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    // Each case overwrites one 2- or 4-byte field of a fresh copy of the good file.
    if (c.bytes == 2) Put<uint16_t>(bad, c.offset, static_cast<uint16_t>(c.value));
    else Put<uint32_t>(bad, c.offset, c.value);
    MemoryImageFile file(bad);
    EXPECT_EQ(dib.ReadBmp(file), 0) << c.what;
    // Reading only the header must refuse the same damage.
    EXPECT_EQ(dib.ReadBmpHead(file), 0) << c.what;
    EXPECT_EQ(OffBits(dib), 54u) << c.what;
    EXPECT_EQ(dib.GetNBit(), 24) << c.what;
    EXPECT_EQ(dib.GetImgBuf(), buffer) << c.what;
  }
}

TEST_F(CDibReadTest, ShortFilesAreRefused) {
  CDib dib;
  // Cuts fall at nothing, inside the file header, inside the info header, inside the colour table
  // and one byte short of the last line; only the full file reads.
  for (size_t size : {size_t(0), size_t(13), size_t(40), size_t(60), good.size() - 1}) {
    MemoryImageFile file(std::vector<uint8_t>(good.begin(), good.begin() + size));
    EXPECT_EQ(dib.ReadBmp(file), 0) << size;
  }
  MemoryImageFile file(good);
  EXPECT_EQ(dib.ReadBmp(file), 1);
}

TEST_F(CDibReadTest, ZeroColoursUsedMeansTheFullTable) {
  // Offset 46 is the colours-used field; 0 there reads as all 256 entries, so the gray ramp is
  // still found.
  Put<uint32_t>(good, 46, 0);
  MemoryImageFile file(good);
  CDib dib;
  EXPECT_EQ(dib.ReadBmp(file), 1);
  EXPECT_EQ(dib.IsGray8(), 1);
}
