/*
 * Tests four parts of CColorCalibrate: its per-filter 256-entry tables (filters 0 to 3), its
 * optional 3×3 matrix, in-place conversion of 24-bit lines, and its two file forms, a raw binary
 * one and a text list of points, both read through MemoryImageFile. A fresh object has identity
 * tables and no matrix. Reset binds it to a picture whose depth decides whether Convert works.
 */
#include "CColorCalibrate.h"
#include "MemoryImageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Ramp(int step) {
  std::vector<uint8_t> t(256);
  // Step 1 gives the identity; with step 2, inputs from 128 up clamp to 255.
  for (int i = 0; i < 256; ++i) t[i] = uint8_t(std::min(255, i * step));
  return t;
}

std::vector<uint8_t> Table(const CColorCalibrate& c, int16_t filter) {
  std::vector<uint8_t> t(256);
  EXPECT_EQ(c.GetTable(t.data(), filter), 1);
  return t;
}

int ReadText(CColorCalibrate& c, const std::string& text) {
  MemoryImageFile file(std::vector<uint8_t>(text.begin(), text.end()));
  return c.ReadData(file);
}

}  // namespace

TEST(CColorCalibrate, TablesThenMatrixOnColourLines) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 1, 2, 300, 300), 1);
  CColorCalibrate calibrate;
  ASSERT_EQ(calibrate.Reset(&dib), 1);
  ASSERT_EQ(calibrate.SetGammaTable(Ramp(2).data(), 1), 1);  // red doubled
  const double swap[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};       // red and blue exchanged
  calibrate.SetMatrix(swap);
  // Bytes are blue, green, red. The red table runs before the matrix, so red 30 becomes 60 and
  // lands in blue, and the 0xEE padding after the two pixels is kept.
  std::vector<uint8_t> line = {10, 20, 30, 200, 100, 200, 0xEE, 0xEE};
  ASSERT_EQ(calibrate.Convert(line.data(), 1), 1);
  EXPECT_EQ(line, (std::vector<uint8_t>{60, 20, 10, 255, 100, 200, 0xEE, 0xEE}));
  // Results outside 0 to 255 are held there.
  const double wild[9] = {2, 0, 0, 0, -1, 0, 0, 0, 0.5};
  calibrate.SetMatrix(wild);
  line = {100, 100, 100, 3, 3, 3, 0xEE, 0xEE};
  ASSERT_EQ(calibrate.Convert(line.data(), 1), 1);
  // Red 100 doubled by the table and again by the matrix is 400, held at 255; blue 3 times 0.5
  // gives 1.5, stored as 1.
  EXPECT_EQ(line, (std::vector<uint8_t>{50, 0, 255, 1, 0, 12, 0xEE, 0xEE}));
  CDib gray;
  ASSERT_EQ(gray.NewPixelBmp(8, 1, 2, 300, 300), 1);
  ASSERT_EQ(calibrate.Reset(&gray), 1);
  // Reset accepts the 8-bit picture, but Convert then gives 0.
  EXPECT_EQ(calibrate.Convert(line.data(), 1), 0);
}

TEST(CColorCalibrate, CopiesOwnTheirMatrix) {
  CColorCalibrate original;
  EXPECT_EQ(original.GetMatrix(), nullptr);
  original.SetMatrix(nullptr);
  ASSERT_NE(original.GetMatrix(), nullptr);
  // A null matrix installs the identity; entry 4 is its centre.
  EXPECT_EQ(original.GetMatrix()[4], 1.0);  // the identity first
  CColorCalibrate copy = original;
  const double other[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  copy.SetMatrix(other);
  EXPECT_EQ(original.GetMatrix()[4], 1.0);
  EXPECT_NE(copy.GetMatrix(), original.GetMatrix());
  original = copy;
  EXPECT_EQ(original.GetMatrix()[4], 9.0);
  EXPECT_NE(copy.GetMatrix(), original.GetMatrix());
}

TEST(CColorCalibrate, FilterIndexes) {
  CColorCalibrate calibrate;
  // Only filters 0 to 3 are accepted.
  EXPECT_EQ(calibrate.SetGammaTable(Ramp(2).data(), 4), 0);
  EXPECT_EQ(calibrate.SetGammaTable(Ramp(2).data(), -1), 0);
  EXPECT_EQ(calibrate.GetGamma(4), nullptr);
  ASSERT_EQ(calibrate.SetGammaTable(Ramp(3).data(), 3), 1);
  EXPECT_EQ(calibrate.GetGamma(3)[10], 30);
  uint8_t values[4] = {};
  // GetValue fills one value per filter: filter 0 is still the identity, and filter 3 triples 10
  // to 30.
  calibrate.GetValue(values, 0x10A);  // the level's low byte: 10
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[3], 30);
}

