/*
 * Creates the message, about and splash windows for real and checks them through their handles:
 * window and button geometry against the computed layout, painted pixels, the window title, about
 * rows that depend on the scanner query, and the splash window's size. Each test runs under an
 * EnvironmentScope and closes or destroys its window before the scope puts the previous
 * environment back.
 */
#include <gtest/gtest.h>

#include "CAboutDlg.h"
#include "CMessageDlg.h"
#include "CSplashDlg.h"
#include "UiTestKit.h"

namespace {

TEST(MessageDialog, SizedAroundTextAndCaption) {
  // false asks for the skinned look rather than the standard one; the scope restores the earlier
  // environment when the test returns.
  EnvironmentScope environment(false);
  CMessageDlg dialog("There is not enough memory for the scan.", nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ShowWindow(dialog.Handle(), SW_SHOWNOACTIVATE);
  RECT window{};
  GetWindowRect(dialog.Handle(), &window);
  EXPECT_EQ(window.right - window.left, dialog.Layout().window.Width());
  const HWND ok = GetDlgItem(dialog.Handle(), IDOK);
  ASSERT_TRUE(ok);
  RECT button{};
  GetWindowRect(ok, &button);
  // The OK button's right edge sits 15 pixels inside the window's right edge, the same margin as
  // okButton in the layout test (412 - 15).
  EXPECT_EQ(window.right - button.right, 15);
  EXPECT_TRUE(GetWindowLongA(dialog.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  const UiPoint text = dialog.Layout().text;
  // More than 30 white pixels in a 100 × 16 box at the text origin show the text was drawn; the 15
  // × 15 top-left corner must have none.
  EXPECT_GT(CountColour(dialog.Handle(), RECT{text.x, text.y, text.x + 100, text.y + 16}, RGB(255, 255, 255)), 30)
      << "white text";
  EXPECT_EQ(CountColour(dialog.Handle(), RECT{0, 0, 15, 15}, RGB(255, 255, 255)), 0);
  char title[64] = {};
  GetWindowTextA(dialog.Handle(), title, sizeof title);
  EXPECT_STREQ(title, "There is not enough memory for the scan.") << "the painted text, readable";
  dialog.Close(IDOK);
}

TEST(MessageDialog, WorksWithoutItsPicture) {
  EnvironmentScope environment(false);
  CMessageDlg dialog("text", nullptr, 9999);  // no such picture
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  ShowWindow(dialog.Handle(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(GetDlgItem(dialog.Handle(), IDOK));
  EXPECT_EQ(Probe(dialog.Handle(), 5, 5), RGB(0, 36, 85)) << "the plain background";
  dialog.Close(IDOK);
}

TEST(AboutBox, RowsOnlyWithThePortLock) {
  EnvironmentScope environment(true);
  {
    CAboutDlg about;
    ASSERT_TRUE(about.CreateModeless(nullptr));
    EXPECT_TRUE(about.Rows().connectionLabel.empty() && about.Rows().modelValue.empty());
    about.Close(IDOK);
  }
  // Before this the scanner query is unset, so both rows stayed empty; once it reports a model,
  // the model row appears and the connection value shows as asterisks.
  ScanUiEnvironment().queryScanner = [](ScannerFacts& facts) {
    facts.model = "Z93";
    return true;
  };
  CAboutDlg about;
  ASSERT_TRUE(about.CreateModeless(nullptr));
  EXPECT_EQ(about.Rows().modelValue, "Z93");
  EXPECT_EQ(about.Rows().connectionValue, "*****");
  EXPECT_FALSE(about.Rows().connectionLabel.empty());
  about.Close(IDOK);
}

TEST(SplashWindow, TakesThePicturesSizeAndDeletesItself) {
  EnvironmentScope environment(false);
  // The test never deletes splash; only its window is destroyed, at the end.
  auto* splash = new CSplashDlg("", nullptr);
  const HWND hwnd = splash->Show();
  ASSERT_TRUE(hwnd);
  ASSERT_TRUE(splash->HasPicture());
  RECT window{};
  GetWindowRect(hwnd, &window);
  // An empty name still gives a picture, and the window takes its 311 × 199 size.
  EXPECT_EQ(window.right - window.left, 311);
  EXPECT_EQ(window.bottom - window.top, 199);
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
