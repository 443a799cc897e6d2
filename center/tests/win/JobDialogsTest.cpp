// The jobs' dialogs in this process: the next-page dialog's three answers and
// texts, the waiting dialog's text, and the jobs' user interface over them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNextPageDlg.h"
#include "CScanningDlg.h"
#include "CenterResources.h"
#include "JobWindows.h"
#include "MessagePump.h"
#include "NimboStr.h"
#include "ThreadDialog.h"
#include "WindowTestKit.h"

namespace {

// These globals are shared with the timer procedure, which carries no user data.
int g_click = 0;
std::vector<std::string> g_texts;
UINT_PTR g_timer = 0;

std::string ItemText(HWND dialog, int id) {
  char text[128] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// From the modal loop: reads the dialog's texts and clicks button g_click.
void CALLBACK ClickNextPage(HWND, UINT, UINT_PTR, DWORD) {
  const HWND dialog = FindThreadDialog(GetCurrentThreadId(), IDC_ANOTHER_PAGE);
  if (!dialog) return;
  // The timer is killed before the click so it cannot fire again into the next dialog of the loop.
  KillTimer(nullptr, g_timer);
  // The three button texts and the default button's id are recorded for comparison.
  g_texts = {ItemText(dialog, IDC_ANOTHER_PAGE), ItemText(dialog, IDC_PROCESS_PAGES), ItemText(dialog, IDCANCEL),
             std::to_string(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)))};
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(g_click, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, g_click)));
}

class JobDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }
  // The timer is armed before DoModal because DoModal blocks until the timer's click ends it.
  void Click(int id) {
    g_click = id;
    g_texts.clear();
    g_timer = SetTimer(nullptr, 0, 20, ClickNextPage);
  }
  HWND owner_ = nullptr;
};

TEST_F(JobDialogs, NextPageAnswersWithTheButtonsOwnIds) {
  // The expected texts are strings 79 to 81, with the "another page" button as the default.
  const std::vector<std::string> texts{NBOSTR_LoadString(79), NBOSTR_LoadString(80), NBOSTR_LoadString(81),
                                       std::to_string(IDC_ANOTHER_PAGE)};
  for (int id : {IDC_ANOTHER_PAGE, IDC_PROCESS_PAGES, IDCANCEL}) {
    Click(id);
    CNextPageDlg dialog(GetModuleHandleA(nullptr));
    // DoModal returns the id of the clicked button.
    EXPECT_EQ(dialog.DoModal(owner_), id);
    EXPECT_EQ(g_texts, texts);
  }
}

TEST_F(JobDialogs, JobWindowsRunTheNextPageDialogAndPassWarningsOn) {
  std::vector<std::string> warnings;
  JobWindows ui(GetModuleHandleA(nullptr), owner_, "Title", [&](const std::string& w) { warnings.push_back(w); });
  for (int id : {IDC_ANOTHER_PAGE, IDC_PROCESS_PAGES, IDCANCEL}) {
    Click(id);
    EXPECT_EQ(ui.RunNextPage(), id);
  }
  // The warning goes to the callback that was given to JobWindows, not to a message box.
  ui.Warn(ui.Text(35));
  EXPECT_EQ(warnings, std::vector<std::string>{"Scanner nicht gefunden"});
}

TEST_F(JobDialogs, WaitingDialogShowsItsTextAndStaysOnEnterAndEscape) {
  JobWindows ui(GetModuleHandleA(nullptr), owner_, "Title");
  ui.ShowScanning(true);
  // Pending messages are pumped so the modeless waiting dialog has been created and painted before
  // it is searched for.
  PumpPending();
  const HWND waiting = FindThreadDialog(GetCurrentThreadId(), IDC_SCANNING_TEXT);
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(GetWindow(waiting, GW_OWNER), owner_);
  EXPECT_EQ(ItemText(waiting, IDC_SCANNING_TEXT), NBOSTR_LoadString(18));
  // Neither Enter nor Escape may close the waiting dialog; only ShowScanning(false) destroys it.
  for (WPARAM key : {IDOK, IDCANCEL}) SendMessageA(waiting, WM_COMMAND, MAKEWPARAM(key, BN_CLICKED), 0);
  PumpPending();
  EXPECT_TRUE(IsWindow(waiting));
  ui.ShowScanning(false);
  EXPECT_FALSE(IsWindow(waiting));
}

}  // namespace
