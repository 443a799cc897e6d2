// Writes pictures of the control center's settings dialog (each page, both
// layouts) and of its debug dialog (fields, event list, key markers and the
// scan-line view with its key zones) into a folder:
// CenterPageScreens.exe <folder>.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CControlCenterDlg.h"
#include "CSettingsSheet.h"
#include "CenterResources.h"
#include "WindowPicture.h"

namespace {

// The poller returns 3 for on and 2 for off and otherwise does nothing, so the dialog can run
// without a scanner.
struct QuietPoll : PollPort {
  int EnablePoll(bool on) override { return on ? 3 : 2; }
  void PollEnd() override {}
  void Beep(int, int) override {}
};

// A key poller with an optical-key line: six bright key fields, key 2 dark.
struct SampleLines : PollProperties {
  std::vector<uint8_t> reference, scan;
  SampleLines() : reference(600), scan(600) {
    for (int i = 0; i < 600; ++i) {
      // Within each 100 bytes, positions 16 to 84 form a key field.
      const bool field = i % 100 > 15 && i % 100 < 85;
      // Reference bytes are 210 to 216 inside a field and 60 to 64 between fields.
      reference[i] = static_cast<uint8_t>(field ? 210 + i % 7 : 60 + i % 5);
      // Only key 2's field, bytes 200 to 299, turns dark in the scan line; elsewhere the scan is
      // the reference minus 8. For example, at i = 250 the reference is 215 and the scan is 99,
      // while at i = 150 the reference is 213 and the scan is 205.
      scan[i] = static_cast<uint8_t>(field && i / 100 == 2 ? 95 + i % 6 : reference[i] - 8);
    }
  }
  int Get(PollProperty p) override {
    // The array is indexed by the property's numeric value, so it holds values for the first six
    // properties only.
    const int values[] = {500, 20, 150, 1, 3, 12};
    return values[static_cast<int>(p)];
  }
  void Set(PollProperty, int) override {}
  int ConnectMode() override { return 4; }
  int ConnectAddress() override { return 0x378; }
  int MotorPosition() override { return 120; }
  // Key k sits at the middle of field k, for example key 2 at 250.
  int KeyPosition(int k) override { return 50 + 100 * k; }
  int DefaultKeyPosition(int k) override { return 50 + 100 * k; }
  void OptimizeKeyPositions(int) override {}
  void ResetKeyPositions() override {}
  int NumberOfKeys() override { return 6; }
  int ScanLineSize() override { return 600; }
  const uint8_t* ReferenceLine() override { return reference.data(); }
  const uint8_t* ScanLine() override { return scan.data(); }
};

// TCM_SETCURSEL sends no notifications, so this sends the tab control's own pair around it:
// SELCHANGING lets the sheet leave the current page, and SELCHANGE shows the new one.
void SelectTab(HWND sheet, int index) {
  const HWND tab = GetDlgItem(sheet, IDC_SETTINGS_TAB);
  NMHDR header{tab, IDC_SETTINGS_TAB, static_cast<UINT>(TCN_SELCHANGING)};
  SendMessageA(sheet, WM_NOTIFY, IDC_SETTINGS_TAB, reinterpret_cast<LPARAM>(&header));
  SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessageA(sheet, WM_NOTIFY, IDC_SETTINGS_TAB, reinterpret_cast<LPARAM>(&header));
}

int ShootSheet(const std::string& folder, CControlCenterDlg& center, bool plain, const std::string& program) {
  IniProfileStore profile(folder + "\\ZqCenter.ini");
  WorkingKeyConfigs work;
  work.configs = center.KeyConfigs();
  KeyIcons icons;
  // Key 3 gets this program as its only application, so the key page has a real path and name to
  // show.
  work.configs[3].paths = {program};
  work.configs[3].names = {"CenterPageScreens"};
  work.configs[3].CurAct = 6;
  icons[3] = {nullptr};
  SettingsSheetData data;
  data.keyPage = KeyPageData{&center.DefaultKeys(), {}, &work, &icons, 0};
  for (int i = 0; i < kKeyCount; ++i) data.keyPage.keyIcons[i] = center.DefaultKeyIcon(i);
  data.profile = &profile;
  data.plainLayout = plain;
  data.printers = PrinterList{[] { return std::vector<InstalledPrinter>{{"Office Laser", true}, {"Fax Modem", false}}; },
                              [] { return std::string(); }};
  CSettingsSheet sheet(GetModuleHandleA(nullptr), data);
  if (!sheet.CreateModeless(nullptr)) return 1;
  SetWindowPos(sheet.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  const HWND keyPage = sheet.KeyPage()->Handle();
  // CB_SETCURSEL does not notify either, so CBN_SELCHANGE is sent by hand to make the page load
  // key 3.
  SendDlgItemMessageA(keyPage, IDC_KEY_SELECTOR, CB_SETCURSEL, 3, 0);
  SendMessageA(keyPage, WM_COMMAND, MAKEWPARAM(IDC_KEY_SELECTOR, CBN_SELCHANGE), 0);
  const std::string look = plain ? "plain" : "skinned";
  int failures = 0;
  // There is one file name per tab, taken in tab order, for example
  // center-settings-plain-keys.bmp.
  const char* names[] = {"keys", "printer", "email"};
  for (size_t i = 0; i < sheet.Tabs().size(); ++i) {
    SelectTab(sheet.Handle(), static_cast<int>(i));
    failures += !SaveWindowPicture(sheet.Handle(), folder + "\\center-settings-" + look + "-" + names[i] + ".bmp");
  }
  DestroyWindow(sheet.Handle());
  // The result is the number of pictures that could not be saved, or 1 if the sheet could not be
  // created.
  return failures;
}

int ShootDebug(const std::string& folder, CControlCenterDlg& center) {
  // A double-click on the main dialog opens its debug dialog.
  SendMessageA(center.Handle(), WM_LBUTTONDBLCLK, 0, 0);
  CDebugDlg* debug = center.DebugDialog();
  if (!debug) return 1;
  const UINT status = center.RegisteredMessage(2), down = center.RegisteredMessage(0), up = center.RegisteredMessage(1);
  // A poll status followed by key-down and key-up messages fills the debug dialog's fields, event
  // list and key markers before the picture is taken.
  SendMessageA(center.Handle(), status, 3, 0);
  SendMessageA(center.Handle(), down, 2, 0);
  SendMessageA(center.Handle(), up, 6, 0);
  SendMessageA(center.Handle(), down, 6, 0);
  SendMessageA(center.Handle(), up, 6, 0);
  // Topmost placement keeps other windows from covering the debug dialog during capture.
  SetWindowPos(debug->Handle(), HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE);
  return !SaveWindowPicture(debug->Handle(), folder + "\\center-debug-dialog.bmp");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: CenterPageScreens <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string profile = folder + "\\ZqCenter.ini";
  // The profile turns on Debug so the debug dialog can be opened.
  std::ofstream(profile) << "[ControlCenter]\nDebug=1\nInvokeApp=0\nNoMoreSppMsg=1\nEmaiIndex=1\n";
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  QuietPoll poll;
  SampleLines lines;
  CControlCenterDlg center(GetModuleHandleA(nullptr), profile, &poll);
  // The debug poll is installed before the window is created.
  center.UseDebugPoll(&lines);
  if (!center.CreateModeless(nullptr)) return 1;
  int failures = ShootSheet(folder, center, true, program) + ShootSheet(folder, center, false, program);
  failures += ShootDebug(folder, center);
  DestroyWindow(center.Handle());
  DeleteFileA(profile.c_str());
  // Any failed picture makes the exit code 1; a missing folder argument gives 2.
  return failures == 0 ? 0 : 1;
}
