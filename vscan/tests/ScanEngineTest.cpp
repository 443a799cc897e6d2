/*
 * Runs ScanEngine over pages laid on the Glass from in-memory BMPs and reads what it drains from
 * its line buffer. Each Setup gives the pixel table, the line table (0x80 ends it) and the mode,
 * motor, channel and quality bytes. Start runs a scan from the setup, and Drain empties the
 * buffer. The tests follow how colour rows trail one another, how the tables choose lines and
 * columns, and how gray, line art, correction, gamma, front-end gain and offset, test patterns,
 * compression and the lid strip shape the bytes.
 */
#include "ScanEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A 24-bit top-down BMP of width x height at dpi whose pixel (x, y) is rgb(x, y).
std::vector<uint8_t> MakeBmp(int width, int height, int dpi, const std::function<void(int, int, uint8_t*)>& rgb) {
  // Rows are padded to a multiple of 4 bytes.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> file(54 + size_t(stride) * height, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  // A negative height makes the file top-down, so y is also the file row.
  put32(22, uint32_t(-height));
  file[26] = 1;
  file[28] = 24;
  // Inches per metre turn dpi into pixels per metre: 600 dpi gives 23622.
  const uint32_t ppm = uint32_t(dpi * 39.370078740157474 + 0.5);
  put32(38, ppm);
  put32(42, ppm);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t p[3];
      rgb(x, y, p);
      uint8_t* d = &file[54 + size_t(y) * stride + 3 * size_t(x)];
      // The callback gives red, green, blue, while BMP stores blue, green, red.
      d[0] = p[2];
      d[1] = p[1];
      d[2] = p[0];
    }
  return file;
}

class ScanEngineTest : public ::testing::Test {
 protected:
  void Lay(int width, int height, const std::function<void(int, int, uint8_t*)>& rgb) {
    PageImage page;
    std::string error;
    ASSERT_TRUE(page.LoadBmp(MakeBmp(width, height, 600, rgb), error)) << error;
    // The loaded page is moved onto the glass, and each later Start scans it.
    glass_.PutPage(std::move(page));
  }
  // Kept pixels 0 .. n-1, lines at every entry given, carriage 20 lines below
  // the glass top (so that no colour row looks at the lid).
  ScanEngine::Setup Setup(int pixels, std::vector<uint8_t> lineTable, uint8_t mode = 0x80) const {
    ScanEngine::Setup s;
    s.mode = mode;
    s.motor = 0x00;
    // One flag per sensor pixel; a 1 keeps the column.
    s.pixelTable.assign(size_t(geometry_.pixels), 0);
    std::fill(s.pixelTable.begin(), s.pixelTable.begin() + pixels, 1);
    s.lineTable = std::move(lineTable);
    s.firstLine = 20 - geometry_.homeLine;
    return s;
  }
  std::vector<uint8_t> ReadAll() {
    // A 1 MiB buffer, cut down to the number of bytes Drain returned.
    std::vector<uint8_t> out(1 << 20);
    out.resize(size_t(engine_.Drain(out.data(), int(out.size()))));
    return out;
  }

  Glass glass_;
  SensorGeometry geometry_;
  ScanEngine engine_{glass_, geometry_};
};

