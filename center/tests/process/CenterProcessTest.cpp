// ZqCenter.exe against the virtual scanner: it starts and polls, a key
// pressed on the scanner reaches its key-action dispatcher, a second start
// only raises the first, and closing it writes its INI file. The program's
// trace lines come through the file that ZQ_CENTER_TRACE names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "CenterProcessKit.h"
#include "VirtualScannerProcess.h"

namespace {

// The virtual motor and the calibration run in wall-clock time: deadlines
// are generous, the waits end as soon as the awaited line is there.
constexpr DWORD kStartDeadlineMs = 180000;
constexpr DWORD kKeyDeadlineMs = 60000;

class ControlCenterProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    trace_ = BinFolder() + "ZqCenter.trace";
    ini_ = BinFolder() + "ZqCenter.ini";
    DeleteFileA(trace_.c_str());
    DeleteFileA(ini_.c_str());
    WritePrivateProfileStringA("ControlCenter", "NoMoreSppMsg", "1", ini_.c_str());
    SetEnvironmentVariableA("ZQ_CENTER_TRACE", trace_.c_str());
    ASSERT_TRUE(server_.Start());
    center_ = StartCenter();
    ASSERT_NE(center_, nullptr);
  }
  void TearDown() override {
    if (center_) {
      if (WaitForSingleObject(center_, 0) == WAIT_TIMEOUT) TerminateProcess(center_, 1);
      CloseHandle(center_);
    }
    server_.Stop();
    SetEnvironmentVariableA("ZQ_CENTER_TRACE", nullptr);
  }
  bool Traced(const std::string& line) const { return ReadFile(trace_).find(line) != std::string::npos; }
  std::function<bool()> TracedFn(const std::string& line) const {
    return [this, line] { return Traced(line); };
  }

  VirtualScannerProcess server_;
  HANDLE center_ = nullptr;
  std::string trace_, ini_;
};

TEST_F(ControlCenterProcess, AKeyPressedOnTheScannerReachesTheDispatcher) {
  ASSERT_TRUE(WaitFor(TracedFn("tray 175\n"), kStartDeadlineMs)) << ReadFile(trace_);
  ASSERT_TRUE(WaitFor(TracedFn("polling...\n"), kStartDeadlineMs)) << ReadFile(trace_);
  EXPECT_TRUE(WaitFor(TracedFn("state 3\n"), kStartDeadlineMs)) << ReadFile(trace_);

  const HANDLE second = StartCenter();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WaitForSingleObject(second, 30000), WAIT_OBJECT_0) << "a second start ends at once";
  CloseHandle(second);
  EXPECT_EQ(WaitForSingleObject(center_, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first keeps running";

  ASSERT_EQ(VirtualScannerProcess::Control("press-key 4"), "ok");
  ASSERT_TRUE(WaitFor(TracedFn("Execute 4 NboFax\n"), kKeyDeadlineMs)) << ReadFile(trace_);
  ASSERT_EQ(VirtualScannerProcess::Control("release-key 4"), "ok");
  // The fax job warns when there is no printer to fax through, or scans a
  // page and asks for the next one: either way it ends when answered.
  ASSERT_TRUE(WaitFor(
      [&] {
        CancelOtherDialogs(center_);
        return Traced("warning: ") || Traced("print job ended\n");
      },
      kKeyDeadlineMs))
      << ReadFile(trace_);

  char title[64] = "";
  GetPrivateProfileStringA("ScanPort", "ControlCenter", "", title, sizeof title, (BinFolder() + "scanui.ini").c_str());
  ASSERT_NE(title[0], '\0') << "the title is written to scanui.ini";
  const HWND center = MainDialog(center_);
  ASSERT_NE(center, nullptr);
  char shown[64] = "";
  GetWindowTextA(center, shown, sizeof shown);
  EXPECT_STREQ(shown, title);
  PostMessageA(center, WM_CLOSE, 0, 0);
  // A warning still on the screen is answered first.
  ASSERT_TRUE(WaitFor(
      [&] {
        CancelOtherDialogs(center_);
        return WaitForSingleObject(center_, 0) == WAIT_OBJECT_0;
      },
      30000))
      << "the program ends on close";
  DWORD code = 1;
  GetExitCodeProcess(center_, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(GetPrivateProfileIntA("ControlCenter", "EnablePolling", -1, ini_.c_str()), 1);
  EXPECT_EQ(GetPrivateProfileIntA("ControlCenter", "InvokeApp", -1, ini_.c_str()), 1);
  EXPECT_EQ(GetPrivateProfileIntA("KeyAttrib0", "CurAct", -1, ini_.c_str()), -1) << "key configuration unchanged";
}

}  // namespace
