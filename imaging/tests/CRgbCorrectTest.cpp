/*
 * Checks CRgbCorrect on 24-bit blue-green-red pixels of the picture set by SetPicture. The cases
 * cover the default identity tables, SetGamma with its gain, and loading a colour-table text of
 * three 256-entry curves followed by a 3x3 matrix. Every refused load or SetGamma is expected to
 * keep the tables already in place.
 */
#include "CRgbCorrect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A colour-table file: identity curves (value i at level i) and the matrix.
std::string TableFile(const std::vector<double>& matrix) {
  // Each line is a word and a number. The curves give value i at level i, and the matrix
  // coefficients follow as M0 to M8.
  std::ostringstream text;
  const char* names[] = {"Red", "Green", "Blue"};
  for (const char* name : names) {
    for (int i = 0; i < 256; ++i) text << name << i << " " << i << ".0\r\n";
  }
  for (size_t k = 0; k < matrix.size(); ++k) text << "M" << k << " " << matrix[k] << "\r\n";
  return text.str();
}

const double u = 0.00390625;  // unity in the file

// Converts one pixel (blue, green, red) through the corrector.
std::vector<uint8_t> Pixel(CRgbCorrect& correct, std::vector<uint8_t> bgr) {
  // A one-pixel line has a 4-byte stride. The 0xEE pushed after the three colour bytes must
  // survive Convert, and the picture is detached again before returning.
  CDib dib;
  EXPECT_EQ(dib.NewPixelBmp(24, 1, 1, 300, 300), 1);
  correct.SetPicture(&dib);
  bgr.push_back(0xEE);
  EXPECT_EQ(correct.Convert(bgr.data(), 1), 1);
  EXPECT_EQ(bgr[3], 0xEE);
  bgr.pop_back();
  correct.SetPicture(nullptr);
  return bgr;
}

int Load(CRgbCorrect& correct, const std::string& text) { return correct.LoadText(text.data(), text.size()); }

}  // namespace