TEST_F(ScanEngineTest, ColourRowsTrailTheLeadingRowByTheRowDistance) {
  // One white page row (40) on black: each plane sees it when its own row
  // passes, red first and blue 2 x rowDiff optical lines later.
  Lay(16, 200, [](int, int y, uint8_t* p) { p[0] = p[1] = p[2] = y == 60 ? 255 : 0; });
  for (bool redLeads : {true, false}) {
    geometry_.redLeads = redLeads;
    engine_.SetGeometry(geometry_);
    engine_.Start(Setup(4, std::vector<uint8_t>(80, 7)));
    const std::vector<uint8_t> data = ReadAll();
    // 80 lines, each of 3 planes × 4 pixels = 12 bytes; the first pixel of plane c is at c × 4.
    ASSERT_EQ(data.size(), 80u * 12);
    int peak[3] = {-1, -1, -1};
    for (int line = 0; line < 80; ++line)
      for (int c = 0; c < 3; ++c)
        if (data[size_t(line) * 12 + size_t(c) * 4] > 128) peak[c] = line;
    // The leading plane is red (0) when red leads and blue (2) otherwise; green always peaks one
    // row distance later.
    const int first = redLeads ? 0 : 2, last = 2 - first;
    EXPECT_EQ(peak[first], 40);
    EXPECT_EQ(peak[1], 40 + geometry_.rowDiff);
    EXPECT_EQ(peak[last], 40 + 2 * geometry_.rowDiff);
  }
}

TEST_F(ScanEngineTest, LineTableSkipsStepsAndEndsAtTheEndEntry) {
  Lay(8, 200, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 128; });
  // Two skipped steps, two lines, one skipped, one line, the end; full steps
  // are half lines of 600-dpi optics.
  ScanEngine::Setup s = Setup(8, {0, 0, 4, 2, 0, 1, 0x80, 7, 7}, 0x00);
  s.motor = 0x08;
  engine_.Start(s);
  const std::vector<uint8_t> data = ReadAll();
  // Gray mode sends one plane: 3 lines × 8 pixels.
  EXPECT_EQ(data.size(), 3u * 8);
  EXPECT_EQ(engine_.LinesSent(), 3);
  EXPECT_FALSE(engine_.Running());
  EXPECT_EQ(engine_.CarriageLine(), s.firstLine + 3);  // 7 half steps taken
}

TEST_F(ScanEngineTest, StandingScanRepeatsOneLine) {
  Lay(8, 100, [](int, int y, uint8_t* p) { p[0] = p[1] = p[2] = uint8_t(y * 2); });
  ScanEngine::Setup s = Setup(8, std::vector<uint8_t>(5, 2), 0x00);
  // Motor 0x40 keeps the carriage still, so all five lines repeat the first one and the carriage
  // ends where it started.
  s.motor = 0x40;
  s.firstLine += 30;
  engine_.Start(s);
  const std::vector<uint8_t> data = ReadAll();
  ASSERT_EQ(data.size(), 5u * 8);
  for (int line = 1; line < 5; ++line)
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, data.begin() + line * 8));
  EXPECT_EQ(engine_.CarriageLine(), s.firstLine);
}

TEST_F(ScanEngineTest, PixelTableChoosesTheColumns) {
  Lay(64, 100, [](int x, int, uint8_t* p) { p[0] = p[1] = p[2] = uint8_t(x < 32 ? 0 : 255); });
  ScanEngine::Setup s = Setup(0, {2, 0x80}, 0x00);
  // Setup(0) keeps no columns, so only pixels 10, 40 and 50 are sent: 10 lies in the black half,
  // 40 and 50 in the white.
  s.pixelTable[10] = s.pixelTable[40] = s.pixelTable[50] = 1;
  engine_.Start(s);
  const std::vector<uint8_t> data = ReadAll();
  ASSERT_EQ(data.size(), 3u);
  EXPECT_LT(data[0], 10);
  EXPECT_GT(data[1], 150);
  EXPECT_GT(data[2], 150);
}

TEST_F(ScanEngineTest, LineArtSendsWholeBytesByThreshold) {
  // 12 kept pixels alternate dark and light: one byte 0b01010101.
  Lay(16, 100, [](int x, int, uint8_t* p) { p[0] = p[1] = p[2] = uint8_t(x % 2 ? 255 : 0); });
  // Two line entries give two lines. Twelve kept pixels fill one whole byte, and the four left
  // over are not sent.
  ScanEngine::Setup s = Setup(12, {2, 2, 0x80}, 0x40);
  s.threshold = 100;
  engine_.Start(s);
  EXPECT_EQ(ReadAll(), (std::vector<uint8_t>{0x55, 0x55}));
}