TEST(CColorCalibrate, RawFileRoundTripAndShortFiles) {
  CColorCalibrate written;
  ASSERT_EQ(written.SetGammaTable(Ramp(2).data(), 1), 1);
  ASSERT_EQ(written.SetGammaTable(Ramp(3).data(), 3), 1);
  MemoryImageFile plain;
  ASSERT_EQ(written.Write(plain), 1);
  // 768 table bytes, three tables' worth, come first, then one byte, 0 here without a matrix.
  EXPECT_EQ(plain.Bytes().size(), 769u);
  EXPECT_EQ(plain.Bytes()[768], 0);
  const double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0.25};
  written.SetMatrix(m);
  MemoryImageFile full;
  ASSERT_EQ(written.Write(full), 1);
  // The matrix adds nine 8-byte doubles in native byte order from offset 769.
  ASSERT_EQ(full.Bytes().size(), 769u + 72);
  double first = 0;
  std::memcpy(&first, full.Bytes().data() + 769, 8);
  EXPECT_EQ(first, 1.0);

  CColorCalibrate read;
  // Write left the position at the end.
  ASSERT_EQ(full.Seek(0, ImageFile::From::Begin), true);
  ASSERT_EQ(read.Read(full), 1);
  EXPECT_EQ(Table(read, 1), Ramp(2));
  EXPECT_EQ(Table(read, 3), Ramp(3));
  ASSERT_NE(read.GetMatrix(), nullptr);
  EXPECT_EQ(read.GetMatrix()[8], 0.25);

  // Short files change nothing.
  for (size_t length : {0u, 500u, 768u, 800u}) {
    std::vector<uint8_t> bytes(full.Bytes().begin(), full.Bytes().begin() + length);
    for (auto& b : bytes) b = 0x11;
    MemoryImageFile file(bytes);
    CColorCalibrate target;
    EXPECT_EQ(target.Read(file), 0) << length;
    EXPECT_EQ(Table(target, 1), Ramp(1)) << length;
    EXPECT_EQ(target.GetMatrix(), nullptr) << length;
  }
}

TEST(CColorCalibrate, TextFormOfPoints) {
  CColorCalibrate calibrate;
  // The count line may have leading spaces and trailing words; two points from 0 to 255 give the
  // identity.
  ASSERT_EQ(ReadText(calibrate, "  2 points\r\n0 0 0 0\r\n255 255 255 255\r\n"), 1);
  EXPECT_EQ(Table(calibrate, 1), Ramp(1));
  ASSERT_EQ(ReadText(calibrate, "3\r\n0 0 0 0\r\n128 64 128 200\r\n255 255 255 255\r\n"), 1);
  const std::vector<uint8_t> red = Table(calibrate, 1);
  EXPECT_EQ(red[0], 0);
  EXPECT_EQ(red[1], 2);    // 128 / 64 x 1 + 0.5
  EXPECT_EQ(red[64], 128);
  EXPECT_EQ(red[128], 255);
  EXPECT_EQ(red[129], 171);  // 128 + 127 / 191 x 65 + 0.5
  EXPECT_EQ(Table(calibrate, 2), Table(calibrate, 0));  // green serves channel 0 too
  EXPECT_EQ(Table(calibrate, 2), Ramp(1));
  EXPECT_EQ(Table(calibrate, 3)[100], 64);  // 128 / 200 x 100 + 0.5

  // Empty text, a count that is not a number, zero points, a count of 26 with no points, fewer
  // points than counted, and a point with three numbers all fail without changing the tables.
  const std::string bad[] = {
      "", "x\r\n0 0 0 0\r\n", "0\r\n", "26\r\n", "2\r\n0 0 0 0\r\n", "2\r\n0 0 0 0\r\n1 2 3\r\n4 5 6 7\r\n",
  };
  for (const std::string& text : bad) {
    EXPECT_EQ(ReadText(calibrate, text), 0) << text;
    EXPECT_EQ(Table(calibrate, 1), red);
  }
}
