/*
 * Tests the file helpers, going only by the expected results. It checks which temp files the
 * program treats as its own and cleanup driven by the profile's TempFile list. It also checks
 * structural checks on BMP files built in memory, and dithering of 24-bit pixels to a palette of 3
 * red, 3 green and 2 blue bits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DibFileLayout.h"
#include "Dither332.h"
#include "FakeProfile.h"
#include "TempFileCleanup.h"

TEST(TempFiles, OnlyTheProgramsOwnFilesInTheTempFolder) {
  const std::string temp = "C:\\users\\me\\Temp\\";
  const struct {
    const char* path;
    bool own;
  } cases[] = {
      {"C:\\users\\me\\Temp\\zqv1A2.tmp", true},     {"c:\\USERS\\me\\temp\\ZQV77.BMP", true},
      {"C:\\users\\me\\Temp\\other.tmp", false},     {"C:\\users\\me\\Temp\\zqv1.txt", false},
      {"C:\\users\\me\\Temp\\sub\\zqv1.tmp", false}, {"C:\\users\\me\\Temp\\..\\zqv1.tmp", false},
      {"C:\\windows\\zqv1.tmp", false},              {"zqv1.tmp", false},
      {"C:\\users\\me\\Temp\\zqv..\\x.bmp", false},  {"", false},
  };
  // The cases match the folder and name regardless of case. A name starting with "zqv" and ending
  // in .tmp or .bmp counts, but only directly in the temp folder; subfolders, "..", other folders,
  // relative paths and the empty path are refused.
  for (const auto& c : cases) EXPECT_EQ(IsOwnTempFile(c.path, temp), c.own) << c.path;
}

TEST(TempFiles, DeletesOwnFilesAndEmptiesTheList) {
  FakeProfile profile;
  profile.Set("TempFile", "temp0", "C:\\T\\zqv1.bmp");
  profile.Set("TempFile", "temp1", "C:\\windows\\system.ini");
  profile.Set("TempFile", "temp2", "C:\\T\\zqv2.bmp");
  profile.Set("TempFile", "temp4", "C:\\T\\zqv4.bmp");
  std::vector<std::string> deleted;
  // Entries temp0, temp1 and so on are read until the first empty one, so the missing temp3 stops
  // the walk. temp1 is not the program's own file and is not deleted, yet its entry is cleared
  // too; the result counts deletions only.
  EXPECT_EQ(DeleteTempFiles(profile, "C:\\T", [&](const std::string& p) { deleted.push_back(p); return true; }), 2);
  EXPECT_EQ(deleted, (std::vector<std::string>{"C:\\T\\zqv1.bmp", "C:\\T\\zqv2.bmp"}));
  for (const char* key : {"temp0", "temp1", "temp2"}) EXPECT_EQ(profile.Get("TempFile", key), "") << key;
  EXPECT_EQ(profile.Get("TempFile", "temp4"), "C:\\T\\zqv4.bmp") << "the list ends at the first empty value";
}

namespace {

// A BMP file of width x height pixels with bits per pixel and colours entries.
std::vector<uint8_t> Bmp(int width, int height, int bits, int colours) {
  // Each colour entry takes 4 bytes. A count of 0 means the full 2^bits table for 8 bits or fewer,
  // and no table above that.
  const uint32_t table = 4u * (colours ? colours : (bits <= 8 ? 1u << bits : 0));
  // 14 bytes of file header plus a 40-byte info header precede the colour table.
  const uint32_t offset = 14 + 40 + table, image = DibRowBytes(width, bits) * height;
  std::vector<uint8_t> file(offset + image);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, offset);
  // The standard BMP header fields, at offsets 2 (file size), 10 (pixel offset), 14 (header size),
  // 18 (width), 22 (height), 26 (planes), 28 (bit count) and 46 (colours used). Compression at
  // offset 30 stays 0.
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  file[26] = 1;
  file[28] = static_cast<uint8_t>(bits);
  put32(46, colours);
  return file;
}

DibFileLayout Check(const std::vector<uint8_t>& f) { return CheckDibFile(f.data(), f.size(), f.size()); }

}  // namespace

TEST(ReadSectionChecks, AcceptsPlainPictures) {
  const DibFileLayout l8 = Check(Bmp(5, 3, 8, 0));
  ASSERT_TRUE(l8.ok) << l8.failure;
  EXPECT_EQ(l8.colours, 256);
  // A 5-pixel row at 8 bits takes 5 bytes, padded to 8, so 3 rows give 24 bytes; a 3-pixel row at
  // 24 bits takes 9 bytes, padded to 12.
  EXPECT_EQ(l8.imageSize, 8u * 3);
  const DibFileLayout l24 = Check(Bmp(3, 2, 24, 0));
  ASSERT_TRUE(l24.ok) << l24.failure;
  EXPECT_EQ(l24.colours, 0);
  EXPECT_EQ(l24.imageSize, 12u * 2);
  EXPECT_EQ(Check(Bmp(9, 1, 1, 2)).colours, 2);
}

TEST(ReadSectionChecks, RefusesDamagedFiles) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"short", [](std::vector<uint8_t>& f) { f.resize(10); }},
      {"type", [](std::vector<uint8_t>& f) { f[1] = 'X'; }},
      {"header cut before biSize", [](std::vector<uint8_t>& f) { f.resize(16); }},
      {"bits offset inside header", [](std::vector<uint8_t>& f) { f[10] = 20; f[11] = 0; }},
      {"bits offset past end", [](std::vector<uint8_t>& f) { f[11] = 0x7F; }},
      {"header size 12", [](std::vector<uint8_t>& f) { f[14] = 12; }},
      {"RLE", [](std::vector<uint8_t>& f) { f[30] = 1; }},
      {"zero width", [](std::vector<uint8_t>& f) { f[18] = 0; }},
      {"negative height", [](std::vector<uint8_t>& f) { f[25] = 0x80; }},
      {"bit count 7", [](std::vector<uint8_t>& f) { f[28] = 7; }},
      {"colours past table", [](std::vector<uint8_t>& f) { f[46] = 0; f[47] = 1; }},
      {"bits cut", [](std::vector<uint8_t>& f) { f.pop_back(); }},
      {"huge width", [](std::vector<uint8_t>& f) { f[21] = 0x7F; }},
  };
  for (const Case& c : cases) {
    // Each damage is applied to a fresh 4 x 4, 8-bit file with a 16-entry table. Setting byte 25
    // turns the height negative, bytes 46-47 claim 256 colours, and byte 21 makes the width
    // enormous.
    std::vector<uint8_t> file = Bmp(4, 4, 8, 16);
    c.damage(file);
    EXPECT_FALSE(Check(file).ok) << c.what;
  }
}

TEST(Dither332, PaletteLevelsAndIndex) {
  const PaletteEntry* p = Palette332();
  const int levels8[] = {0, 36, 73, 109, 146, 182, 219, 255};
  // Red is held in bits 5-7 and green in bits 2-4 of the index, with eight levels each of i * 255
  // / 7 rounded (2 gives 73). Blue is in bits 0-1 with four levels of 85 * i.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i << 5].red, levels8[i]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i << 2].green, levels8[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].blue, 85 * i);
  const struct {
    uint8_t b, g, r;
    int index;
  } cases[] = {{255, 255, 255, 255}, {0, 0, 255, 224}, {128, 0, 0, 1}, {129, 0, 0, 2}};
  for (const auto& c : cases) {
    // One pixel in blue, green, red order, padded to a 4-byte row.
    uint8_t row[4] = {c.b, c.g, c.r, 0};
    EXPECT_EQ(DitherTo332(row, 1, 1)[0], c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(Dither332, ErrorsGoRightAndDown) {
  // 2 x 2, bottom-up rows of 8 bytes: red 100 everywhere (palette 109 at
  // index 3 << 5 leaves -9, a quarter is -3 after the arithmetic shift).
  std::vector<uint8_t> bits(16, 0);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 2; ++x) bits[row * 8 + x * 3 + 2] = 100;
  const std::vector<uint8_t> out = DitherTo332(bits.data(), 2, 2);
  // Pixel (0,0): 100 -> level 3 (96 & 0xE0 = 96 >> 5 = 3): palette red 109,
  // error (100-109)>>2 = -3; right gets -6 (94 -> 64 = level 2), below -3.
  EXPECT_EQ(out[0], 3 << 5);
  EXPECT_EQ(out[1], 2 << 5) << "the right neighbour took twice the error";
  // Output rows are 4 bytes apart, so out[4] is the first pixel of the second row.
  EXPECT_EQ(out[4], 3 << 5) << "below: 97 keeps level 3";
}
