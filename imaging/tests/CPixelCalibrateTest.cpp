#include "CPixelCalibrate.h"
#include "MemoryImageFile.h"
#include "StdioImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reference lines of `width` pixels with every byte of black `b` and white `w`.
struct Reference {
  // Each line is padded to a multiple of 4 bytes: width 2 gives 8 bytes, width 256 gives 768.
  Reference(int32_t width, uint8_t b, uint8_t w)
      : black(static_cast<size_t>((width * 3 + 3) / 4 * 4), b), white(black.size(), w) {}
  std::vector<uint8_t> black, white;
};

// A 24-bit picture and one line of it whose every sample is given.
struct Picture {
  Picture(uint16_t bits, int32_t width, uint16_t dpi) { EXPECT_EQ(dib.NewPixelBmp(bits, 1, width, dpi, dpi), 1); }
  // Padding is filled with 0xEE, so comparing whole lines also shows that Convert leaves padding
  // as it was.
  std::vector<uint8_t> Line(std::vector<uint8_t> samples) const {
    samples.resize(static_cast<size_t>(dib.GetLineByte()), 0xEE);
    return samples;
  }
  CDib dib;
};

const int16_t kWhite255[4] = {255, 255, 255, 255};

// Builds BMP bytes of any depth and height, for the shapes Read must refuse.
std::vector<uint8_t> ShadingFile(uint16_t bits, int32_t height, int32_t width) {
  CDib dib;
  EXPECT_EQ(dib.NewPixelBmp(bits, height, width, 600, 600), 1);
  EXPECT_EQ(dib.AllocBuffer(height), 1);
  MemoryImageFile file;
  EXPECT_EQ(dib.WriteBmp(file), 1);
  return file.Bytes();
}

}  // namespace

// The same reference gives different results with and without tables. Both expectations truncate
// and hold the result to 0..255, so input 120 gives 127 (from 127.5) directly and 108 (from 108.5)
// through the tables.
TEST(CPixelCalibrate, CorrectionWithAndWithoutTables) {
  struct Case {
    int tables;
    std::vector<uint8_t> in, out;
  } cases[] = {
      {0, {120, 20, 230, 10, 220, 221}, {127, 0, 255, 0, 255, 255}},  // 255 x (v - 20) / 200
      {1, {120, 20, 230, 10, 220, 255}, {108, 0, 227, 0, 217, 255}},  // 255 x (v - 20) / 235
  };
  for (const Case& c : cases) {
    CPixelCalibrate shading;
    Reference ref(2, 20, 220);
    ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 2, 300), 1);
    shading.SetRefBW(0, kWhite255);
    Picture picture(24, 2, 300);
    ASSERT_EQ(shading.Reset(&picture.dib, 0, 0, c.tables), 1);
    std::vector<uint8_t> line = picture.Line(c.in);
    ASSERT_EQ(shading.Convert(line.data(), 1), 1);
    EXPECT_EQ(line, picture.Line(c.out)) << "tables " << c.tables;
  }
}

TEST(CPixelCalibrate, TablesPerBlackLevel) {
  CPixelCalibrate shading;
  Reference ref(1, 150, 255);  // black is held at 99
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 1, 300), 1);
  // SetBlackWhite writes the held value back into the caller's black buffer.
  EXPECT_EQ(ref.black[0], 99);
  Picture picture(8, 1, 300);
  ASSERT_EQ(shading.Reset(&picture.dib, 0, 0, 1), 1);
  // The tables hold one row of 256 outputs per black byte, indexed as black byte times 256 plus
  // input, with a block of 100 rows for each colour.
  const uint8_t* tables = shading.GetTable();
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables[99 * 256 + 177], 127);  // (177 - 99) x 255 / 156
  EXPECT_EQ(tables[99 * 256 + 98], 0);
  EXPECT_EQ(tables[0 * 256 + 255], 255);
  // With black 50 and white 255, input 254 gives 255 x 204 / 205 = 253.8, truncated to 253, while
  // 255 itself gives 255.
  EXPECT_EQ(tables[50 * 256 + 254], 253);
  EXPECT_EQ(tables[50 * 256 + 255], 255);
  EXPECT_EQ(tables[2 * 100 * 256 + 99 * 256 + 177], 127);  // the three colours alike
  std::vector<uint8_t> line = picture.Line({177});
  ASSERT_EQ(shading.Convert(line.data(), 1), 1);
  EXPECT_EQ(line[0], 127);

  const int16_t white[4] = {200, 255, 255, 255};
  shading.SetRefBW(10, white);
  ASSERT_EQ(shading.Reset(&picture.dib, 0, 0, 1), 1);
  EXPECT_EQ(shading.GetTable()[0], 10);  // black target for black input at level 0
  // Without tables Reset leaves none to read, and CalcTable then returns 0.
  ASSERT_EQ(shading.Reset(&picture.dib, 0, 0, 0), 1);
  EXPECT_EQ(shading.GetTable(), nullptr);
  EXPECT_EQ(shading.CalcTable(), 0);
}

