/*
 * Tests Window and Dialog message routing, self-deletion, the paint filter of PumpUntil and its
 * early ends, and window classes that go with the library that registered them. ProbeWindow
 * records which handlers ran, writing 0 in place of a message whose parameters differ from those
 * expected.
 */
#include "Dialog.h"
#include "HeldImageRange.h"
#include "MessagePump.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr char kClass[] = "ZqPlatformTestWindow";

// Records what reached its member functions; reports its deletion.
class ProbeWindow : public Window {
 public:
  explicit ProbeWindow(bool* deleted = nullptr) : deleted_(deleted) {}
  ~ProbeWindow() override {
    if (deleted_) *deleted_ = true;
  }
  HWND Make(DWORD style) {
    // This is called for every window; once the class exists, RegisterWindowClass returns true
    // without registering again.
    Window::RegisterWindowClass(kClass, 0, nullptr);
    return Create(kClass, "probe", style, 0, RECT{10, 10, 110, 90}, nullptr, 0);
  }

  std::vector<UINT> seen;
  int paints = 0;

 protected:
  bool OnPaint() override {
    PAINTSTRUCT paint;
    BeginPaint(Handle(), &paint);
    EndPaint(Handle(), &paint);
    ++paints;
    return true;
  }
  void OnTimer(UINT_PTR id) override {
    seen.push_back(WM_TIMER);
    // Stopping the timer keeps it to one WM_TIMER.
    StopTimer(id);
  }
  bool OnLButtonDown(UINT, POINT point) override {
    // A 0 marks a click at coordinates other than the posted (5, 7).
    seen.push_back(point.x == 5 && point.y == 7 ? WM_LBUTTONDOWN : 0);
    return true;
  }
  bool OnCommand(int id, int, HWND) override {
    seen.push_back(id == 42 ? WM_COMMAND : 0);
    return true;
  }

 private:
  bool* deleted_;
};

TEST(Window, MessagesReachMemberFunctions) {
  ProbeWindow window;
  ASSERT_TRUE(window.Make(WS_OVERLAPPEDWINDOW));
  window.StartTimer(7, 1);
  PostMessageA(window.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 7));
  PostMessageA(window.Handle(), WM_COMMAND, 42, 0);
  // Pumps and sleeps for up to 200 rounds, until all three messages have arrived.
  for (int i = 0; i < 200 && window.seen.size() < 3; ++i) {
    PumpPending();
    Sleep(1);
  }
  // The timer comes last although it was started first, because the queue hands out posted
  // messages before WM_TIMER.
  EXPECT_EQ(window.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_COMMAND, WM_TIMER}));
  window.Destroy();
  // DestroyWindow runs WM_NCDESTROY before it returns, so Detach has already cleared the handle.
  EXPECT_EQ(window.Handle(), nullptr);
}

TEST(Window, SelfDeletingWindowDeletesItselfWhenDestroyed) {
  bool deleted = false;
  auto* window = new ProbeWindow(&deleted);
  window->SetSelfDeleting(true);
  const HWND hwnd = window->Make(WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(hwnd);
  DestroyWindow(hwnd);
  // The delete is queued while WM_NCDESTROY is handled and runs when that handler's scope closes,
  // before DestroyWindow returns.
  EXPECT_TRUE(deleted);
}

class PostingDialog : public Dialog {
 public:
  PostingDialog() : Dialog(GetModuleHandleA(nullptr), 100) {}
  bool initialised = false;

 protected:
  bool OnInit() override {
    initialised = true;
    // The posted IDOK is handled once the dialog's loop runs, and the test expects it to end the
    // dialog with that result.
    PostMessageA(Handle(), WM_COMMAND, IDOK, 0);
    return true;
  }
};

TEST(Dialog, ModalDialogEndsWithTheCommand) {
  PostingDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
  EXPECT_TRUE(dialog.initialised);
  EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, ModelessDialogClosesByDestroying) {
  PostingDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  for (int i = 0; i < 100 && dialog.Handle(); ++i) PumpPending();
  EXPECT_EQ(dialog.Handle(), nullptr);
  EXPECT_EQ(Dialog(GetModuleHandleA(nullptr), 999).DoModal(nullptr), -1) << "a missing template";
}

// Takes the messages left in the queue, without dispatching them.
std::vector<UINT> Drain() {
  std::vector<UINT> left;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_PAINT and WM_TIMER are left out of the list because the system can produce them at any
    // time; WM_QUIT is only taken, not dispatched.
    if (message.message != WM_PAINT && message.message != WM_TIMER) left.push_back(message.message);
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
  return left;
}

TEST(MessagePump, PaintFilterLeavesOtherMessagesQueued) {
  ProbeWindow window;
  ASSERT_TRUE(window.Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  // Clears the first paint and anything left over, then zeroes the count so that only the paint
  // asked for below counts.
  Drain();
  window.paints = 0;
  PostMessageA(window.Handle(), WM_COMMAND, 42, 0);
  PostMessageA(window.Handle(), WM_USER + 5, 0, 0);
  PostQuitMessage(3);
  window.Invalidate();
  // The command, the user message and WM_QUIT were all queued before the invalidation; with the
  // WM_PAINT filter only the paint may be handled.
  EXPECT_TRUE(PumpUntil(window.Handle(), WM_PAINT, [&] { return window.paints > 0; }, 5000));
  EXPECT_TRUE(window.seen.empty()) << "the posted command was not dispatched";
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_COMMAND, WM_USER + 5, WM_QUIT}));
  window.Destroy();
}