TEST_F(ScanEngineTest, LuminanceWeighsTheThreeColours) {
  Lay(8, 100, [](int, int, uint8_t* p) {
    p[0] = 200;
    p[1] = 100;
    p[2] = 50;
  });
  // Four one-pixel lines: the entry 7 line and then one line each for entries 4, 2 and 1. The
  // falling values match the page's red 200, green 100 and blue 50.
  ScanEngine::Setup s = Setup(1, {7, 4, 2, 1, 0x80}, 0x00);
  engine_.Start(s);
  const std::vector<uint8_t> data = ReadAll();
  ASSERT_EQ(data.size(), 4u);
  // The luminance weights 77, 150 and 29 out of 256 are rounded by adding 128 before the shift.
  const int expected = (77 * data[1] + 150 * data[2] + 29 * data[3] + 128) >> 8;
  EXPECT_NEAR(data[0], expected, 1);  // the luminance row sees the leading row's page line
  EXPECT_GT(data[1], data[2]);
  EXPECT_GT(data[2], data[3]);
}

TEST_F(ScanEngineTest, CorrectionAndGammaShapeTheSample) {
  Lay(8, 100, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 60; });
  ScanEngine::Setup s = Setup(1, {2, 0x80}, 0x00);
  engine_.Start(s);
  const int plain = ReadAll().at(0);
  s.correction.assign(3 * size_t(geometry_.pixels), 0);
  // Correction holds one value per pixel per plane, so index pixels is green pixel 0. The value
  // 128 doubles the sample once motor bit 0x01 is set.
  s.correction[size_t(geometry_.pixels)] = 128;  // green plane, pixel 0: doubled
  s.motor |= 0x01;
  engine_.Start(s);
  EXPECT_NEAR(ReadAll().at(0), 2 * plain, 1);
  // Gamma holds 4096 entries per plane; with the green table all 77, every sample comes out as 77.
  s.gamma.assign(3 * 4096, 0);
  std::fill(s.gamma.begin() + 4096, s.gamma.begin() + 8192, 77);
  engine_.Start(s);
  EXPECT_EQ(ReadAll().at(0), 77);
}

TEST_F(ScanEngineTest, FrontEndGainAndOffsetMoveTheSample) {
  Lay(8, 100, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 150; });
  ScanEngine::Setup s = Setup(1, {4, 0x80}, 0x00);
  engine_.Start(s);
  const int plain = ReadAll().at(0);
  s.frontEnd.gain[0] = 10;  // x 1.645
  engine_.Start(s);
  EXPECT_NEAR(ReadAll().at(0), plain * 1.645, 1.5);
  s.frontEnd.gain[0] = 0;
  s.frontEnd.offset[0] = 32 + 10;  // 10 steps down, 80 counts = 5 levels
  engine_.Start(s);
  EXPECT_NEAR(ReadAll().at(0), plain - 5, 1);
}

TEST_F(ScanEngineTest, AlternativeSourceSendsDarkOrTheCountingPattern) {
  ScanEngine::Setup s = Setup(300, {7, 7, 0x80});
  // Channel byte 0x80 selects the alternative source: with option 0 it sends near-black, and with
  // option 1 a counting pattern.
  s.channels = 0x80;
  engine_.Start(s);
  for (uint8_t v : ReadAll()) EXPECT_LT(v, 5);
  s.option = 1;
  engine_.Start(s);
  const std::vector<uint8_t> data = ReadAll();
  ASSERT_EQ(data.size(), 2u * 3 * 300);
  // The count restarts with every 300-pixel plane: 2 lines × 3 planes.
  for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(data[i], uint8_t(i % 300)) << i;
}

