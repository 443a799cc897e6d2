// Key polling through ZqPoll.dll, the driver and the port library against the
// virtual scanner: a window of this program receives the three registered
// messages; keys are pressed on the scanner; a copy of this program holds the
// scanner port lock (ZQ_POLL_ROLE names what a copy does).
#include "ScanPortLock.h"
#include "VirtualScannerProcess.h"
#include "ZqPoll.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// These names are registered with RegisterWindowMessageA here and passed to PollInitKey; the same
// string gives the same message id in every process, so the library's posts match downMessage,
// upMessage and statusMessage.
const char kDownName[] = "virtual key down";
const char kUpName[] = "virtual key up";
const char kStatusName[] = "Polling Status";
// The copy started by StartLockHolder finds its role in this environment variable and the two
// named events by these names.
const char kRoleVariable[] = "ZQ_POLL_ROLE";
const char kHeldEvent[] = "ZqPollTestLockHeld";
const char kReleaseEvent[] = "ZqPollTestReleaseLock";

// The virtual motor and the calibration run in wall-clock time: deadlines
// are generous, the loops end as soon as the awaited message is there.
constexpr DWORD kStartDeadlineMs = 180000;
// Deadline for a key change or a status once polling runs.
constexpr DWORD kKeyDeadlineMs = 60000;

// One received message: which of the three it was and its parameters.
struct Message {
  enum Kind { Down, Up, Status } kind;
  int wParam;
  LPARAM lParam;
};

// Filled on this thread by ReceiverProc and never cleared, so it spans the whole suite; each test
// counts from indexes it takes as it goes.
std::vector<Message> received;
UINT downMessage, upMessage, statusMessage;

// Logs only the three registered messages and passes every message on to DefWindowProcA.
LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int w = int(wParam);
  if (message == downMessage) received.push_back({Message::Down, w, lParam});
  else if (message == upMessage) received.push_back({Message::Up, w, lParam});
  else if (message == statusMessage) received.push_back({Message::Status, w, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

// Dispatches this thread's messages (the poll timer's included) until done
// says so or the deadline passes; whether done said so. Asked after every
// message: on a busy machine a tick can outlast the interval, and the queue
// then never runs empty.
bool PumpUntil(const std::function<bool()>& done, DWORD deadlineMs) {
  // GetTickCount64 does not wrap in practice, so the end time can be compared directly.
  const ULONGLONG end = GetTickCount64() + deadlineMs;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
    } else {
      // With no handles this waits for any new input to the queue or for the remaining time, so
      // the loop does not spin.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
    }
  }
  return true;
}

void PumpFor(DWORD ms) {
  // Never done: pumps for the full time, handling the timer's ticks and recording what they post.
  PumpUntil([] { return false; }, ms);
}

// Counts matching messages with index in [first, min(last, received.size())); last defaults to the
// end.
size_t CountFrom(size_t first, Message::Kind kind, int wParam, size_t last = SIZE_MAX) {
  size_t n = 0;
  for (size_t i = first; i < std::min(last, received.size()); ++i)
    n += received[i].kind == kind && received[i].wParam == wParam;
  return n;
}

// The index of the first such message from first on; the end when none.
size_t FirstFrom(size_t first, Message::Kind kind, int wParam) {
  for (size_t i = first; i < received.size(); ++i)
    if (received[i].kind == kind && received[i].wParam == wParam) return i;
  return received.size();
}

// Captures first by value, so the predicate keeps looking only past that index while messages keep
// arriving.
std::function<bool()> Arrived(size_t first, Message::Kind kind, int wParam) {
  return [=] { return CountFrom(first, kind, wParam) > 0; };
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string BinFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  // Keeps the path up to and including the last slash or backslash, the executable's folder with a
  // trailing separator; with neither, npos + 1 is 0 and the result is empty.
  return dir.erase(dir.find_last_of("\\/") + 1);
}

// The driver's INI files as they were, written back afterwards.
class SavedFiles {
 public:
  // Reads each file from the executable's folder at construction and writes its text back,
  // truncating, when destroyed.
  explicit SavedFiles(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) texts_.push_back(ReadFile(BinFolder() + name));
  }
  ~SavedFiles() {
    for (size_t i = 0; i < names_.size(); ++i)
      std::ofstream(BinFolder() + names_[i], std::ios::binary | std::ios::trunc) << texts_[i];
  }

 private:
  std::vector<std::string> names_, texts_;
};

