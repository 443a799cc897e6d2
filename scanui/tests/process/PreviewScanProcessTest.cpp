// The preview imaging over the driver layer against the virtual scanner: a
// preview of the bed's top with the page on it arrives top row first, is
// rendered for display, gives an 80-pixel thumbnail base and six variation
// thumbnails, and survives the cache file.
#include <windows.h>

#include <gtest/gtest.h>

#include "DriverLayer.h"
#include "PreviewCacheFile.h"
#include "PreviewImaging.h"
#include "VirtualScannerProcess.h"

namespace {

constexpr int kPageWidth = 200, kPageHeight = 150, kPageDpi = 100;  // 2 x 1.5 inches

// Red grows from the page's top to its bottom; the rest of the glass is white.
std::string WritePage() {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "zq-preview-page.bmp";
  // 200 pixels times 3 bytes is 600, already a multiple of 4, so the stride is 600. Pixels per
  // metre are 100 times 39.37, rounded, which gives 3937.
  const uint32_t stride = (kPageWidth * 3 + 3) & ~3u, ppm = uint32_t(kPageDpi * 39.370078740157474 + 0.5);
  // The pixel data starts after 14 bytes of file header and 40 of info header, at offset 54, and
  // the file is 54 + 600 × 150 = 90054 bytes.
  BmpFileHeader file{kBmpType, 54 + stride * kPageHeight, 0, 0, 54};
  // A positive height makes the bitmap bottom-up, and 24 bits gives three bytes per pixel.
  BmpInfoHeader info{40, kPageWidth, kPageHeight, 1, 24, 0, stride * kPageHeight, int32_t(ppm), int32_t(ppm), 0, 0};
  std::vector<uint8_t> rows(size_t(stride) * kPageHeight);
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) {
      // Because the rows are stored bottom-up, page row y goes into stored row 149 - y.
      uint8_t* pixel = &rows[size_t(kPageHeight - 1 - y) * stride + 3 * x];
      pixel[0] = 60;
      pixel[1] = 60;
      // Red runs from 20 on the top row to 20 + 149 × 200 / 150 = 218 on the bottom one, with blue
      // and green fixed at 60.
      pixel[2] = uint8_t(20 + y * 200 / kPageHeight);
    }
  const HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(out, &file, sizeof file, &written, nullptr);
  WriteFile(out, &info, sizeof info, &written, nullptr);
  WriteFile(out, rows.data(), DWORD(rows.size()), &written, nullptr);
  CloseHandle(out);
  return path;
}

// A host with no window: the request is filled from the driver's defaults, a stop is never asked
// for, and only pumps and variation pictures are counted.
class BedHost : public PreviewImagingHost {
 public:
  ScanRequest active{};
  int pictures = 0, pumps = 0;
  ScanRequest* ActiveRequest() override { return &active; }
  bool StopRequested() override { return false; }
  void BeginScanningLook(bool, const ScanRequest&) override {}
  void ShowLiveRows(const uint8_t*, int, int) override {}
  void SetProgress(unsigned) override {}
  void EndScanningLook(bool) override {}
  void PumpMessages() override { ++pumps; }
  // The ruler's marker at 1.5 inches sets the preview's depth, which matches the page's height.
  double RulerPositionInches() override { return 1.5; }
  void ShownSize(int& width, int& height) override { width = height = 100; }
  void SetActiveAreaRect(int, int, int, int, bool) override {}
  void ResetView() override {}
  void Repaint() override {}
  void SetVariationPicture(int, const PreviewImage&) override { ++pictures; }
};

class MemoryCache : public PreviewCacheStore {
 public:
  std::vector<uint8_t> file;
  // An empty file reads as a failure, so a cache that was never written counts as absent.
  bool Read(std::vector<uint8_t>& bytes) override {
    bytes = file;
    return !file.empty();
  }
  bool Write(const std::vector<uint8_t>& bytes) override {
    file = bytes;
    return true;
  }
};

TEST(PreviewScanProcess, PreviewOfTheBedTopRowFirst) {
  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options options;
  options.page = WritePage();
  ASSERT_TRUE(scanner.Start(options));
  DriverLayer driver;
  ASSERT_EQ(driver.SS_ConnectScannerAuto(), 1);
  const PortToken token = driver.SH_GetScanPort(15000);
  ASSERT_NE(token, 0u);
  BedHost host;
  ASSERT_EQ(driver.SS_GetDefaultScanStruct(&host.active), 1);
  MemoryCache cache;
  PreviewImaging imaging(driver, host, cache, 0);
  imaging.autoEdge = false;
  imaging.RunPreview();
  // The port is given back once the preview is done, before its images are examined.
  driver.SH_ReleaseScanPort(token);

  ASSERT_TRUE(imaging.RawPreview());
  const PreviewImage& raw = *imaging.RawPreview();
  ScannerCaps caps{};
  driver.SH_GetScannerCaps(&caps);
  // A preview resolution of 0 in the caps falls back to 50 dpi.
  const int dpi = caps.PreviewDPI[0] ? caps.PreviewDPI[0] : 50;
  // At 50 dpi the raw preview is 75 rows, 1.5 inches deep.
  EXPECT_EQ(raw.Height(), dpi * 3 / 2) << "the bed down to the ruler's marker";
  // Rows are indexed by the imaging's line size, since rows may be padded beyond three bytes per
  // pixel.
  const uint32_t line = imaging.PreviewLineBytes();
  // Blue-green-red pixels; the page's middle column, near its top and bottom.
  auto red = [&](int row) { return raw.pixels[size_t(row) * line + 3 * size_t(dpi) + 2]; };
  // Both rows lie a tenth of an inch inside the page, rows 5 and 70 at 50 dpi.
  const int top = dpi / 10, bottom = raw.Height() - dpi / 10;
  // The page's red climbs by almost 200 from top to bottom, so a margin of 80 shows which end came
  // first.
  EXPECT_LT(red(top) + 80, red(bottom)) << "the page's top row comes first";
  // Every step of 4 rows must not lose more than 6 levels of red, so the ramp rises steadily
  // without a reversed band.
  for (int row = top; row + 4 < bottom; row += 4) EXPECT_LE(red(row), red(row + 4) + 6) << "row " << row;

  ASSERT_TRUE(imaging.DisplayImage());
  EXPECT_EQ(imaging.DisplayImage()->Height(), raw.Height());
  ASSERT_TRUE(imaging.ThumbnailBase());
  EXPECT_EQ(imaging.ThumbnailBase()->Width(), 80);
  EXPECT_EQ(imaging.VariationThumbnails().size(), 6u);
  EXPECT_EQ(host.pictures, 6);

  // The preview is written into the memory cache and read back by a fresh imaging object, whose
  // raw and display pixels must match byte for byte.
  imaging.SavePreviewCache();
  PreviewImaging reopened(driver, host, cache, 0);
  reopened.LoadPreviewCache();
  ASSERT_TRUE(reopened.RawPreview());
  EXPECT_EQ(reopened.RawPreview()->pixels, raw.pixels);
  ASSERT_TRUE(reopened.DisplayImage());
  EXPECT_EQ(reopened.DisplayImage()->pixels, imaging.DisplayImage()->pixels);
}

}  // namespace
