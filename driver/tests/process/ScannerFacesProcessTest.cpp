// The driver library reaching the virtual scanner through both of its
// faces: the parallel port (the port library and the server's port device
// pipe) and the USB bridge (the driver's own protocol over the bridge pipes).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceContract.h"
#include "TempDriverFolder.h"
#include "VirtualScannerProcess.h"

namespace DC = DeviceContract;

namespace {

// A copy of ZqDrv32.dll with Duma32.dll beside it, loaded after the server
// started so that its port library finds the device (the port library looks
// for it once, when it loads); the port commands by name.
class Driver {
 public:
  Driver() = default;
  ~Driver() {
    if (module_) FreeLibrary(module_);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  bool Loaded() const { return module_ != nullptr; }

  template <typename Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  TempDriverFolder folder_{{"ZqDrv32.dll", "ZqStr32.dll", "Duma32.dll"}};
  HMODULE module_ = LoadLibraryA((folder_ / "ZqDrv32.dll").c_str());

 public:
  void (*SetMode)(int) = Get<void (*)(int)>("SC_SetMode");
  void (*SetBase)(int) = Get<void (*)(int)>("SC_SetBase");
  void (*SetTimeOutMS)(uint32_t) = Get<void (*)(uint32_t)>("SC_SetTimeOutMS");
  int (*SetSwitchCode)(const uint8_t*) = Get<int (*)(const uint8_t*)>("SC_SetSwitchCode");
  int (*Open)() = Get<int (*)()>("SC_Open");
  int (*Close)() = Get<int (*)()>("SC_Close");
  uint8_t (*CmdRead1)(int) = Get<uint8_t (*)(int)>("SC_CmdRead1");
  int (*CmdWrite1)(int, int) = Get<int (*)(int, int)>("SC_CmdWrite1");
  int (*CmdWrite)(int, const void*, int) = Get<int (*)(int, const void*, int)>("SC_CmdWrite");
  int (*ReadImgInit)(int, int, int, int) = Get<int (*)(int, int, int, int)>("SC_ReadImgInit");
  int (*CmdReadImg)(void*, int, int) = Get<int (*)(void*, int, int)>("SC_CmdReadImg");
  int (*IsTQM5302)() = Get<int (*)()>("SC_IsTQM5302");
};

constexpr int kWidth = 200, kLines = 6;

// Selects the scanner, checks a register round trip and reads one block of
// a raw one-plane scan of kLines lines of kWidth pixels.
std::vector<uint8_t> SelectAndScan(Driver& d, int mode) {
  d.SetMode(mode);
  d.SetBase(0x378);
  d.SetTimeOutMS(2000);
  d.SetSwitchCode(DC::kSelectSeq9820);
  EXPECT_NE(d.Open(), 0);
  EXPECT_EQ(d.CmdRead1(DC::reg::kIdLamp) & 0x7F, DC::kChipId);
  d.CmdWrite1(DC::reg::kThreshold, 0x5A);
  EXPECT_EQ(d.CmdRead1(DC::reg::kThreshold), 0x5A);

  const std::vector<uint8_t> pixels(kWidth, 1);
  std::vector<uint8_t> lines(kLines, 7);
  lines.insert(lines.end(), 5, 0x80);
  EXPECT_EQ(d.CmdWrite(DC::reg::kPixelTable, pixels.data(), kWidth), kWidth);
  EXPECT_EQ(d.CmdWrite(DC::reg::kLineTable, lines.data(), int(lines.size())), int(lines.size()));
  // The alternative source with the option bit (the counting test pattern)
  // and a standing motor.
  d.CmdWrite1(DC::reg::kFillLow, 0x80);
  d.CmdWrite1(DC::reg::kFillHigh, 0x40);
  d.CmdWrite1(DC::reg::kQuality, 0);
  d.CmdWrite1(DC::reg::kFillMiddle, 0x04 | DC::kStartRun);  // one plane, run

  std::vector<uint8_t> image(kWidth * kLines + 1, 0xEE);
  d.ReadImgInit(0, kWidth, 600, -1);
  EXPECT_EQ(d.CmdReadImg(image.data(), kWidth * kLines, kWidth * kLines), kWidth * kLines);
  EXPECT_EQ(image.back(), 0xEE);
  image.pop_back();
  d.CmdWrite1(DC::reg::kFillMiddle, DC::kStartStop);
  d.Close();
  return image;
}

// The launcher's own probe of the port device pipes can leave a pipe
// without a listening instance for a moment: the port library, which looks
// for its device once when it loads, would then find none.
bool WaitUntilListening(const char* pipe) {
  for (int i = 0; i < 100; ++i) {
    if (WaitNamedPipeA(pipe, 20)) return true;
    Sleep(20);
  }
  return false;
}

class ScannerFacesProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(WaitUntilListening(DC::kW95PipePath));
    ASSERT_TRUE(WaitUntilListening(DC::kNtPipePath));
  }
  void TearDown() override { server_.Stop(); }

  VirtualScannerProcess server_;
};

TEST_F(ScannerFacesProcessTest, BothFacesReachTheSameScanner) {
  std::vector<uint8_t> parallel, bridge;
  {
    Driver driver;
    ASSERT_TRUE(driver.Loaded());
    parallel = SelectAndScan(driver, DC::kInitialMode);
  }
  {
    Driver driver;
    ASSERT_TRUE(driver.Loaded());
    bridge = SelectAndScan(driver, 4);
    EXPECT_EQ(driver.IsTQM5302(), 0);
  }
  std::vector<uint8_t> counting(kWidth * kLines);  // the test pattern: each line counts its pixels
  for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i % kWidth);
  EXPECT_EQ(parallel, counting);
  EXPECT_EQ(bridge, counting);
}

TEST_F(ScannerFacesProcessTest, BridgeRecoversFromBadStatusesAndShortTransfers) {
  const std::vector<uint8_t> clean = [] {
    Driver driver;
    return SelectAndScan(driver, 4);
  }();
  ASSERT_EQ(VirtualScannerProcess::Control("bridge-bad-status 1 220168").compare(0, 2, "ok"), 0);
  ASSERT_EQ(VirtualScannerProcess::Control("bridge-short-reads 1 100").compare(0, 2, "ok"), 0);
  Driver driver;
  EXPECT_EQ(SelectAndScan(driver, 4), clean);
  EXPECT_EQ(VirtualScannerProcess::Control("bridge-state"), "ok mode 18 faults 0 0");
}

TEST_F(ScannerFacesProcessTest, WithoutTheServerTheBridgeDoesNotOpen) {
  server_.Stop();
  Driver driver;
  driver.SetMode(4);
  driver.SetBase(0x378);
  driver.SetSwitchCode(DC::kSelectSeq9820);
  EXPECT_EQ(driver.Open(), 0);
}

}  // namespace