HANDLE StartLockHolder() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Reruns this executable with a filter that selects only PortLockHolder.Run.
  std::string command = std::string("\"") + self + "\" --gtest_filter=PortLockHolder.Run";
  // Set only around CreateProcessA: with a null environment the child inherits this one, and
  // clearing it afterwards keeps this process and later children without the role.
  SetEnvironmentVariableA(kRoleVariable, "hold");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const BOOL started =
      CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  SetEnvironmentVariableA(kRoleVariable, nullptr);
  if (!started) return nullptr;
  // The thread handle is not needed; the caller owns the process handle and must close it.
  CloseHandle(info.hThread);
  return info.hProcess;
}

class KeyPolling : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Heap-allocated so that its destructor, which restores the INI files, runs in
    // TearDownTestSuite.
    saved_ = new SavedFiles({"zqdrv.ini", "ZQScan6000.ini"});
    // Removing the library's own INI means the last test reads an Interval written by this run.
    DeleteFileA((BinFolder() + "ZqPoll.ini").c_str());
    downMessage = RegisterWindowMessageA(kDownName);
    upMessage = RegisterWindowMessageA(kUpName);
    statusMessage = RegisterWindowMessageA(kStatusName);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ReceiverProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZqPollTestReceiver";
    RegisterClassA(&windowClass);
    // HWND_MESSAGE makes a message-only window: it receives posted messages but is never shown.
    window_ = CreateWindowA("ZqPollTestReceiver", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    // An ASSERT here ends set-up early; SetUp then skips each test while the window or the server
    // is missing.
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(server_.Start());
    ASSERT_EQ(PollInitKey(kDownName, kUpName, kStatusName, window_), 1);
    // 100 ms ticks; the last test expects this value back from the INI and from POLL_GetInterval.
    SetInterval(100);
    EnablePoll(TRUE);
  }
  static void TearDownTestSuite() {
    // Stops the ticks before the window they post to is destroyed and before the scanner server
    // stops.
    EnablePoll(FALSE);
    PollEnd();
    DestroyWindow(window_);
    server_.Stop();
    // Writes the saved driver INI files back.
    delete saved_;
  }
  void SetUp() override {
    if (!window_ || !server_.Running()) GTEST_SKIP() << "no scanner";
  }

  static HWND window_;
  static VirtualScannerProcess server_;
  static SavedFiles* saved_;
};

HWND KeyPolling::window_ = nullptr;
VirtualScannerProcess KeyPolling::server_;
SavedFiles* KeyPolling::saved_ = nullptr;

TEST_F(KeyPolling, ReachesPollingAndReportsNoKey) {
  // Down with wParam 6 is the first sign that polling runs and sees no key; start-up includes the
  // warm-up and calibration, hence the long deadline.
  ASSERT_TRUE(PumpUntil(Arrived(0, Message::Down, 6), kStartDeadlineMs)) << "status messages: "
                                                                         << CountFrom(0, Message::Status, 0);
  EXPECT_EQ(IsPollEnable(), 1);
  EXPECT_EQ(POLL_GetNumOfKey(), 6);
  EXPECT_EQ(POLL_GetKeyWidth(), 80);
  EXPECT_GT(CountFrom(0, Message::Status, 7), 0u) << "a warm-up";
  const size_t polled = received.size();
  // From then on status 3 is awaited, and every message from that index, up to and including it,
  // must carry lParam 0 and, unless a status, key 6.
  ASSERT_TRUE(PumpUntil(Arrived(polled, Message::Status, 3), kKeyDeadlineMs));
  for (size_t i = polled; i < received.size(); ++i) {
    EXPECT_EQ(received[i].lParam, 0);
    if (received[i].kind != Message::Status) {
      EXPECT_EQ(received[i].wParam, 6);
    }
  }
}

TEST_F(KeyPolling, APressedKeyArrivesAsKeyDownAndItsReleaseAsNoKey) {
  ASSERT_TRUE(PumpUntil(Arrived(0, Message::Down, 6), kStartDeadlineMs));
  const size_t before = received.size();
  ASSERT_EQ(VirtualScannerProcess::Control("press-key 4"), "ok");
  ASSERT_TRUE(PumpUntil(Arrived(before, Message::Down, 4), kKeyDeadlineMs));
  // At most five status-3 messages may come between the press and the first Down for key 4.
  EXPECT_LE(CountFrom(before, Message::Status, 3, FirstFrom(before, Message::Down, 4)), 5u) << "within a few ticks";
  const size_t pressed = received.size();
  // Key up for 4 is awaited while the key is still pressed; only then is it released, and Down 6
  // shows no key again.
  ASSERT_TRUE(PumpUntil(Arrived(pressed, Message::Up, 4), kKeyDeadlineMs)) << "key up follows key down";
  ASSERT_EQ(VirtualScannerProcess::Control("release-key 4"), "ok");
  const size_t released = received.size();
  ASSERT_TRUE(PumpUntil(Arrived(released, Message::Down, 6), kKeyDeadlineMs));
}

