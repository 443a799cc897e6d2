// The scanner port lock between real processes: this program starts copies
// of itself that take the lock (ZQ_LOCK_ROLE names what a copy does).
#include "ScanPortLock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char kRoleVariable[] = "ZQ_LOCK_ROLE";
const char kReadyEvent[] = "ZqLockTestReady";
const char kGoEvent[] = "ZqLockTestGo";

// Exit codes of a copy that only tries the lock.
constexpr DWORD kTookLock = 10;
constexpr DWORD kLockBusy = 11;

std::string Role() {
  char value[32] = {};
  return GetEnvironmentVariableA(kRoleVariable, value, sizeof value) ? value : "";
}

// Starts a copy of this program in a role; its process handle.
HANDLE StartCopy(const char* role) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" --gtest_filter=PortLockCopy.Run";
  SetEnvironmentVariableA(kRoleVariable, role);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &info);
  SetEnvironmentVariableA(kRoleVariable, nullptr);
  if (!started) return nullptr;
  CloseHandle(info.hThread);
  return info.hProcess;
}

DWORD WaitExit(HANDLE process) {
  DWORD code = 0;
  WaitForSingleObject(process, 30000);
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

// Whether another process can take the lock at once.
DWORD TryFromAnotherProcess() { return WaitExit(StartCopy("try")); }

class PortLock : public ::testing::Test {
 protected:
  void SetUp() override {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, kReadyEvent);
    go_ = CreateEventA(nullptr, TRUE, FALSE, kGoEvent);
  }
  void TearDown() override {
    CloseHandle(ready_);
    CloseHandle(go_);
  }
  // A copy that takes the lock and holds it until go (or exits without
  // releasing it, as "abandon").
  HANDLE StartHolder(const char* role) {
    ResetEvent(ready_);
    HANDLE process = StartCopy(role);
    EXPECT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(ready_, 30000), WAIT_OBJECT_0);
    return process;
  }
  HANDLE ready_ = nullptr;
  HANDLE go_ = nullptr;
};

// The copies' side.
TEST(PortLockCopy, Run) {
  const std::string role = Role();
  if (role.empty()) GTEST_SKIP() << "run by the lock tests only";
  if (role == "try") {
    HMODULE token = SH_GetScanPort(0);
    if (token) SH_ReleaseScanPort(token);
    ExitProcess(token ? kTookLock : kLockBusy);
  }
  HMODULE token = SH_GetScanPort(0);
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, kReadyEvent);
  HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, kGoEvent);
  if (!token || !ready || !go) ExitProcess(1);
  SetEvent(ready);
  if (role == "abandon") ExitProcess(0);  // ends holding the lock
  WaitForSingleObject(go, 30000);
  ExitProcess(SH_ReleaseScanPort(token) ? 0 : 2);
}

TEST_F(PortLock, HeldElsewhereGivesZeroAtOnce) {
  HANDLE holder = StartHolder("hold");
  const DWORD start = GetTickCount();
  EXPECT_EQ(SH_GetScanPort(0), nullptr);
  EXPECT_LT(GetTickCount() - start, 1000u);  // a try, not a wait
  const DWORD waitStart = GetTickCount();
  EXPECT_EQ(SH_GetScanPort(300), nullptr);
  EXPECT_GE(GetTickCount() - waitStart, 250u);
  SetEvent(go_);
  EXPECT_EQ(WaitExit(holder), 0u);
  ResetEvent(go_);
  HMODULE token = SH_GetScanPort(0);
  EXPECT_NE(token, nullptr);
  EXPECT_TRUE(SH_ReleaseScanPort(token));
}

TEST_F(PortLock, TakenTwiceByOneThreadNeedsTwoReleases) {
  HMODULE first = SH_GetScanPort(0);
  HMODULE second = SH_GetScanPort(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(TryFromAnotherProcess(), kLockBusy);
  EXPECT_TRUE(SH_ReleaseScanPort(first));
  EXPECT_EQ(TryFromAnotherProcess(), kLockBusy);
  EXPECT_TRUE(SH_ReleaseScanPort(second));
  EXPECT_EQ(TryFromAnotherProcess(), kTookLock);
  EXPECT_FALSE(SH_ReleaseScanPort(first));  // nothing left to release
}

TEST_F(PortLock, HolderThatExitsLeavesItToTheNextCaller) {
  HANDLE holder = StartHolder("abandon");
  EXPECT_EQ(WaitExit(holder), 0u);
  HMODULE token = SH_GetScanPort(5000);
  ASSERT_NE(token, nullptr);
  EXPECT_TRUE(SH_ReleaseScanPort(token));
}

TEST_F(PortLock, WrongTokenReleasesNothing) {
  HMODULE token = SH_GetScanPort(0);
  ASSERT_NE(token, nullptr);
  EXPECT_FALSE(SH_ReleaseScanPort(nullptr));
  EXPECT_FALSE(SH_ReleaseScanPort(reinterpret_cast<HMODULE>(reinterpret_cast<uintptr_t>(token) + 1)));
  EXPECT_FALSE(SH_ReleaseScanPort(GetModuleHandleA(nullptr)));
  EXPECT_EQ(TryFromAnotherProcess(), kLockBusy);
  EXPECT_TRUE(SH_ReleaseScanPort(token));
  EXPECT_EQ(TryFromAnotherProcess(), kTookLock);
}

}  // namespace
