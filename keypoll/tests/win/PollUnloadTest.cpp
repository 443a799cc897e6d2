// ZqPoll.dll loaded, polling and freed again by its host: the poll timer ends
// with the library, so no tick can call into the freed code. No scanner is
// needed: the timer runs without one.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Whether a WM_TIMER came within the time; it is dispatched when dispatch.
bool TimerMessageWithin(DWORD ms, bool dispatch) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      if (dispatch) DispatchMessageA(&msg);
      return true;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_TIMER);
  }
  return false;
}

TEST(PollLibraryUnload, TheTimerEndsWithTheLibrary) {
  const HMODULE library = LoadLibraryA("ZqPoll.dll");
  ASSERT_NE(library, nullptr);
  const auto pollInit = reinterpret_cast<int (*)(int, int, int)>(GetProcAddress(library, "PollInit"));
  const auto setInterval = reinterpret_cast<int (*)(int)>(GetProcAddress(library, "SetInterval"));
  const auto enablePoll = reinterpret_cast<int (*)(BOOL)>(GetProcAddress(library, "EnablePoll"));
  ASSERT_TRUE(pollInit && setInterval && enablePoll);
  pollInit(0, 0, 0);
  setInterval(100);
  enablePoll(TRUE);
  ASSERT_TRUE(TimerMessageWithin(5000, true)) << "the library polls on this thread's timer";

  ASSERT_TRUE(FreeLibrary(library));
  ASSERT_EQ(GetModuleHandleA("ZqPoll.dll"), nullptr) << "unloaded";
  EXPECT_FALSE(TimerMessageWithin(1000, false)) << "a tick for the freed library";
}

}  // namespace