TEST(CPixelCalibrate, GrayChannelsAndEqualReferences) {
  // One reference pixel: black blue 30, green 20, red 10; white 230, 220, 210.
  std::vector<uint8_t> black = {30, 20, 10, 0}, white = {230, 220, 210, 0};
  // No SetRefBW here, so the default targets apply. Channel 0 uses the mean of the three
  // references, and 1, 2 and 3 use red, green and blue, taken from blue-green-red reference bytes.
  // An input at its channel's midpoint gives 127.
  struct Case {
    int16_t channel;
    uint8_t in, out;
  } cases[] = {
      {0, 120, 127},  // mean black 20, mean white 220, luminance target 255
      {1, 110, 127},  // red: 10 .. 210
      {2, 120, 127},  // green: 20 .. 220
      {3, 130, 127},  // blue: 30 .. 230
  };
  for (const Case& c : cases) {
    CPixelCalibrate shading;
    std::vector<uint8_t> b = black;
    ASSERT_EQ(shading.SetBlackWhite(b.data(), white.data(), 1, 300), 1);
    Picture picture(8, 1, 300);
    ASSERT_EQ(shading.Reset(&picture.dib, 0, c.channel, 0), 1);
    std::vector<uint8_t> line = picture.Line({c.in});
    ASSERT_EQ(shading.Convert(line.data(), 1), 1);
    EXPECT_EQ(line[0], c.out) << "channel " << c.channel;
  }
  // Equal black and white give the black target.
  CPixelCalibrate shading;
  Reference ref(2, 50, 50);
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 2, 300), 1);
  shading.SetRefBW(7, kWhite255);
  Picture picture(24, 2, 300);
  ASSERT_EQ(shading.Reset(&picture.dib, 0, 0, 0), 1);
  // Inputs 0, 50 and 255 alike come out as 7: once the range is zero, the input plays no part.
  std::vector<uint8_t> line = picture.Line({0, 50, 255, 1, 2, 3});
  ASSERT_EQ(shading.Convert(line.data(), 1), 1);
  EXPECT_EQ(line, picture.Line({7, 7, 7, 7, 7, 7}));
}

// The exact multiply form against the formula itself, for every input, every
// white byte and several black bytes and targets (some not bytes, which take
// plain division).
TEST(CPixelCalibrate, EveryInputMatchesTheFormula) {
  struct Targets {
    int16_t b, w;
  } targets[] = {{0, 255}, {0, 235}, {10, 245}, {255, 0}, {-5, 300}, {0, 1000}};
  for (const Targets& t : targets) {
    for (uint8_t blackByte : {0, 1, 37, 99}) {
      Reference ref(256, blackByte, 0);
      // Reference pixel x has white byte x in all three colours, so one pass covers every white
      // byte against the fixed black byte.
      for (int x = 0; x < 256; ++x) ref.white[3 * x] = ref.white[3 * x + 1] = ref.white[3 * x + 2] = uint8_t(x);
      CPixelCalibrate shading;
      ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 256, 300), 1);
      const int16_t white[4] = {t.w, t.w, t.w, t.w};
      shading.SetRefBW(t.b, white);
      CDib picture;
      // 256 pixels make a 768-byte line with no padding, and line v is filled with input v.
      ASSERT_EQ(picture.NewPixelBmp(24, 256, 256, 300, 300), 1);
      ASSERT_EQ(shading.Reset(&picture, 0, 0, 0), 1);
      std::vector<uint8_t> block(256 * 768);
      for (int v = 0; v < 256; ++v) std::fill(block.begin() + v * 768, block.begin() + (v + 1) * 768, uint8_t(v));
      ASSERT_EQ(shading.Convert(block.data(), 256), 1);
      for (int v = 0; v < 256; ++v) {
        for (int w = 0; w < 256; ++w) {
          const int d = w - blackByte;
          // Integer division truncates toward zero. With targets 0 and 255, black 37, white 137
          // and input 87, this gives 255 x 50 / 100 = 127. A zero range gives the black target.
          const int e = d == 0 ? t.b : t.b + (t.w - t.b) * (v - blackByte) / d;
          // Results below 0 become 0 and results from 255 up become 255; only the green byte of
          // each pixel is checked.
          const int expected = e < 0 ? 0 : e > 254 ? 255 : e;
          ASSERT_EQ(block[v * 768 + 3 * w + 1], expected)
              << "v " << v << " white " << w << " black " << int(blackByte) << " targets " << t.b << "," << t.w;
        }
      }
    }
  }
}