TEST_F(KeyPolling, DisabledPollingAnswers2AndPostsNothing) {
  ASSERT_TRUE(PumpUntil(Arrived(0, Message::Down, 6), kStartDeadlineMs));
  // Disabling answers 2 and stops posting.
  EXPECT_EQ(EnablePoll(FALSE), 2);
  EXPECT_EQ(IsPollEnable(), 0);
  PumpFor(300);  // a tick already queued may still arrive
  const size_t stopped = received.size();
  PumpFor(1000);
  EXPECT_EQ(received.size(), stopped);
  EnablePoll(TRUE);
  // After re-enabling, polling must resume within the key deadline.
  ASSERT_TRUE(PumpUntil(Arrived(stopped, Message::Status, 3), kKeyDeadlineMs));
}

TEST_F(KeyPolling, ALockHeldByAnotherProcessGivesStatus0WithoutTouchingTheScanner) {
  ASSERT_TRUE(PumpUntil(Arrived(0, Message::Down, 6), kStartDeadlineMs));
  // Manual-reset events, created before the copy starts so that its OpenEventA finds them.
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, kHeldEvent);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, kReleaseEvent);
  HANDLE holder = StartLockHolder();
  ASSERT_NE(holder, nullptr);
  // The copy sets held once it owns the scanner port.
  ASSERT_EQ(WaitForSingleObject(held, 30000), WAIT_OBJECT_0);
  PumpFor(300);  // messages of the ticks before the lock went
  const size_t locked = received.size();
  // A key pressed while the lock is held must not show: only status 0 may arrive.
  ASSERT_EQ(VirtualScannerProcess::Control("press-key 1"), "ok");
  ASSERT_TRUE(PumpUntil([&] { return CountFrom(locked, Message::Status, 0) >= 5; }, kKeyDeadlineMs));
  EXPECT_EQ(CountFrom(locked, Message::Status, 0), received.size() - locked) << "only status 0";
  EXPECT_EQ(POLL_IsScannerOn(), 1) << "the lock cannot be had";

  SetEvent(release);
  // Exit code 0 means the copy released its lock; 1 and 2 are its failure exits.
  EXPECT_EQ(WaitForSingleObject(holder, 30000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(holder, &code);
  EXPECT_EQ(code, 0u);
  const size_t free = received.size();
  // With the lock free again, the still-pressed key 1 is reported.
  EXPECT_TRUE(PumpUntil(Arrived(free, Message::Down, 1), kKeyDeadlineMs)) << "the key is still pressed";
  ASSERT_EQ(VirtualScannerProcess::Control("release-key 1"), "ok");
  CloseHandle(holder);
  CloseHandle(held);
  CloseHandle(release);
}

// Last of the suite: the detector's wave tests end with it.
TEST_F(KeyPolling, PollEndKeepsTheIntervalInTheLibrarysIni) {
  // Ends polling here; TearDownTestSuite calls PollEnd again afterwards.
  ASSERT_EQ(PollEnd(), 1);
  const std::string ini = BinFolder() + "ZqPoll.ini";
  // GetPrivateProfileIntA reads the Interval key of the Polling section, 0 when absent.
  EXPECT_EQ(GetPrivateProfileIntA("Polling", "Interval", 0, ini.c_str()), 100u);
  EXPECT_EQ(POLL_GetInterval(), 100);
}

// The copy's side: takes the lock and holds it until released.
TEST(PortLockHolder, Run) {
  char role[16] = {};
  // Skips unless started by StartLockHolder, which sets the role variable.
  if (!GetEnvironmentVariableA(kRoleVariable, role, sizeof role)) GTEST_SKIP() << "run by the polling tests only";
  // Takes the port lock through the port library; the returned token is what releases it.
  HMODULE token = SH_GetScanPort(0);
  HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, kHeldEvent);
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, kReleaseEvent);
  // Exit code 1: the lock or an event could not be had.
  if (!token || !held || !release) ExitProcess(1);
  SetEvent(held);
  // Holds the lock until released, or for at most 60 seconds.
  WaitForSingleObject(release, 60000);
  // ExitProcess ends the copy at once, with 0 when the lock was released and 2 otherwise.
  ExitProcess(SH_ReleaseScanPort(token) ? 0 : 2);
}

}  // namespace
