// A page read from the virtual scanner through Duma.dll loaded in this
// process: compressed lines decoded by the library equal the raw lines.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DeviceContract.h"
#include "LineEncoder.h"
#include "VirtualScannerProcess.h"

namespace {

using namespace DeviceContract;

// With three bytes per colour pixel, a line is 3 * 1000 = 3000 bytes.
constexpr int kWidth = 1000;   // pixels kept
constexpr int kLines = 700;    // line-table entries that send a line
constexpr int kLineBytes = 3 * kWidth;

// A 600 dpi page of kWidth x 600 with edges, ramps and texture.
std::string WritePage() {
  // BMP rows are padded to a multiple of 4 bytes: 3000 is already one, but a width of 1001 would
  // give 3003 rounded up to 3004.
  const int width = kWidth, height = 600, stride = (width * 3 + 3) & ~3;
  // The 54-byte header is the 14-byte file header followed by the 40-byte info header, and the
  // pixel rows start right after it.
  std::vector<uint8_t> file(54 + static_cast<size_t>(stride) * height, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  file[26] = 1;
  file[28] = 24;
  // Resolution is stored in pixels per metre, and 600 / 0.0254 is about 23622.
  put32(38, 23622);  // 600 dpi
  put32(42, 23622);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &file[54 + static_cast<size_t>(y) * stride + 3 * x];
      // BMP stores pixel bytes as blue, green, red: a horizontal blue ramp from 0 to 254, a
      // 40-pixel green checkerboard of 20 and 230, and a red texture.
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>((x / 40 + y / 40) % 2 ? 230 : 20);
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) ^ (x * y >> 6));
    }
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "zq_page_read.bmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  return path;
}

// Loads Duma.dll into this process for the lifetime of the object; Get returns a null pointer for
// a missing export.
struct Duma {
  HMODULE module = LoadLibraryA("Duma.dll");
  template <typename F>
  F Get(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  ~Duma() {
    if (module) FreeLibrary(module);
  }
};

using U = uint32_t;

// Each scan starts from a freshly started scanner (carriage at home, as
// the scan before left it elsewhere) and a freshly loaded library.
class PageReadProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { page_ = WritePage(); }
  void TearDown() override {
    Unplug();
    DeleteFileA(page_.c_str());
  }

  // The device is closed through the library before the library is freed, and the server is
  // stopped last.
  void Unplug() {
    if (dll_ && dll_->module) dll_->Get<U (*)()>("VxD_Close")();
    dll_.reset();
    server_.Stop();
  }
  void Plug() {
    Unplug();
    VirtualScannerProcess::Options options;
    options.page = page_;
    ASSERT_TRUE(server_.Start(options));
    dll_ = std::make_unique<Duma>();
    ASSERT_NE(dll_->module, nullptr);
    write1_ = dll_->Get<U (*)(U, U)>("VxD_CmdWrite1");
    init_ = dll_->Get<U (*)(U, U, U, U)>("VxD_CmdReadImgInit");
    readImg_ = dll_->Get<U (*)(void*, int32_t, U)>("VxD_CmdReadImg");
    ASSERT_EQ(dll_->Get<U (*)(const void*, const void*, U, U)>("VxD_SetSwitchCode")(kSelectSeq9820, kSecondWakeUp,
                                                                                      10, 10),
              1u);
    ASSERT_EQ(dll_->Get<U (*)()>("VxD_Open")(), 1u);
    // Of the 5100 pixel entries only the first 1000 are non-zero, so each line keeps 1000 pixels;
    // the line table holds 700 entries of 7 followed by 5 of 0x80.
    std::vector<uint8_t> pixels(kSensorPixels, 0), lines(kLines, 7);
    std::fill(pixels.begin(), pixels.begin() + kWidth, 1);
    lines.insert(lines.end(), 5, 0x80);
    auto cmdWrite = dll_->Get<U (*)(U, const void*, U)>("VxD_CmdWrite");
    // VxD_CmdWrite answers with the number of bytes written, which must equal the table size.
    ASSERT_EQ(cmdWrite(reg::kPixelTable, pixels.data(), static_cast<U>(pixels.size())), pixels.size());
    ASSERT_EQ(cmdWrite(reg::kLineTable, lines.data(), static_cast<U>(lines.size())), lines.size());
  }