TEST_F(ScanEngineTest, CorruptedByteIsInverted) {
  ScanEngine::Setup s = Setup(10, {7, 0x80});
  s.channels = 0x80;
  s.option = 1;
  // Stream byte 13 is inverted. In a 10-pixel pattern it would be 13 % 10 = 3, so it reads ~3,
  // while byte 12 stays 2.
  engine_.CorruptByte(13);
  engine_.Start(s);
  const std::vector<uint8_t> data = ReadAll();
  EXPECT_EQ(data[13], uint8_t(~3));
  EXPECT_EQ(data[12], 2);
}

TEST_F(ScanEngineTest, LineBufferLoopsBackWhatWasWritten) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 250};
  // Bytes written through Loopback wait in the line buffer, raising the fill level, until Drain
  // empties it.
  EXPECT_EQ(engine_.Loopback(bytes.data(), 4), 4);
  EXPECT_EQ(engine_.FillLevel(), 4);
  EXPECT_EQ(ReadAll(), bytes);
  EXPECT_EQ(engine_.FillLevel(), 0);
}

TEST_F(ScanEngineTest, FillLevelIsBoundedByTheLineBuffer) {
  ScanEngine::Setup s = Setup(5000, std::vector<uint8_t>(100, 7));
  engine_.Start(s);
  // 5000 pixels × 3 planes × 100 lines exceeds the buffer, so the fill level stops at 0x1FFFF.
  // Draining 15000 bytes leaves the scan still running.
  EXPECT_EQ(engine_.FillLevel(), 0x1FFFF);
  std::vector<uint8_t> sink(15000);
  EXPECT_EQ(engine_.Drain(sink.data(), 15000), 15000);
  EXPECT_TRUE(engine_.Running());
}

TEST_F(ScanEngineTest, CompressedStreamIsTheEncodedPlanesBackToBack) {
  Lay(100, 20, [](int x, int y, uint8_t* p) {
    p[0] = uint8_t(x * 2);
    p[1] = uint8_t(y * 9);
    p[2] = uint8_t(x * y);
  });
  for (int level : {0, 2, 4, 7}) {
    ScanEngine::Setup s = Setup(100, std::vector<uint8_t>(3, 7));
    engine_.Start(s);
    const std::vector<uint8_t> raw = ReadAll();
    // Quality 0x80 + level makes the engine send the lines through the encoder. The stream must
    // equal a LineEncoder at optical dpi fed each raw 100-byte plane in order: 3 lines × 3 planes.
    s.quality = uint8_t(0x80 + level);
    engine_.Start(s);
    const std::vector<uint8_t> coded = ReadAll();
    LineEncoder encoder(100, geometry_.opticalDpi, level);
    for (size_t plane = 0; plane < raw.size(); plane += 100) encoder.EncodeLine(raw.data() + plane);
    EXPECT_EQ(coded, encoder.Bytes()) << "level " << level;
  }
}

TEST_F(ScanEngineTest, LidHasDarkCoverWhiteStripAndKeyFields) {
  // The lid reads dark up to coverEdge and as the white strip from there, including row -1. Key
  // fields sit at their centres mid-row, only the pressed key 3 changes, and row keyBottom lies
  // outside the fields and reads dark.
  LidArea& lid = engine_.Lid();
  const LidLayout& l = lid.Layout();
  EXPECT_EQ(lid.Reflectance(0, l.coverEdge - 1), l.dark);
  EXPECT_EQ(lid.Reflectance(0, l.coverEdge), l.strip);
  EXPECT_EQ(lid.Reflectance(0, -1), l.strip);
  const int row = (l.keyTop + l.keyBottom) / 2;
  for (int k = 0; k < LidArea::kKeys; ++k) EXPECT_EQ(lid.Reflectance(l.keyCentres[size_t(k)], row), l.keyField);
  lid.SetKey(3, true);
  EXPECT_EQ(lid.Reflectance(l.keyCentres[3], row), l.keyPressed);
  EXPECT_EQ(lid.Reflectance(l.keyCentres[2], row), l.keyField);
  EXPECT_EQ(lid.Reflectance(l.keyCentres[3], l.keyBottom), l.dark);
}

}  // namespace
