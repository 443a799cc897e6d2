/*
 * Runs PreviewImaging against a fake driver, a recording host and an in-memory cache. Each test
 * has the driver hand over a preview in blocks of lines. It then checks what reaches the scanner
 * request, the raw and display images, the six variation requests with their thumbnails, the
 * active area and the cache. The host records steps, progress and variation pictures, and can ask
 * to stop after a set number of message pumps. ScannerGives installs the driver's preview
 * callbacks before a scan is started.
 */
#include <gtest/gtest.h>

#include "PreviewCacheFile.h"
#include "PreviewImaging.h"
#include "SessionFakes.h"

namespace {

// Records what PreviewImaging would show instead of drawing it. PumpMessages turns stop on at pump
// number stopAfterPumps, so a test can stop a scan midway; the default -1 never matches, because
// pumps only counts up from 1.
class FakeHost : public PreviewImagingHost {
 public:
  ScanRequest active{};
  bool hasActive = true, stop = false;
  int stopAfterPumps = -1, pumps = 0;
  std::vector<unsigned> progress;
  std::vector<std::string> steps;
  double ruler = 0;
  int shownWidth = 0, shownHeight = 0;
  int rect[4] = {};
  std::vector<int> pictures;

  // With hasActive false, ActiveRequest returns null.
  ScanRequest* ActiveRequest() override { return hasActive ? &active : nullptr; }
  bool StopRequested() override { return stop; }
  void BeginScanningLook(bool, const ScanRequest&) override { steps.push_back("begin"); }
  void ShowLiveRows(const uint8_t*, int, int) override {}
  void SetProgress(unsigned percent) override { progress.push_back(percent); }
  void EndScanningLook(bool) override { steps.push_back("end"); }
  void PumpMessages() override {
    if (++pumps == stopAfterPumps) stop = true;
  }
  double RulerPositionInches() override { return ruler; }
  void ShownSize(int& w, int& h) override {
    w = shownWidth;
    h = shownHeight;
  }
  void SetActiveAreaRect(int x, int y, int w, int h, bool) override {
    rect[0] = x;
    rect[1] = y;
    rect[2] = w;
    rect[3] = h;
  }
  void ResetView() override { steps.push_back("reset"); }
  void Repaint() override { steps.push_back("repaint"); }
  void SetVariationPicture(int index, const PreviewImage&) override { pictures.push_back(index); }
};

// Keeps one cache file in memory; Read fails until something has been written.
class MemoryCache : public PreviewCacheStore {
 public:
  std::optional<std::vector<uint8_t>> file;
  bool Read(std::vector<uint8_t>& bytes) override {
    if (!file) return false;
    bytes = *file;
    return true;
  }
  bool Write(const std::vector<uint8_t>& bytes) override {
    file = bytes;
    return true;
  }
};

// A preview of width x height colour pixels whose rows arrive bottom row
// first within each block (the preview request's line order); every byte of
// row r is r + seed. delivered[i] lines come with the i-th call, then 0.
class PreviewImagingTest : public testing::Test {
 protected:
  // 40 is the gamma value the tests expect in ToneD[2] of the preview request. The active area
  // scans at 200 dpi with tone values 50..53, and paper source 0 previews at 75 dpi.
  PreviewImagingTest() : imaging(driver, host, cache, 40) {
    host.active.Param.Resolution = 200;
    for (int set = 0; set < 4; ++set) host.active.ToneD[set] = int16_t(50 + set);
    driver.caps.PreviewDPI[0] = 75;
  }
  void ScannerGives(int width, int height, std::vector<int> blocks, uint8_t seed) {
    // Copies of width, height, blocks and seed are captured; lineBytes, next and call are fixture
    // members reached through the captured this. Each new ScannerGives therefore replaces both
    // callbacks, and previewInit restarts the counters.
    lineBytes = int32_t(RowBytes24(width));
    driver.previewInit = [=](const ScanRequest* request, BmpInfoHeader* header, int32_t* lines) {
      // The request is copied so the tests can check what the scanner was asked for.
      previewRequest = *request;
      *header = {kBmpInfoHeaderSize, width, height, 1, 24, 0, uint32_t(lineBytes * height), 0, 0, 0, 0};
      *lines = lineBytes;
      next = 0;
      call = 0;
      // Returning 1 reports a started preview; a later test installs a previewInit that returns 0
      // to make the start fail.
      return 1;
    };
    driver.previewScan = [=](uint8_t* buffer, int16_t lines) -> int16_t {
      // Every read asks for 5 lines; the block list decides how many come back, and reads past its
      // end return 0 lines.
      EXPECT_EQ(lines, 5);
      const int n = call < int(blocks.size()) ? blocks[call] : 0;
      ++call;
      // Within a block the lines are written last first: with n = 5, line next sits at the block's
      // end and line next + 4 at its start, so the imaging has to reverse each block to get the
      // rows in order.
      for (int i = 0; i < n; ++i) std::memset(buffer + size_t(n - 1 - i) * lineBytes, uint8_t(next + i + seed), lineBytes);
      next += n;
      return int16_t(n);
    };
  }
  static std::vector<int> Blocks(int lines) {
    std::vector<int> blocks;
    // 23 lines become blocks of 5, 5, 5, 5 and 3.
    for (; lines > 0; lines -= 5) blocks.push_back(std::min(lines, 5));
    return blocks;
  }
  // Returns the first byte of row r, which ScannerGives sets to r + seed.
  int Row(int r) const { return imaging.RawPreview()->pixels[size_t(r) * lineBytes]; }

