// ZqCenter.exe against the virtual scanner: it starts and polls, a key
// pressed on the scanner reaches its key-action dispatcher and its fax job
// prints into the PDF printer, a second start only raises the first, and
// closing it, also in the middle of a job's scan, ends it and writes its INI
// file. The program's trace lines come through the file that ZQ_CENTER_TRACE
// names.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CenterProcessKit.h"
#include "VirtualScannerProcess.h"

namespace {

// The virtual motor and the calibration run in wall-clock time: deadlines
// are generous, the waits end as soon as the awaited line is there.
constexpr DWORD kStartDeadlineMs = 180000;
constexpr DWORD kKeyDeadlineMs = 60000;
// A close during a scan waits for that page's scan, which the driver cannot
// break off; at 200 dpi that takes seconds, longer on a busy machine.
constexpr DWORD kCloseDeadlineMs = 120000;
constexpr int kFaxKeyButton = 1004 + 4;
constexpr int kProcessPages = 1011;  // the next-page question's button

// The PDF files that the CUPS PDF printer (scripts/cups-pdf-printer.sh, set
// up by the Wine environment) wrote since the given time.
int PdfsSince(const FILETIME& since) {
  const std::string folder = "Z:\\var\\spool\\cups-pdf\\zq\\";
  WIN32_FIND_DATAA found{};
  const HANDLE find = FindFirstFileA((folder + "*.pdf").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do {
    n += CompareFileTime(&found.ftLastWriteTime, &since) > 0 && (found.nFileSizeLow || found.nFileSizeHigh);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return n;
}

FILETIME Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

class ControlCenterProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    trace_ = BinFolder() + "ZqCenter.trace";
    ini_ = BinFolder() + "ZqCenter.ini";
    DeleteFileA(trace_.c_str());
    DeleteFileA(ini_.c_str());
    WritePrivateProfileStringA("ControlCenter", "NoMoreSppMsg", "1", ini_.c_str());
    WritePrivateProfileStringA("ControlCenter", "FaxDriver", "ZqPdf", ini_.c_str());
    WritePrivateProfileStringA("ControlCenter", "WaitForPrinter", "0", ini_.c_str());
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
  bool Ended() const { return WaitForSingleObject(center_, 0) == WAIT_OBJECT_0; }
  // A normal end: exit code 0 and the settings in the INI file.
  void ExpectEndedAsOnClose() const {
    DWORD code = 1;
    GetExitCodeProcess(center_, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(GetPrivateProfileIntA("ControlCenter", "EnablePolling", -1, ini_.c_str()), 1);
    EXPECT_EQ(GetPrivateProfileIntA("ControlCenter", "InvokeApp", -1, ini_.c_str()), 1);
    EXPECT_EQ(GetPrivateProfileIntA("KeyAttrib0", "CurAct", -1, ini_.c_str()), -1) << "key configuration unchanged";
  }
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

  const FILETIME pressed = Now();
  ASSERT_EQ(VirtualScannerProcess::Control("press-key 4"), "ok");
  ASSERT_TRUE(WaitFor(TracedFn("Execute 4 NboFax\n"), kKeyDeadlineMs)) << ReadFile(trace_);
  ASSERT_EQ(VirtualScannerProcess::Control("release-key 4"), "ok");
  // The fax job scans a page and asks for the next one: process the pages.
  ASSERT_TRUE(WaitFor(
      [&] {
        AnswerOtherDialogs(center_, kProcessPages);
        return Traced("print job ended");
      },
      kKeyDeadlineMs))
      << ReadFile(trace_);
  EXPECT_TRUE(Traced("print job ended, printed\n")) << ReadFile(trace_);
  EXPECT_FALSE(Traced("warning: ")) << ReadFile(trace_);
  EXPECT_TRUE(WaitFor([&] { return PdfsSince(pressed) > 0; }, kKeyDeadlineMs)) << "the fax in the PDF printer";

  char title[64] = "";
  GetPrivateProfileStringA("ScanPort", "ControlCenter", "", title, sizeof title, (BinFolder() + "scanui.ini").c_str());
  ASSERT_NE(title[0], '\0') << "the title is written to scanui.ini";
  const HWND center = MainDialog(center_);
  ASSERT_NE(center, nullptr);
  char shown[64] = "";
  GetWindowTextA(center, shown, sizeof shown);
  EXPECT_STREQ(shown, title);
  PostMessageA(center, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }, 30000)) << "the program ends on close\n" << ReadFile(trace_);
  ExpectEndedAsOnClose();
}

// Closed while the fax key's job scans: the page in the scanner is finished,
// nothing more is asked or printed, and the program ends as on any close.
TEST_F(ControlCenterProcess, ACloseDuringAFaxScanEndsTheProgramAfterThatPage) {
  HWND center = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (center = MainDialog(center_)) != nullptr; }, kStartDeadlineMs));
  PostMessageA(center, WM_COMMAND, MAKEWPARAM(kFaxKeyButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(center, kFaxKeyButton)));
  ASSERT_TRUE(WaitFor(TracedFn("Execute 4 NboFax\n"), kKeyDeadlineMs)) << ReadFile(trace_);
  ASSERT_TRUE(WaitFor([] { return VirtualScannerProcess::Control("state").find(" scanning 1 ") != std::string::npos; },
                      kKeyDeadlineMs))
      << "the fax job scans";
  const ULONGLONG closed = GetTickCount64();
  PostMessageA(center, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }, kCloseDeadlineMs))
      << "no question may hold the close up\n" << ReadFile(trace_);
  std::printf("ended %llu ms after the close\n", GetTickCount64() - closed);
  EXPECT_TRUE(Traced("close requested during a key action\n")) << ReadFile(trace_);
  EXPECT_TRUE(Traced("print job ended, nothing printed\n")) << ReadFile(trace_);
  ExpectEndedAsOnClose();
}

}  // namespace
