/*
 * Tests ScanRectCodec, which reads a scan request from two comma-separated number lists (param and
 * post) and writes them back, and ScanAreaStore, which loads and saves scan areas through an
 * AreaProfile and asks an AreaScanner for the port lock, model name, resolution range and default
 * request. Parse fills the request with 0x5A bytes first, so any field the codec does not set
 * fails the checks. MemoryProfile keeps values in a map keyed "section/key", and FakeScanner
 * counts lock attempts and returns fixed caps, so the store tests can check exactly what Load read
 * and wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

#include "ScanAreaStore.h"
#include "ScanRectCodec.h"

namespace {

// The window's right and bottom are in hundredths: 829 and 1170 read back as 8.29 and 11.70.
const char kFixtureParam[] = "1,1,1,0,0,300,25,25,25,25,0,2,128,0,0,0,829,1170";
const char kFixturePost[] = "1,1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";

// Post defaults to empty and limits to a default ScanAreaLimits unless given.
ScanRequest Parse(const std::string& param, const std::string& post = "", const ScanAreaLimits& limits = {}) {
  ScanRequest request;
  std::memset(&request, 0x5A, sizeof request);
  ScanRectCodec::ParseScanArea(request, param, post, limits);
  return request;
}

// NextNumber reads one token from pos. It accepts a leading space and a sign, stops at the first
// non-digit and clamps to the int range; empty text or a bare comma gives the default (-3), while
// letters alone give 0.
TEST(ScanRectCodec, NextNumberTokens) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"", -3},
      {" 12", 12},
      {"+7", 7},
      {"-5", -5},
      {"12abc", 12},
      {"abc", 0},
      {",", -3},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(ScanRectCodec::NextNumber(c.text, pos, -3), c.value) << c.text;
  }
  // pos moves past each comma: the empty middle token gives the default 9, 65537 keeps its low 16
  // bits (1), and reading past the end gives the default again.
  const std::string list = "4,,65537";
  size_t pos = 0;
  EXPECT_EQ(ScanRectCodec::NextNumber(list, pos, 9), 4);
  EXPECT_EQ(ScanRectCodec::NextNumber(list, pos, 9), 9) << "an empty token gives the default";
  EXPECT_EQ(Low16(ScanRectCodec::NextNumber(list, pos, 9)), 1);
  EXPECT_EQ(ScanRectCodec::NextNumber(list, pos, 9), 9) << "past the end";
}

// Parsing the fixture and formatting it again reproduces both lists character for character.
TEST(ScanRectCodec, FixtureReadsAndWritesBackUnchanged) {
  const ScanRequest request = Parse(kFixtureParam, kFixturePost);
  const ScanParamBlock& p = request.Param;
  EXPECT_EQ(+p.ScanMode, 0);
  EXPECT_EQ(+p.Resolution, 300);
  EXPECT_EQ(+p.Exposure[3], 25);
  EXPECT_EQ(+p.ImgChannel, 2);
  EXPECT_EQ(+p.Threshold, 128);
  EXPECT_EQ(+p.Right, 829 * 0.01f);
  EXPECT_EQ(+p.Bottom, 1170 * 0.01f);
  EXPECT_EQ(+request.UserPattern, 0u);
  EXPECT_EQ(ScanRectCodec::FormatScanParam(request), kFixtureParam);
  EXPECT_EQ(ScanRectCodec::FormatScanPost(request), kFixturePost);
}

// Every bottom from 0 to 1170, paired with right 0 or min(bottom, 850), survives the scaling to
// float and back; ASSERT stops at the first edge that does not.
TEST(ScanRectCodec, EveryWindowEdgeRoundTrips) {
  for (int bottom = 0; bottom <= 1170; ++bottom) {
    for (int right : {0, bottom <= 850 ? bottom : 850}) {
      const std::string text = "1,1,1,0,0,300,0,0,0,0,0,2,128,0," + std::to_string(right) + "," +
                               std::to_string(bottom) + "," + std::to_string(right) + "," + std::to_string(bottom);
      ASSERT_EQ(ScanRectCodec::FormatScanParam(Parse(text)), text);
    }
  }
}

// Out-of-range values mostly fall back to a default rather than being clamped: 7 gives Reserved 0,
// mode 3 gives 0, and channel 4 gives 0. Some are truncated instead: threshold 300 keeps its low 8
// bits (300 - 256 = 44) and exposure 65561 keeps its low 16 bits (25). The window is limited to
// 850 by 1170 with negatives set to 0, and tone values outside -100..100 in ToneD take the OEM
// gamma, 12.
TEST(ScanRectCodec, FieldLimits) {
  ScanAreaLimits limits;
  limits.oemGamma = 12;
  const ScanRequest request =
      Parse("7,-1,2,3,4,5000,256,-1,255,65561,5,4,300,101,900,-5,900,-5",
            "0,0,2,1,1,0,101,0,0,0,0,0,0,0,0,0,0,0,-101,200,5,0,0,0,0,0,7,13,9,1234,2,1001,0", limits);
  const ScanParamBlock& p = request.Param;
  EXPECT_EQ(+p.Reserved, 0);
  EXPECT_EQ(+p.ChannelSwitch, 1);
  EXPECT_EQ(+p.MotorSwitch, 1);
  EXPECT_EQ(+p.StartOption, 0);
  EXPECT_EQ(+p.ScanMode, 0);
  EXPECT_EQ(+p.Resolution, 300) << "5000 without a scanner";
  EXPECT_EQ(+p.Exposure[0], 0);
  EXPECT_EQ(+p.Exposure[1], 0);
  EXPECT_EQ(+p.Exposure[2], 255);
  EXPECT_EQ(+p.Exposure[3], 25) << "the low 16 bits of 65561";
  EXPECT_EQ(+p.Attachment, 0);
  EXPECT_EQ(+p.ImgChannel, 0) << "channel 4 is out of range";
  EXPECT_EQ(+p.Threshold, 44);
  EXPECT_EQ(+p.AreaSeq, 0);
  EXPECT_EQ(+p.Left, 0.0f);
  EXPECT_EQ(+p.Top, 0.0f);
  EXPECT_EQ(+p.Right, 8.5f);
  EXPECT_EQ(+p.Bottom, 11.7f);
  EXPECT_EQ(+request.Shading, 1);
  EXPECT_EQ(+request.Reserved1, 1);
  EXPECT_EQ(+request.NoColorTable, 1);
  EXPECT_EQ(+request.ToneAdjust, 0);
  EXPECT_EQ(+request.ToneA[0], 0) << "101";
  EXPECT_EQ(+request.ToneD[0], 12) << "-101: the OEM gamma";
  EXPECT_EQ(+request.ToneD[1], 12) << "200: the OEM gamma";
  EXPECT_EQ(+request.ToneD[2], 5);
  EXPECT_EQ(+request.ToneD[3], 0);
  EXPECT_EQ(+request.Filter, 0) << "7 is beyond the filters";
  EXPECT_EQ(+request.HTPattern, 0) << "13 is beyond the patterns";
  EXPECT_EQ(+request.UserPatternSize, 0);
  EXPECT_EQ(+request.UserPattern, 0u);
  EXPECT_EQ(+request.FillEdges, 0);
  EXPECT_EQ(+request.Reserved2, 0) << "10.01 is beyond the pass-through range";
  EXPECT_EQ(+request.Reserved3, 0);
  EXPECT_EQ(+request.DibOrder, 1);

  // Empty text gives the default request, whose window is 850 by 1100.
  const ScanRequest defaults = Parse("");
  EXPECT_EQ(ScanRectCodec::FormatScanParam(defaults), "1,1,1,0,0,300,0,0,0,0,0,2,128,0,0,0,850,1100");
  EXPECT_EQ(+Parse("0,0,0,0,0,4000").Param.Resolution, 4000);
  EXPECT_EQ(+Parse("", "", limits).ToneD[2], 12) << "empty: the OEM gamma";
  // The caps apply only once set: with a maximum of 1200, 4800 falls back to 300, and with a
  // minimum of 50, 20 does too, while default limits accept 4800.
  limits.maxResolution = 1200;
  EXPECT_EQ(+Parse("0,0,0,0,0,4800", "", limits).Param.Resolution, 300) << "above the caps' largest";
  EXPECT_EQ(+Parse("0,0,0,0,0,4800").Param.Resolution, 4800);
  limits.minResolution = 50;
  EXPECT_EQ(+Parse("0,0,0,0,0,20", "", limits).Param.Resolution, 300) << "below the caps' smallest";
}

// Reserved2 holds a double that post writes in hundredths: 317 reads as 3.17 and is written back
// as 317. NaN, 1e300 and -1 are written as 0, and UserPattern (0x12345678, 305419896 in decimal)
// is always written as 0.
TEST(ScanRectCodec, PassThroughAndPatternPointerAreNeverCopiedBlindly) {
  ScanRequest request = Parse(kFixtureParam, "1,1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,317,1");
  double value = 0;
  std::memcpy(&value, &request.Reserved2, sizeof value);
  EXPECT_DOUBLE_EQ(value, 3.17);
  const std::string kept = ScanRectCodec::FormatScanPost(request);
  EXPECT_EQ(kept.substr(kept.size() - 6), ",317,1");
  request.UserPattern = 0x12345678u;
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1.0}) {
    std::memcpy(&request.Reserved2, &bad, sizeof bad);
    const std::string text = ScanRectCodec::FormatScanPost(request);
    EXPECT_EQ(text.substr(text.size() - 4), ",0,1") << bad;
    EXPECT_EQ(text.find("305419896"), std::string::npos) << "the pattern's address is written as 0";
  }
}

// A missing key gives the default or an empty string; GetInt converts with atoi, so text that is
// not a number reads as 0.
class MemoryProfile : public AreaProfile {
 public:
  std::map<std::string, std::string> values;
  int GetInt(const char* section, const std::string& key, int defaultValue) override {
    const auto found = values.find(std::string(section) + "/" + key);
    return found == values.end() ? defaultValue : std::atoi(found->second.c_str());
  }
  std::string GetString(const char* section, const std::string& key) override {
    const auto found = values.find(std::string(section) + "/" + key);
    return found == values.end() ? "" : found->second;
  }
  void WriteInt(const char* section, const std::string& key, int value) override {
    values[std::string(section) + "/" + key] = std::to_string(value);
  }
  void WriteString(const char* section, const std::string& key, const std::string& value) override {
    values[std::string(section) + "/" + key] = value;
  }
};

// TakePortLock counts every attempt, refused ones included; the resolution range is fixed at 50 to
// 1200, and the default request is zeroed with exposures of 99 so it can be told apart from stored
// values.
class FakeScanner : public AreaScanner {
 public:
  bool lockFree = true;
  int locks = 0;
  std::string model = "Flatbed 9820";
  bool TakePortLock(int) override {
    ++locks;
    return lockFree;
  }
  void ReleasePortLock() override {}
  std::string ModelName() override { return model; }
  bool ResolutionRange(int& minimum, int& maximum) override {
    minimum = 50;
    maximum = 1200;
    return true;
  }
  bool DefaultRequest(ScanRequest& request) override {
    request = ScanRequest{};
    for (int16_t& e : request.Param.Exposure) e = 99;
    return true;
  }
  int FilterCount() override { return 6; }
  int PatternCount() override { return 12; }
};

TEST(ScanAreaStore, CountsAndLimits) {
  struct Case {
    int count, active, zoom;
    size_t areas;
    int activeIndex, zoomRead;
  } cases[] = {{0, 0, 1, 1, 0, 1}, {150, 0, 1, 100, 0, 1}, {3, 7, 9, 3, 2, 8}, {3, -2, 0, 3, 0, 1}};
  for (const Case& c : cases) {
    MemoryProfile profile;
    FakeScanner scanner;
    profile.WriteInt("scan_rect", "RectCount", c.count);
    profile.WriteInt("scan_rect", "ActiveRect", c.active);
    profile.WriteInt("scan_rect", "RectZoom", c.zoom);
    const StoredAreas stored = ScanAreaStore(profile, scanner).Load(0);
    EXPECT_EQ(stored.areas.size(), c.areas) << c.count;
    EXPECT_EQ(stored.activeIndex, c.activeIndex) << c.active;
    EXPECT_EQ(stored.zoom, c.zoomRead) << c.zoom;
    // One lock attempt per Load, whatever the number of areas.
    EXPECT_EQ(scanner.locks, 1) << "one hold of the port lock per load";
  }
}

// With no section the store returns one 100 by 100 area at (20, 20) with 300 dpi and writes the
// scanner's model name into main_control.
TEST(ScanAreaStore, MissingSectionGivesOneDefaultArea) {
  MemoryProfile profile;
  FakeScanner scanner;
  const StoredAreas stored = ScanAreaStore(profile, scanner).Load(0);
  ASSERT_EQ(stored.areas.size(), 1u);
  const StoredArea& area = stored.areas[0];
  EXPECT_EQ(area.width, 100);
  EXPECT_EQ(area.height, 100);
  EXPECT_EQ(area.x, 20);
  EXPECT_EQ(area.y, 20);
  EXPECT_EQ(+area.request.Param.Resolution, 300);
  EXPECT_EQ(profile.values["main_control/ModelName"], "Flatbed 9820");
}

// With zoom 2, width 500 reads as 390 and height -4 as 0, while x of 65536 + 40 keeps its low 16
// bits, 40.
TEST(ScanAreaStore, AreaNumbersAreLimitedByTheStoredZoom) {
  MemoryProfile profile;
  FakeScanner scanner;
  profile.WriteInt("scan_rect", "RectZoom", 2);
  profile.WriteInt("scan_rect", "RectWidth0", 500);
  profile.WriteInt("scan_rect", "RectHeight0", -4);
  profile.WriteInt("scan_rect", "RectXOffset0", 65536 + 40);
  const StoredArea area = ScanAreaStore(profile, scanner).Load(0).areas[0];
  EXPECT_EQ(area.width, 390);
  EXPECT_EQ(area.height, 0);
  EXPECT_EQ(area.x, 40);
}

// The stored exposures (25) are kept only when the stored model name matches the scanner's,
// ignoring case; otherwise the default request's 99 is used. When the lock is refused, 99 is used
// and no model name is written.
TEST(ScanAreaStore, ModelNameDecidesOverTheExposures) {
  struct Case {
    const char* stored;
    bool lockFree;
    int exposure;
  } cases[] = {{"Flatbed 9820", true, 25},
               {"FLATBED 9820", true, 25},
               {"Flatbed 9800", true, 99},
               {"", true, 99},
               {"Flatbed 9820", false, 99}};
  for (const Case& c : cases) {
    MemoryProfile profile;
    FakeScanner scanner;
    scanner.lockFree = c.lockFree;
    profile.WriteString("main_control", "ModelName", c.stored);
    profile.WriteString("scan_rect", "ScanParam0", kFixtureParam);
    const StoredAreas stored = ScanAreaStore(profile, scanner).Load(0);
    EXPECT_EQ(+stored.areas[0].request.Param.Exposure[0], c.exposure) << c.stored << c.lockFree;
    EXPECT_EQ(profile.values["main_control/ModelName"], c.lockFree ? "Flatbed 9820" : "") << c.stored;
  }
}

// With the lock, stored resolutions outside 50 to 1200 become 300; without it, 4800 and 20 are
// kept as stored.
TEST(ScanAreaStore, ResolutionCheckedAgainstTheCapsOnlyWithTheLock) {
  for (bool lockFree : {true, false}) {
    MemoryProfile profile;
    FakeScanner scanner;
    scanner.lockFree = lockFree;
    profile.WriteString("scan_rect", "ScanParam0", "1,1,1,0,0,4800");
    profile.WriteString("scan_rect", "ScanParam1", "1,1,1,0,0,20");
    profile.WriteInt("scan_rect", "RectCount", 2);
    const StoredAreas stored = ScanAreaStore(profile, scanner).Load(0);
    EXPECT_EQ(+stored.areas[0].request.Param.Resolution, lockFree ? 300 : 4800) << lockFree;
    EXPECT_EQ(+stored.areas[1].request.Param.Resolution, lockFree ? 300 : 20) << lockFree;
  }
}

// The model name is stored first so the saved exposures survive the name check; Save followed by
// Load must give back each request byte for byte, along with the active index, zoom, width and y.
TEST(ScanAreaStore, SavedAreasLoadBack) {
  MemoryProfile profile;
  FakeScanner scanner;
  profile.WriteString("main_control", "ModelName", "Flatbed 9820");
  StoredAreas stored;
  stored.activeIndex = 1;
  stored.zoom = 4;
  for (int i = 0; i < 2; ++i) {
    StoredArea area;
    area.request = Parse(kFixtureParam, kFixturePost);
    area.request.Param.Resolution = static_cast<int16_t>(600 + i);
    area.width = static_cast<int16_t>(200 + i);
    area.y = 7;
    stored.areas.push_back(area);
  }
  ScanAreaStore(profile, scanner).Save(stored);
  const StoredAreas loaded = ScanAreaStore(profile, scanner).Load(0);
  ASSERT_EQ(loaded.areas.size(), 2u);
  EXPECT_EQ(loaded.activeIndex, 1);
  EXPECT_EQ(loaded.zoom, 4);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(std::memcmp(&loaded.areas[i].request, &stored.areas[i].request, sizeof(ScanRequest)), 0) << i;
    EXPECT_EQ(loaded.areas[i].width, 200 + i);
    EXPECT_EQ(loaded.areas[i].y, 7);
  }
}

}  // namespace