  FakeDriver driver;
  FakeHost host;
  MemoryCache cache;
  PreviewImaging imaging;
  int32_t lineBytes = 0;
  ScanRequest previewRequest{};
  int next = 0, call = 0;
};

TEST_F(PreviewImagingTest, PreviewRowsEndUpTopFirstWithOneScanEnd) {
  // A ruler at 3.25 inches replaces the default bottom of 11.7 in the preview request.
  host.ruler = 3.25;
  driver.defaultRequest.Param.Bottom = 11.7f;
  host.active.Param.Exposure[1] = 77;
  ScannerGives(8, 23, Blocks(23), 0);
  imaging.RunPreview();
  ASSERT_TRUE(imaging.RawPreview());
  // After reordering, row r holds the value r.
  for (int r = 0; r < 23; ++r) ASSERT_EQ(Row(r), r) << "row " << r;
  EXPECT_EQ(driver.scanEnds, 1);
  EXPECT_EQ(int(previewRequest.Param.Resolution), 75) << "the preview resolution of paper source 0";
  EXPECT_EQ(int(previewRequest.DibOrder), 1);
  EXPECT_EQ(int(previewRequest.Param.Exposure[1]), 77);
  EXPECT_FLOAT_EQ(float(previewRequest.Param.Bottom), 3.25f) << "up to the ruler's marker";
  EXPECT_EQ(int(previewRequest.ToneD[2]), 40) << "the edition's gamma";
  // Progress is set back to 0 at the end.
  EXPECT_EQ(host.progress.back(), 0u);
  EXPECT_EQ(host.steps, (std::vector<std::string>{"begin", "end", "reset"}));
  EXPECT_TRUE(imaging.DisplayImage());
  EXPECT_EQ(imaging.VariationRequests().size(), 6u);
  EXPECT_EQ(host.pictures, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(PreviewImagingTest, PreviewBottomWithoutMarkerAndWithoutCapsResolution) {
  driver.defaultRequest.Param.Bottom = 11.7f;
  driver.caps.PreviewDPI[0] = 0;
  ScannerGives(8, 12, Blocks(12), 0);
  imaging.DoPreviewScan();
  // With the ruler at 0 the bottom becomes 0.1 inch, and with no preview resolution in caps the
  // request asks for 50 dpi.
  EXPECT_FLOAT_EQ(float(previewRequest.Param.Bottom), 0.1f);
  EXPECT_EQ(int(previewRequest.Param.Resolution), 50);
}

TEST_F(PreviewImagingTest, FailedStartChangesNothing) {
  ScannerGives(8, 20, Blocks(20), 0);
  imaging.RunPreview();
  driver.previewInit = [](const ScanRequest*, BmpInfoHeader*, int32_t*) { return 0; };
  // previewInit returning 0 fails the scan: the old 20-row image stays and no scan end is sent.
  EXPECT_FALSE(imaging.DoPreviewScan());
  EXPECT_EQ(Row(19), 19);
  EXPECT_EQ(driver.scanEnds, 1) << "no end without a start";
}

TEST_F(PreviewImagingTest, ShortPreviewsKeepTheOldImageUpToTenLines) {
  ScannerGives(8, 40, Blocks(40), 0);
  imaging.RunPreview();
  const std::vector<uint8_t> old = imaging.RawPreview()->pixels;
  ScannerGives(8, 40, {5, 5}, 100);
  // 10 lines and then 0 count as too short: the scan returns false and the image is unchanged.
  EXPECT_FALSE(imaging.DoPreviewScan());
  EXPECT_EQ(imaging.RawPreview()->pixels, old) << "10 lines then 0";
  ScannerGives(8, 40, {5, 5, 1}, 100);
  EXPECT_TRUE(imaging.DoPreviewScan());
  // 11 lines succeed: row 10 holds 10 + 100, and the later rows are zero.
  EXPECT_EQ(Row(10), 110) << "11 lines keep a partial image";
  EXPECT_EQ(Row(11), 0);
  // Each started scan ends once: the first preview and the two short ones.
  EXPECT_EQ(driver.scanEnds, 3);
}

TEST_F(PreviewImagingTest, StoppedPreviewKeepsTheOldImageAndVariations) {
  ScannerGives(8, 40, Blocks(40), 0);
  imaging.RunPreview();
  const std::vector<uint8_t> old = imaging.RawPreview()->pixels;
  const std::vector<ScanRequest> variations = imaging.VariationRequests();
  ScannerGives(8, 40, Blocks(40), 100);
  // Stop three pumps into the second preview.
  host.stopAfterPumps = host.pumps + 3;
  host.pictures.clear();
  imaging.RunPreview();
  EXPECT_EQ(imaging.RawPreview()->pixels, old);
  ASSERT_EQ(imaging.VariationRequests().size(), variations.size());
  // The variation requests are compared byte for byte, since the stopped preview must leave them
  // untouched.
  EXPECT_EQ(std::memcmp(imaging.VariationRequests().data(), variations.data(), sizeof(ScanRequest) * 6), 0);
  EXPECT_TRUE(host.pictures.empty());
  // The stopped scan still sends its scan end.
  EXPECT_EQ(driver.scanEnds, 2);
}

TEST_F(PreviewImagingTest, ThumbnailBaseKeepsTheSidesRatio) {
  struct Case {
    int w, h, tw, th;
  } cases[] = {{400, 300, 80, 60}, {300, 400, 60, 80}, {80, 80, 80, 80}, {1000, 10, 80, 0}};
  for (const Case& c : cases) {
    ScannerGives(c.w, c.h, Blocks(c.h), 0);
    ASSERT_TRUE(imaging.DoPreviewScan());
    ASSERT_TRUE(imaging.BuildThumbnailBase());
    const PreviewImage& base = *imaging.ThumbnailBase();
    EXPECT_EQ(base.Width(), c.tw);
    EXPECT_EQ(base.Height(), c.th);
    EXPECT_EQ(base.header.biXPelsPerMeter, 39);
    EXPECT_EQ(base.pixels.size(), size_t(RowBytes24(c.tw)) * c.th);
    // Thumbnail row v samples source row int(v × step): for 400 × 300 the step is 5, so row 3
    // comes from row 15, whose first byte is 15.
    const double step = double(std::max(c.w, c.h)) / 80;
    for (int v = 0; v < c.th; ++v)
      ASSERT_EQ(base.pixels[size_t(v) * RowBytes24(c.tw)], uint8_t(int(v * step))) << c.w << "x" << c.h << " row " << v;
  }
}

TEST_F(PreviewImagingTest, AutoLevels) {
  // With no histogram counts the levels are the widest, +100 and -100; counts at 10 and 200 give
  // 21 and -3, and adding counts at both ends gives 0 and 0.
  EXPECT_EQ(imaging.GetAutoLevels().high, 100) << "an empty histogram";
  EXPECT_EQ(imaging.GetAutoLevels().low, -100);
  driver.histogram[10] = 3;
  driver.histogram[200] = 1;
  EXPECT_EQ(imaging.GetAutoLevels().high, 21);
  EXPECT_EQ(imaging.GetAutoLevels().low, -3);
  driver.histogram[0] = 1;
  driver.histogram[255] = 1;
  EXPECT_EQ(imaging.GetAutoLevels().high, 0);
  EXPECT_EQ(imaging.GetAutoLevels().low, 0);
}

TEST_F(PreviewImagingTest, SixVariationRequests) {
  host.active.ToneD[0] = 93;
  host.active.ToneC[1] = 7;
  driver.histogram[51] = 1;
  driver.histogram[204] = 1;
  imaging.BuildVariations();
  const std::vector<ScanRequest>& v = imaging.VariationRequests();
  ASSERT_EQ(v.size(), 6u);
  // The first three variations start from the active ToneD and step up by 5, capped at 100 (93,
  // 98, 103 → 100). The last three repeat those values but use the automatic levels from the
  // histogram, ToneC 20 and ToneE -20, instead of the active ones. AreaSeq 3 appears twice.
  const int d0[6] = {93, 98, 100, 93, 98, 100}, d1[6] = {51, 56, 61, 51, 56, 61}, seq[6] = {1, 2, 3, 3, 4, 5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(int(v[i].ToneD[0]), d0[i]) << i;
    EXPECT_EQ(int(v[i].ToneD[1]), d1[i]) << i;
    EXPECT_EQ(int(v[i].Param.AreaSeq), seq[i]) << i;
    EXPECT_EQ(int(v[i].DibOrder), 1) << i;
    EXPECT_EQ(int(v[i].ToneC[1]), i < 3 ? 7 : 20) << i;
    EXPECT_EQ(int(v[i].ToneE[3]), i < 3 ? 0 : -20) << i;
  }
  // BuildVariations also writes the automatic levels into the active request, but leaves its ToneD
  // unchanged.
  EXPECT_EQ(int(host.active.ToneC[0]), 20) << "the active area takes the automatic levels too";
  EXPECT_EQ(int(host.active.ToneE[2]), -20);
  EXPECT_EQ(int(host.active.ToneD[0]), 93);
}

// A variation chosen after the exposure changed keeps the new exposure.
TEST_F(PreviewImagingTest, ExposureChangesReachTheVariations) {
  std::memset(host.active.Param.Exposure, 0, sizeof host.active.Param.Exposure);
  imaging.BuildVariations();
  ScanRequest changed = host.active;
  const int16_t exposure[4] = {11, 22, 33, 44};
  std::memcpy(changed.Param.Exposure, exposure, sizeof exposure);
  // One colour's value (true gray), then all four.
  const struct {
    int slot;
    int16_t expected[4];
  } cases[] = {{2, {0, 0, 33, 0}}, {-1, {11, 22, 33, 44}}};
  for (const auto& c : cases) {
    // Slot 2 copies only Exposure[2] into each variation; -1 copies all four.
    imaging.CopyExposureToVariations(changed, c.slot);
    for (const ScanRequest& v : imaging.VariationRequests())
      for (int i = 0; i < 4; ++i) EXPECT_EQ(int(v.Param.Exposure[i]), int(c.expected[i])) << "slot " << c.slot << " value " << i;
  }
}

TEST_F(PreviewImagingTest, LineArtVariationsStepTheThresholdByFive) {
  host.active.Param.ScanMode = kScanLineArt;
  struct Case {
    uint8_t autoThreshold, own;
    std::vector<int> expect;
  } cases[] = {{128, 9, {128, 123, 118, 128, 133, 138}},
               {0, 7, {7, 2, 0, 7, 12, 17}},
               {250, 0, {250, 245, 240, 250, 255, 255}}};
  // Line-art variations start from the automatic threshold, step down by 5 twice and then up from
  // it by 5, clamped to 0..255. An automatic threshold of 0 falls back to the area's own, so 7
  // gives 7, 2, 0, 7, 12, 17.
  for (const Case& c : cases) {
    ScannerGives(8, 20, Blocks(20), 0);
    driver.autoThreshold = c.autoThreshold;
    ASSERT_TRUE(imaging.DoPreviewScan());
    host.active.Param.Threshold = c.own;
    imaging.BuildVariations();
    std::vector<int> thresholds;
    for (const ScanRequest& r : imaging.VariationRequests()) thresholds.push_back(r.Param.Threshold);
    EXPECT_EQ(thresholds, c.expect) << int(c.autoThreshold);
  }
}

TEST_F(PreviewImagingTest, VariationThumbnailsStopAtTheFirstFailedEffect) {
  ScannerGives(100, 50, Blocks(50), 0);
  imaging.RunPreview();
  ASSERT_EQ(imaging.VariationThumbnails().size(), 6u);
  int inits = 0;
  driver.effectInit = [&](const ScanRequest* request, BmpInfoHeader*) {
    EXPECT_EQ(int(request->Param.Resolution), 1);
    // Thumbnails are rendered at resolution 1. The third effect start fails, so only two
    // thumbnails remain, and the request's 200 dpi is restored.
    return ++inits < 3;
  };
  imaging.RenderVariationThumbnails();
  EXPECT_EQ(imaging.VariationThumbnails().size(), 2u);
  EXPECT_EQ(int(imaging.VariationRequests()[2].Param.Resolution), 200) << "resolution restored";
}

TEST_F(PreviewImagingTest, DisplayImageUsesTheActiveAreasSettings) {
  ScannerGives(8, 20, Blocks(20), 0);
  imaging.DoPreviewScan();
  host.active.Param.AreaSeq = 4;
  driver.effectRequests.clear();
  imaging.RenderDisplayImage(imaging.PreviewLineBytes());
  ASSERT_EQ(driver.effectRequests.size(), 1u);
  // The display image is rendered once, with AreaSeq 0 although the active area has 4, with
  // bottom-up order and with the area's 200 dpi.
  EXPECT_EQ(int(driver.effectRequests[0].Param.AreaSeq), 0);
  EXPECT_EQ(int(driver.effectRequests[0].DibOrder), 1);
  EXPECT_EQ(int(driver.effectRequests[0].Param.Resolution), 200);
  driver.effectInit = [](const ScanRequest*, BmpInfoHeader*) { return 0; };
  // When the effect cannot start, Refresh drops the display image and still repaints.
  imaging.Refresh(true, false);
  EXPECT_FALSE(imaging.DisplayImage()) << "no effect: no display image";
  EXPECT_EQ(host.steps.back(), "repaint");
}

TEST_F(PreviewImagingTest, AutoAreaMovesTheTopLeftOnePixel) {
  ScannerGives(100, 200, Blocks(200), 0);
  imaging.DoPreviewScan();
  host.shownWidth = 50;
  host.shownHeight = 100;
  const int32_t edges[4] = {10, 20, 90, 180};
  std::memcpy(driver.autoArea, edges, sizeof edges);
  // A 100 × 200 preview shown at 50 × 100 halves the edges to left 5, top 10, width 40 and height
  // 80. The top-left then moves in by one and the size shrinks by one, giving 6, 11, 39, 79.
  imaging.ApplyAutoArea(true);
  EXPECT_EQ(std::vector<int>(host.rect, host.rect + 4), (std::vector<int>{6, 11, 39, 79}));
}

TEST_F(PreviewImagingTest, CacheRoundTrip) {
  ScannerGives(30, 20, Blocks(20), 3);
  imaging.RunPreview();
  imaging.SavePreviewCache();
  ASSERT_TRUE(cache.file);
  // A second PreviewImaging that reads the same cache must rebuild the preview, the line length,
  // the display image and all six variation pictures.
  PreviewImaging reopened(driver, host, cache, 40);
  host.pictures.clear();
  reopened.LoadPreviewCache();
  ASSERT_TRUE(reopened.RawPreview());
  EXPECT_EQ(reopened.RawPreview()->pixels, imaging.RawPreview()->pixels);
  EXPECT_EQ(reopened.PreviewLineBytes(), imaging.PreviewLineBytes());
  ASSERT_TRUE(reopened.DisplayImage());
  EXPECT_EQ(reopened.DisplayImage()->pixels, imaging.DisplayImage()->pixels);
  EXPECT_EQ(host.pictures.size(), 6u);
}

TEST_F(PreviewImagingTest, MissingShortOrDamagedCacheGivesNoPreview) {
  ScannerGives(30, 20, Blocks(20), 3);
  imaging.DoPreviewScan();
  imaging.SavePreviewCache();
  const std::vector<uint8_t> good = *cache.file;
  // The damaged copies are one byte short, only 30 bytes long, or have a single byte changed (six
  // copies); each must load as no preview at all.
  std::vector<std::vector<uint8_t>> bad = {std::vector<uint8_t>(good.begin(), good.end() - 1),
                                           std::vector<uint8_t>(good.begin(), good.begin() + 30)};
  for (auto [offset, value] : std::vector<std::pair<size_t, uint8_t>>{
           {14, 41}, {18, 0}, {22, 0xFF}, {28, 8}, {34, 1}, {25, 0x7F}}) {
    bad.push_back(good);
    bad.back()[offset] = value;
  }
  for (size_t i = 0; i < bad.size(); ++i) {
    cache.file = bad[i];
    PreviewImaging reopened(driver, host, cache, 40);
    reopened.LoadPreviewCache();
    EXPECT_FALSE(reopened.RawPreview()) << "case " << i;
    EXPECT_FALSE(reopened.DisplayImage()) << "case " << i;
  }
  cache.file.reset();
  PreviewImaging empty(driver, host, cache, 40);
  empty.LoadPreviewCache();
  EXPECT_FALSE(empty.RawPreview());
  // Saving with no preview leaves the empty cache unwritten.
  empty.SavePreviewCache();
  EXPECT_FALSE(cache.file) << "nothing written without a preview";
}

}  // namespace
