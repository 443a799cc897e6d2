/*
 * Tests WindowMessenger against a message-only window whose procedure records each registered
 * message it gets. The tests cover posting under the names given to Register, keeping a number
 * already registered, and not posting a message that has no number. They also check that PumpWait
 * serves the thread's timers for the whole second, and that it still ends on time when timer
 * messages keep coming.
 */
#include "WindowMessenger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Received {
  UINT message;
  WPARAM wParam;
};

std::vector<Received> received;
int ticks = 0;

void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Registered message numbers run from 0xC000 up, so only the messenger's posts are recorded, not
  // the window's own traffic.
  if (message >= 0xC000) received.push_back({message, wParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

class Messenger : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Record;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZqPollMessengerTest";
    RegisterClassA(&windowClass);
    // HWND_MESSAGE makes a message-only window: it takes posted messages but is never shown.
    window_ = CreateWindowA("ZqPollMessengerTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    received.clear();
  }
  void TearDown() override { DestroyWindow(window_); }
  // Takes only what is queued now, without waiting for more.
  static void Dispatch() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  HWND window_ = nullptr;
};

TEST_F(Messenger, PostsTheRegisteredMessagesToTheTarget) {
  WindowMessenger messenger;
  messenger.Register("zqpoll test down", "zqpoll test up", "zqpoll test status");
  messenger.SetTarget(window_);
  messenger.Post(PollMessage::KeyDown, 4, 0);
  messenger.Post(PollMessage::Status, 3, 0);
  Dispatch();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].message, RegisterWindowMessageA("zqpoll test down"));
  EXPECT_EQ(received[0].wParam, 4u);
  EXPECT_EQ(received[1].message, RegisterWindowMessageA("zqpoll test status"));
}

TEST_F(Messenger, AMessageKeepsItsNumberAndOneWithoutNumberIsNotPosted) {
  WindowMessenger messenger;
  messenger.SetTarget(window_);
  messenger.Post(PollMessage::KeyDown, 6, 0);
  Dispatch();
  EXPECT_TRUE(received.empty()) << "nothing registered";
  EXPECT_EQ(messenger.Number(PollMessage::KeyDown), 0u);

  // Null names leave the key messages unset; the later Register must not replace the status number
  // already held, even under another name.
  messenger.Register(nullptr, nullptr, "zqpoll test status");
  const UINT status = messenger.Number(PollMessage::Status);
  EXPECT_NE(status, 0u);
  messenger.Register("zqpoll test down", "zqpoll test up", "zqpoll test other");
  EXPECT_EQ(messenger.Number(PollMessage::Status), status);
  EXPECT_NE(messenger.Number(PollMessage::KeyDown), 0u);
}

// A 50 ms timer over a one-second wait would tick about 20 times; asking for 3 ticks and 950 ms
// leaves room for timer slack.
TEST(MessengerWait, PumpsTheThreadsMessagesForTheWholeWait) {
  WindowMessenger messenger;
  ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CountTick);
  const ULONGLONG start = GetTickCount64();
  messenger.PumpWait(1);
  KillTimer(nullptr, timer);
  EXPECT_GE(GetTickCount64() - start, 950u);
  EXPECT_GE(ticks, 3) << "the timer was served meanwhile";
}

// A timer whose handler outlasts its interval, as on a busy machine: the
// queue never runs empty until the flood ends.
ULONGLONG floodEnd = 0;
// Each tick sleeps 20 ms against a 10 ms interval, so a tick is already due when the last one
// ends; the timer kills itself after floodEnd.
void CALLBACK SlowTick(HWND, UINT, UINT_PTR id, DWORD) {
  Sleep(20);
  if (GetTickCount64() >= floodEnd) KillTimer(nullptr, id);
}

// The flood lasts 8 s, so a wait ending under 4 s shows PumpWait reads the clock between messages
// rather than waiting for an empty queue.
TEST(MessengerWait, EndsOnTimeWhileMessagesKeepComing) {
  WindowMessenger messenger;
  floodEnd = GetTickCount64() + 8000;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, SlowTick);
  const ULONGLONG start = GetTickCount64();
  messenger.PumpWait(1);
  EXPECT_LT(GetTickCount64() - start, 4000u) << "the flood, not the second, ended the wait";
  KillTimer(nullptr, timer);
}

}  // namespace
