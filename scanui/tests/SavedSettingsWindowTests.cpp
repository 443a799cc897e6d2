/*
 * Drives the save dialog and the setting manager through their windows, and checks a round trip of
 * saved settings through an INI file. SavedFixture wires a SavedSettingsContext to a setting list
 * and three current areas. Its callbacks record what would be asked, told or loaded. One test
 * drops the injected question so the dialog shows its own box. A thread timer then answers that
 * box from inside its modal loop.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "CSaveSettingDlg.h"
#include "CSettingManagerDlg.h"
#include "IniAreaProfile.h"
#include "ThreadDialog.h"
#include "UiTestKit.h"
#include "ZqStr32.h"
#include <commctrl.h>

namespace {

// A 3 by 4 area at the given resolution, with Shading, Reserved1 and DibOrder set to 1.
ScanRequest Area(int16_t resolution) {
  ScanRequest request{};
  request.Param.Resolution = resolution;
  request.Param.Right = 3.0f;
  request.Param.Bottom = 4.0f;
  request.Shading = request.Reserved1 = request.DibOrder = 1;
  return request;
}

struct SavedFixture {
  SavedFixture() {
    context.list = &list;
    context.currentAreas = {Area(300), Area(600), Area(150)};
    // Always answers yes, as ++questions is positive, and counts the questions asked.
    context.ask = [this](HWND, const std::string&) { return ++questions > 0; };
    context.tell = [this](HWND, const std::string& text) { told.push_back(text); };
    context.loadAreas = [this](const std::vector<ScanRequest>& areas) { loaded = areas; };
  }
  SavedSettingList list;
  SavedSettingsContext context;
  int questions = 0;
  std::vector<std::string> told;
  std::vector<ScanRequest> loaded;
};

TEST(SaveSettingWindow, RefusesAndSavesNames) {
  EnvironmentScope environment(true);
  SavedFixture fixture;
  CSaveSettingDlg dialog(fixture.context);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  // A name with a semicolon is refused with string 2110, and nothing is saved.
  SetDlgItemTextA(dialog.Handle(), CSaveSettingDlg::kNameEdit, "a;b");
  SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  ASSERT_EQ(fixture.told.size(), 1u);
  EXPECT_EQ(fixture.told[0], STR_LoadString(2110));
  // Leading spaces are dropped and trailing ones kept, giving "Office ".
  SetDlgItemTextA(dialog.Handle(), CSaveSettingDlg::kNameEdit, "  Office ");
  SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  ASSERT_EQ(fixture.list.Count(), 1);
  EXPECT_EQ(fixture.list.Settings()[0].name, "Office ");
  EXPECT_EQ(fixture.list.Settings()[0].requests.size(), 3u);
  EXPECT_FALSE(IsWindow(dialog.Handle())) << "closed with OK";
}

// The replace question of the shipped dialog (no injected question) is modal
// to the save dialog: a second OK cannot reach the save while it is open.
HWND g_saveDialog = nullptr;
bool g_questionOwned = false, g_saveDisabled = false;
void CALLBACK AnswerReplaceQuestion(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND box = FindThreadDialog(GetCurrentThreadId(), IDYES);
  // Waits until a dialog other than the save dialog with a Yes button exists on this thread.
  if (!box || box == g_saveDialog) return;
  KillTimer(nullptr, id);
  // Records ownership and disabled state while the box is still open, as both change when it
  // closes.
  g_questionOwned = GetWindow(box, GW_OWNER) == g_saveDialog;
  g_saveDisabled = !IsWindowEnabled(g_saveDialog);
  // Posted so the answer goes through the box's own loop once the callback has returned.
  PostMessageA(box, WM_COMMAND, IDYES, 0);
}

TEST(SaveSettingWindow, TheReplaceQuestionIsModalToTheDialog) {
  EnvironmentScope environment(true);
  SavedFixture fixture;
  fixture.context.ask = nullptr;
  // An existing "Office" with one area for the lower-case name to collide with.
  fixture.list.Save("Office", {Area(75)}, [] { return true; });
  CSaveSettingDlg dialog(fixture.context);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  g_saveDialog = dialog.Handle();
  g_questionOwned = g_saveDisabled = false;
  SetDlgItemTextA(dialog.Handle(), CSaveSettingDlg::kNameEdit, "office");
  // A thread timer, because the SendMessage of OK below stays inside the box's modal loop, and
  // that loop dispatches the timer.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerReplaceQuestion);
  SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(g_questionOwned);
  EXPECT_TRUE(g_saveDisabled) << "the dialog takes no second OK meanwhile";
  ASSERT_EQ(fixture.list.Count(), 1);
  // Count stays 1 and the areas grow from 1 to the 3 current ones, so the name matched without
  // regard to case.
  EXPECT_EQ(fixture.list.Settings()[0].requests.size(), 3u) << "Yes replaced the areas";
  EXPECT_FALSE(IsWindow(dialog.Handle()));
}

TEST(SettingManagerWindow, PagesDeleteAndLoad) {
  EnvironmentScope environment(true);
  SavedFixture fixture;
  fixture.list.Save("two", {Area(75), Area(100)}, [] { return true; });
  CSettingManagerDlg dialog(fixture.context);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  const HWND tabs = GetDlgItem(dialog.Handle(), CSettingManagerDlg::kTabs);
  // The current setting is shown first, with one tab per current area.
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3) << "a tab per current area";
  char caption[64] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption;
  item.cchTextMax = sizeof caption;
  SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item));
  // Tabs are numbered from 1, so index 2 reads " 3".
  EXPECT_EQ(std::string(caption), std::string(STR_LoadString(2150)) + " 3");
  char line[128] = {};
  GetDlgItemTextA(dialog.Pages()[0], 1029, line, sizeof line);
  // Control 1029 on the first page shows string 2015 with 300, the first current area's
  // resolution.
  EXPECT_EQ(std::string(line), std::string(STR_LoadString(2015)) + " : 300");
  // With the current setting selected, Delete only tells why and removes nothing.
  SendMessageA(dialog.Handle(), WM_COMMAND, CSettingManagerDlg::kDelete, 0);
  ASSERT_EQ(fixture.told.size(), 1u) << "the current setting stays";
  EXPECT_EQ(fixture.list.Count(), 1);
  const HWND names = GetDlgItem(dialog.Handle(), CSettingManagerDlg::kNameList);
  // Row 1 is the saved "two"; the selection change is sent as the list box would send it.
  SendMessageA(names, LB_SETCURSEL, 1, 0);
  SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(CSettingManagerDlg::kNameList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(names));
  EXPECT_EQ(dialog.Pages().size(), 2u);
  SendMessageA(dialog.Handle(), WM_COMMAND, CSettingManagerDlg::kLoad, 0);
  ASSERT_EQ(fixture.loaded.size(), 2u);
  // Load hands over the saved areas in order, the second at 100 dpi.
  EXPECT_EQ(+fixture.loaded[1].Param.Resolution, 100);
}

TEST(SavedSettingsProfile, RoundTripThroughScanuiIni) {
  const std::string path = TempPath("saved_settings_test.ini");
  // Starts from no file so only this test's sections are read back.
  DeleteFileA(path.c_str());
  SavedSettingList list;
  for (int k = 0; k < 4; ++k) {
    std::vector<ScanRequest> areas;
    // Setting k holds 30k + 1 areas (1, 31, 61 and 91) at resolutions counting up from 50.
    for (int n = 0; n < 30 * k + 1; ++n) areas.push_back(Area(static_cast<int16_t>(50 + n)));
    list.Save("setting " + std::to_string(k), areas, [] { return true; });
  }
  const IniProfile ini(path);
  IniAreaProfile profile(ini);
  list.Write(profile);
  SavedSettingList read;
  read.Load(profile, ScanAreaLimits{});
  ASSERT_EQ(read.Count(), 4);
  for (int k = 0; k < 4; ++k) {
    const auto& written = list.Settings()[k].requests;
    const auto& loaded = read.Settings()[k].requests;
    ASSERT_EQ(loaded.size(), written.size()) << k;
    // The last area of each setting is compared through its formatted text and its resolution.
    EXPECT_EQ(ScanRectCodec::FormatScanPost(loaded.back()), ScanRectCodec::FormatScanPost(written.back()));
    EXPECT_EQ(+loaded.back().Param.Resolution, +written.back().Param.Resolution) << k;
  }
  DeleteFileA(path.c_str());
}

}  // namespace