TEST(MessagePump, EndsWhenTheWindowCannotPaint) {
  // Uses a hidden window and a minimised one; neither can paint, so both filters must end well
  // within 2000 ms despite the 10000 ms timeout.
  for (DWORD style : {DWORD{WS_OVERLAPPEDWINDOW}, DWORD{WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE}}) {
    ProbeWindow window;
    ASSERT_TRUE(window.Make(style));
    window.Invalidate();
    const DWORD start = GetTickCount();
    EXPECT_FALSE(PumpUntil(window.Handle(), WM_PAINT, [] { return false; }, 10000)) << style;
    EXPECT_FALSE(PumpUntil(window.Handle(), 0, [] { return false; }, 10000)) << style;
    EXPECT_LT(GetTickCount() - start, 2000u) << style;
    window.Destroy();
  }
  // A null window also ends the wait at once.
  EXPECT_FALSE(PumpUntil(nullptr, 0, [] { return false; }, 10000));
  Drain();
}

// A library's classes are its own: registered under its instance and removed
// when it is freed, so that a library loaded again elsewhere in the process
// makes its windows with a procedure of the code now loaded.
TEST(WindowClass, GoesWithTheLibraryThatRegisteredIt) {
  using AskFn = LRESULT(__cdecl*)();
  // Each round loads the library, has it make and ask a window, and checks the class exists only
  // under the library's instance. It then frees the library, checks the class went with it, and
  // reserves the freed range.
  constexpr char kLibrary[] = "ZqPlatformClassLibrary.dll", kClass[] = "ZqPlatformLibraryWindow";
  std::vector<std::unique_ptr<HeldImageRange>> held;
  std::vector<HMODULE> bases;
  for (int round = 0; round < 3; ++round) {
    const HMODULE library = LoadLibraryA(kLibrary);
    ASSERT_TRUE(library) << "round " << round;
    for (HMODULE earlier : bases) EXPECT_NE(earlier, library) << "round " << round << " loaded where an earlier was";
    bases.push_back(library);
    const auto ask = reinterpret_cast<AskFn>(reinterpret_cast<void*>(GetProcAddress(library, "AskLibraryWindow")));
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask(), 42) << "round " << round;
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(library, kClass, &info)) << "registered under the library's instance";
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kClass, &info)) << "registered under the program's";
    held.push_back(std::make_unique<HeldImageRange>(library));
    ASSERT_TRUE(FreeLibrary(library));
    ASSERT_EQ(GetModuleHandleA(kLibrary), nullptr) << "round " << round;
    EXPECT_FALSE(GetClassInfoA(library, kClass, &info)) << "round " << round << ": the class outlived the library";
    // Reserving the range after the free makes the next round load at a different base, which the
    // check on bases confirms.
    ASSERT_TRUE(held.back()->Hold()) << "round " << round;
  }
}

}  // namespace