TEST(CPixelCalibrate, ColumnMapOfLowerPictureResolution) {
  // 8 reference pixels at 600 dpi, black bytes 5, 15, 25, ...; a picture at
  // 300 dpi takes reference pixels 1, 3, 5, 7 (black 15, 35, 55, 75) and no
  // more: 100 becomes 255 x (100 - black) / (255 - black).
  Reference ref(8, 0, 255);
  // Reference pixel x gets black byte 10x + 5 in every colour, while white stays 255.
  for (int x = 0; x < 8; ++x) ref.black[3 * x] = ref.black[3 * x + 1] = ref.black[3 * x + 2] = uint8_t(10 * x + 5);
  CPixelCalibrate shading;
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 8, 600), 1);
  struct Case {
    int16_t start;
    std::vector<uint8_t> out;
  } cases[] = {
      {0, {90, 75, 57, 35, 100, 100, 100, 100, 100, 100}},
      {2, {57, 35, 100, 100, 100, 100, 100, 100, 100, 100}},
      {4, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    CDib picture;
    ASSERT_EQ(picture.NewPixelBmp(8, 1, 10, 300, 300), 1);
    // Start counts picture columns. Start 0 maps picture pixel 0 to reference pixel 1 (black 15:
    // 255 x 85 / 240 gives 90). Start 2 begins at reference pixel 5, and start 4 leaves no
    // reference pixel, so every input stays 100.
    ASSERT_EQ(shading.Reset(&picture, c.start, 3, 1), 1);
    std::vector<uint8_t> line(12, 100);
    ASSERT_EQ(shading.Convert(line.data(), 1), 1);
    EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 10), c.out) << "start " << c.start;
  }
}

TEST(CPixelCalibrate, ResetRefusals) {
  CPixelCalibrate shading;
  Picture picture(24, 4, 300);
  std::vector<uint8_t> line = picture.Line({1, 2, 3});
  EXPECT_EQ(shading.Reset(&picture.dib, 0, 0, 0), 0);  // no reference yet
  // Convert without a successful Reset still returns 1 and changes nothing.
  EXPECT_EQ(shading.Convert(line.data(), 1), 1);
  Reference ref(4, 20, 220);
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 4, 200), 1);
  EXPECT_EQ(shading.Reset(&picture.dib, 0, 0, 0), 0);  // reference of lower resolution
  Picture gray(8, 4, 200), quad(32, 4, 200);
  EXPECT_EQ(shading.Reset(&gray.dib, 0, 4, 0), 0);   // no such channel
  EXPECT_EQ(shading.Reset(&gray.dib, -1, 0, 0), 0);  // start before the reference
  EXPECT_EQ(shading.Reset(&quad.dib, 0, 0, 0), 0);
  EXPECT_EQ(shading.Convert(line.data(), 1), 1);     // a failed Reset leaves blocks alone
  EXPECT_EQ(line, picture.Line({1, 2, 3}));
}