TEST(CRgbCorrect, DefaultIsIdentityWithAccumulatedGammaCurve) {
  CRgbCorrect correct;
  EXPECT_TRUE(correct.IsIdentity());
  // Curves hold four times the file value: default level 10 reads 40, as file value 4 reads 16
  // below.
  EXPECT_EQ(correct.GetCurve(1)[10], 40);
  EXPECT_EQ(correct.GetOutputTable()[8160], 254);
  // Even the identity brings 255 down to 254 and 128 to 127.
  EXPECT_EQ(Pixel(correct, {255, 128, 0}), (std::vector<uint8_t>{254, 127, 0}));
  ASSERT_EQ(correct.SetGamma(2.0, 1.0), 1);
  EXPECT_EQ(Pixel(correct, {255, 64, 0}), (std::vector<uint8_t>{254, 127, 0}));  // sqrt(1/4) = 1/2
  ASSERT_EQ(correct.SetGamma(1.0, 0.0), 1);
  // A gain of 0 is accepted and turns every input black.
  EXPECT_EQ(Pixel(correct, {255, 128, 7}), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(CRgbCorrect, GammaAndGainMustBeUsable) {
  CRgbCorrect correct;
  ASSERT_EQ(correct.SetGamma(2.2, 1.1), 1);
  const std::vector<uint8_t> before(correct.GetOutputTable(), correct.GetOutputTable() + CRgbCorrect::kOutputEntries);
  // Gamma must be positive and finite, and gain finite and not negative. Each refused pair keeps
  // the previous gamma and all kOutputEntries output bytes.
  const double bad[][2] = {{0, 1}, {-1, 1}, {NAN, 1}, {INFINITY, 1}, {1, -0.5}, {1, NAN}, {1, INFINITY}};
  for (const auto& b : bad) {
    EXPECT_EQ(correct.SetGamma(b[0], b[1]), 0) << b[0] << " " << b[1];
    EXPECT_DOUBLE_EQ(correct.GetGamma(), 2.2);
    EXPECT_EQ(std::vector<uint8_t>(correct.GetOutputTable(), correct.GetOutputTable() + CRgbCorrect::kOutputEntries),
              before);
  }
  ASSERT_EQ(correct.SetGamma(100.0, 1e30), 1);  // extreme but usable: held at 255
  EXPECT_EQ(correct.GetOutputTable()[0], 0);
  EXPECT_EQ(correct.GetOutputTable()[1], 255);
}

TEST(CRgbCorrect, MatrixFromTheFile) {
  // Matrix rows give red, green and blue outputs from red, green and blue inputs, with u meaning
  // one. In "red from green", row 0 takes only green, so red 30 becomes green's 19.
  struct Case {
    const char* what;
    std::vector<double> matrix;
    bool identity;
    std::vector<uint8_t> in, out;  // blue, green, red
  } cases[] = {
      {"unity diagonal", {u, 0, 0, 0, u, 0, 0, 0, u}, true, {10, 20, 30}, {9, 19, 29}},
      {"red from green", {0, u, 0, 0, u, 0, 0, 0, u}, false, {10, 20, 30}, {9, 19, 19}},
      {"half blue", {u, 0, 0, 0, u, 0, 0, 0, u / 2}, false, {100, 20, 30}, {49, 19, 29}},
      {"negative", {u, 0, 0, -u, 0, 0, 0, 0, u}, false, {10, 20, 30}, {9, 0, 29}},
      // A file value of 1.0 is 256 times unity: saturated, never wrapped.
      {"file 1.0", {1, 0, 0, 0, 1, 0, 0, 0, 1}, false, {0, 1, 255}, {0, 255, 255}},
      {"all 1.0", {1, 1, 1, 1, 1, 1, 1, 1, 1}, false, {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    CRgbCorrect correct;
    ASSERT_EQ(Load(correct, TableFile(c.matrix)), 1) << c.what;
    EXPECT_EQ(correct.IsIdentity(), c.identity) << c.what;
    EXPECT_EQ(Pixel(correct, c.in), c.out) << c.what;
  }
}

TEST(CRgbCorrect, ShortFilesRepeatTheLastNumber) {
  CRgbCorrect correct;
  ASSERT_EQ(Load(correct, "a 0\nb 4 c 8\n"), 1);
  // A file value v is stored as v x 2^20 in the matrix and v x 4 in the curves. The last number
  // read fills every later entry, so all of curve 2 and M8 carry 8.
  EXPECT_EQ(correct.GetCurve(0)[0], 0);
  EXPECT_EQ(correct.GetCurve(0)[1], 16);
  EXPECT_EQ(correct.GetCurve(0)[2], 32);
  EXPECT_EQ(correct.GetCurve(2)[255], 32);
  EXPECT_EQ(correct.GetMatrix()[8], 8 * 1048576);
  EXPECT_FALSE(correct.IsIdentity());
  // Reading stops at a word that no number follows.
  ASSERT_EQ(Load(correct, "a 1 b 2 c d 5"), 1);
  // Reading stopped at c, so entry 2 repeats the 2 read last, giving 8.
  EXPECT_EQ(correct.GetCurve(0)[2], 8);
  // A word longer than any buffer is passed over whole.
  ASSERT_EQ(Load(correct, std::string(5000, 'w') + " 3.5 x 1"), 1);
  // The long word is skipped, 3.5 becomes curve entry 0 (14) and 1 becomes entry 1 (4).
  EXPECT_EQ(correct.GetCurve(0)[0], 14);
  EXPECT_EQ(correct.GetCurve(0)[1], 4);
}

TEST(CRgbCorrect, DamagedFilesKeepThePreviousTable) {
  CRgbCorrect correct;
  // The table loaded first has M1 equal to u, so M1 holds kUnity and curve 2 ends at 1020 (255 x
  // 4). Each damaged text below must leave exactly that.
  ASSERT_EQ(Load(correct, TableFile({0, u, 0, u, 0, 0, 0, 0, u})), 1);
  const std::string bad[] = {
      "",
      "   \r\n",
      "words only",
      "a nan",
      "a 1 b inf",
      "a 5e8",                                     // a curve entry past 2^24
      TableFile({u, 0, 0, 0, u, 0, 0, 0, 2048}),   // a coefficient past 32 bits
      std::string("a\0 1", 4),
  };
  for (const std::string& text : bad) {
    EXPECT_EQ(Load(correct, text), 0) << text.substr(0, 20);
    EXPECT_EQ(correct.GetMatrix()[1], CRgbCorrect::kUnity);
    EXPECT_EQ(correct.GetCurve(2)[255], 1020);
  }
}

TEST(CRgbCorrect, LoadsTheModelFile) {
  const std::string path = ::testing::TempDir() + "Model.dat";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::string text = TableFile({0, 0, u, 0, u, 0, u, 0, 0});
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  CRgbCorrect correct;
  ASSERT_EQ(correct.Load(path.c_str()), 1);
  // The table was read before the file is removed, so Pixel still sees it.
  std::remove(path.c_str());
  EXPECT_EQ(Pixel(correct, {10, 20, 30}), (std::vector<uint8_t>{29, 19, 9}));  // red and blue swapped
  EXPECT_EQ(correct.Load(path.c_str()), 0);  // gone: the table stays
  EXPECT_EQ(correct.Load(nullptr), 0);
  EXPECT_EQ(Pixel(correct, {10, 20, 30}), (std::vector<uint8_t>{29, 19, 9}));
}

TEST(CRgbCorrect, ConvertNeedsATwentyFourBitPicture) {
  CRgbCorrect correct;
  std::vector<uint8_t> block(4, 1);
  // Without a picture Convert refuses. With an 8-bit picture it refuses too and leaves the block
  // as it was.
  EXPECT_EQ(correct.Convert(block.data(), 1), 0);
  CDib gray;
  ASSERT_EQ(gray.NewPixelBmp(8, 1, 4, 300, 300), 1);
  correct.SetPicture(&gray);
  EXPECT_EQ(correct.Convert(block.data(), 1), 0);
  EXPECT_EQ(block, std::vector<uint8_t>(4, 1));
}