  // One colour scan at a quality code (0: raw lines); reads with `read`
  // until it comes back short.
  template <typename Read>
  std::vector<uint8_t> Scan(int quality, Read read, const std::string& hook = "") {
    Plug();
    // A failed ASSERT in Plug returns only from Plug, so the scan has to check for itself that the
    // library and its export are there.
    if (!dll_ || !write1_) return {};
    if (!hook.empty()) {
      EXPECT_EQ(VirtualScannerProcess::Control(hook), "ok");
    }
    // Quality 0 writes 0 (raw); quality 1 writes 0x80 (level 0); quality 3 writes 0x82 (level 2).
    write1_(reg::kQuality, quality ? 0x80 | (quality - 1) : 0);
    init_(quality, kWidth, kOpticalDpi, quality - 1);
    // 0xA2 carries the stop bit 0x20 and 0x83 the run bit 0x01, both together with the colour mode
    // bit 0x80.
    write1_(reg::kFillMiddle, 0xA2);
    write1_(reg::kFillMiddle, 0x83);
    // Room for 710 lines, that is 2,130,000 bytes; each read asks for up to 20 lines (60,000
    // bytes), so the last request after 2,100,000 bytes asks for only 30,000.
    std::vector<uint8_t> image(static_cast<size_t>(kLines + 10) * kLineBytes);
    size_t done = 0;
    for (;;) {
      const size_t want = std::min<size_t>(20 * kLineBytes, image.size() - done);
      const U got = read(image.data() + done, static_cast<int32_t>(want));
      done += got;
      if (got < want || done == image.size()) break;
    }
    write1_(reg::kFillMiddle, kStartStop);
    write1_(reg::kFillMiddle, 0);
    // Only the delivered bytes are returned, so sizes can be compared between scans.
    image.resize(done);
    return image;
  }
  std::vector<uint8_t> ScanRead(int quality, const std::string& hook = "") {
    return Scan(quality, [this](uint8_t* p, int32_t n) { return readImg_(p, n, 0x8000); }, hook);
  }

  std::string page_;
  VirtualScannerProcess server_;
  std::unique_ptr<Duma> dll_;
  U (*write1_)(U, U) = nullptr;
  U (*init_)(U, U, U, U) = nullptr;
  U (*readImg_)(void*, int32_t, U) = nullptr;
};

// A raw scan must give at least the page's 600 lines and whole lines only; quality 1 must
// reproduce it exactly, and quality 3 must differ, but by no more than level 2's bound.
TEST_F(PageReadProcessTest, CompressedLinesDecodeToTheRawLines) {
  const std::vector<uint8_t> raw = ScanRead(0);
  ASSERT_GE(raw.size(), static_cast<size_t>(kLineBytes) * 600);
  ASSERT_EQ(raw.size() % kLineBytes, 0u);
  EXPECT_EQ(ScanRead(1), raw) << "lossless";
  const std::vector<uint8_t> lossy = ScanRead(3);  // level 2
  ASSERT_EQ(lossy.size(), raw.size());
  int worst = 0;
  // The difference is computed in int, so abs sees values from -255 to 255.
  for (size_t i = 0; i < raw.size(); ++i) worst = std::max(worst, std::abs(lossy[i] - raw[i]));
  EXPECT_LE(worst, LineEncoder::MaxError(2));
  EXPECT_GT(worst, 0) << "a lossy level that loses nothing was not exercised";
}

TEST_F(PageReadProcessTest, TheImportReadDeliversTheRawLines) {
  const std::vector<uint8_t> raw = ScanRead(0);
  const std::vector<uint8_t> imported = Scan(0, [&](uint8_t* p, int32_t n) {
    auto import = dll_->Get<U (*)(U, int32_t, U, U, U, U, U)>("VxDReadForImp_Scan");
    U done = 0;
    // got starts at 1 only to enter the loop; the loop ends when a call delivers nothing or n
    // bytes have arrived.
    for (U got = 1; got > 0 && done < static_cast<U>(n); done += got)
      got = import(static_cast<U>(reinterpret_cast<uintptr_t>(p + done)), n - static_cast<int32_t>(done), 0, 0,
                   0x8000, 0, 0);
    return done;
  });
  EXPECT_EQ(imported, raw);
}

TEST_F(PageReadProcessTest, ShortReadsOnlyDelayTheDecodedLines) {
  const std::vector<uint8_t> raw = ScanRead(0);
  // The hook goes to the server's control pipe before the scan, and the decoded result must still
  // equal the raw scan.
  EXPECT_EQ(ScanRead(1, "short-reads 50 7"), raw);
}

}  // namespace