TEST(CPixelCalibrate, PictureChangedAfterReset) {
  CPixelCalibrate shading;
  Reference ref(4, 20, 220);
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 4, 300), 1);
  CDib picture;
  ASSERT_EQ(picture.NewPixelBmp(24, 1, 2, 300, 300), 1);
  ASSERT_EQ(shading.Reset(&picture, 0, 7, 0), 1);  // the channel only matters for gray
  // Convert follows the picture's new 8-bit shape, but corrects only the pixels the reference
  // covers, taking 120 to 127.
  ASSERT_EQ(picture.NewPixelBmp(8, 1, 8, 300, 300), 1);
  std::vector<uint8_t> line(8, 120);
  ASSERT_EQ(shading.Convert(line.data(), 1), 1);
  EXPECT_EQ(line, (std::vector<uint8_t>{127, 127, 127, 127, 120, 120, 120, 120}));  // 4 reference pixels
  // A new reference needs a new Reset.
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 1, 300), 1);
  // The 127 stays, where a second correction would have given 255 x 107 / 200 = 136.
  ASSERT_EQ(shading.Convert(line.data(), 1), 1);
  EXPECT_EQ(line[0], 127);
}

TEST(CPixelCalibrate, ShadingFileIsTwentyFourBitsTwoLines) {
  CPixelCalibrate shading;
  Reference ref(3, 20, 220);
  ASSERT_EQ(shading.SetBlackWhite(ref.black.data(), ref.white.data(), 3, 600), 1);
  // Read accepts only a 24-bit file of two lines. Other depths and heights, a wrong signature and
  // no bytes at all are each refused.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"8 bits", ShadingFile(8, 2, 3)},   {"1 bit", ShadingFile(1, 2, 3)},
      {"one line", ShadingFile(24, 1, 3)}, {"three lines", ShadingFile(24, 3, 3)},
      {"not a BMP", {'B', 'X', 0, 0}},     {"empty", {}},
  };
  for (const Case& c : cases) {
    MemoryImageFile file(c.bytes);
    EXPECT_EQ(shading.Read(file), 0) << c.what;
    ASSERT_NE(shading.GetReference(), nullptr);
    EXPECT_EQ(shading.GetReference()->GetWidth(), 3) << c.what;  // the previous reference stays
  }
  // A black byte of 150 in the file is used as 99.
  std::vector<uint8_t> bytes = ShadingFile(24, 2, 3);
  // Byte 54 is read as the first image byte. Read holds it at 99, just as SetBlackWhite does.
  bytes[54] = 150;
  MemoryImageFile file(bytes);
  ASSERT_EQ(shading.Read(file), 1);
  EXPECT_EQ(shading.GetReference()->GetImgBuf()[0], 99);
  EXPECT_EQ(shading.GetReference()->GetImgBuf()[12], 0xFF);  // the white line is not held
}

TEST(CPixelCalibrate, ShadingFileRoundTrip) {
  CPixelCalibrate written;
  Reference ref(5, 0, 0);
  for (size_t i = 0; i < ref.black.size(); ++i) {
    // Black bytes run 0, 7, ..., 105 over the 16-byte line, so the last one exceeds 99 and is
    // held; white bytes run down from 255.
    ref.black[i] = uint8_t(i * 7);
    ref.white[i] = uint8_t(255 - i);
  }
  ASSERT_EQ(written.SetBlackWhite(ref.black.data(), ref.white.data(), 5, 600), 1);
  const std::string path = ::testing::TempDir() + "ModelBw.bmp";
  {
    // The braces end this file object's life before the same path is opened for reading.
    StdioImageFile file;
    ASSERT_TRUE(file.Open(path.c_str(), StdioImageFile::Mode::Create));
    ASSERT_EQ(written.Write(file), 1);
  }
  CPixelCalibrate read;
  StdioImageFile file;
  ASSERT_TRUE(file.Open(path.c_str(), StdioImageFile::Mode::Read));
  ASSERT_EQ(read.Read(file), 1);
  file.Close();
  std::remove(path.c_str());
  // The stored picture is the black line followed by the white line, 16 bytes each for 5 pixels.
  const CDib* dib = read.GetReference();
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->GetWidth(), 5);
  EXPECT_EQ(dib->GetNBit(), 24);
  uint16_t x = 0, y = 0;
  dib->GetDPI(&x, &y);
  EXPECT_EQ(x, 600);
  EXPECT_EQ(std::vector<uint8_t>(dib->GetImgBuf(), dib->GetImgBuf() + 16), ref.black);  // black held at 99 on writing
  EXPECT_EQ(std::vector<uint8_t>(dib->GetImgBuf() + 16, dib->GetImgBuf() + 32), ref.white);
  CPixelCalibrate empty;
  MemoryImageFile out;
  // With no reference set, Write refuses.
  EXPECT_EQ(empty.Write(out), 0);
}
