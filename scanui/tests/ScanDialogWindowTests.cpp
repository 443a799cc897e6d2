/*
 * Drives CScanDlg through real windows, with a scriptable fake driver, INI profiles in temp files,
 * and services whose callbacks record data-source notices and messages. The fixture wires the
 * services in SetUp. Open creates the dialog under a hidden owner and lets its start messages run.
 * TearDown destroys the dialog and checks that every port lock was given back. Thread timers act
 * from inside modal loops (the dialog's own, a menu's, an area drag's) to close the dialog midway.
 * The allocation watch then shows that objects outlive the loops they run in. FileDriver writes
 * BMP files for stand-alone scans.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"
#include "CScanDlg.h"
#include "CScanProgressWnd.h"
#include "CSettingPanelDlg.h"
#include "CSplashDlg.h"
#include "DataSourceNotice.h"
#include "UiTestKit.h"
#include "IniAreaProfile.h"
#include "LiveAllocations.h"
#include "ModuleSelfReference.h"
#include "ScanDialogObject.h"
#include "ScanControlStates.h"
#include "ScanPresets.h"
#include "UiRects.h"
#include "ZqStr32.h"
#include "model/SessionFakes.h"

namespace {

template <class Function>
Function Bind(HMODULE library, const char* name) {
  // Casts through void* because GetProcAddress returns a generic function pointer; a name the
  // library lacks gives null.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The driver of a scanner whose readiness and carriage the test sets.
class DialogDriver : public FakeDriver {
 public:
  // Readiness, a moving carriage and whether caps can be read; tests flip these to steer the
  // dialog.
  bool ready = true, moving = false, capsWork = true;
  int16_t maxResolution = 1200;
  int SH_IsScannerReady() override { return ready; }
  int SH_MotorIsBusy(int) override { return moving; }
  int SH_GetScannerCaps(ScannerCaps* caps) override {
    // Failing here leaves caps untouched; the tests use this for a scanner that is not connected.
    if (!capsWork) return 0;
    *caps = ScannerCaps{};
    // Settable so one test can ask for five resolution digits at 12000.
    caps->ScanDPImax = maxResolution;
    caps->ScanDPImin = 50;
    caps->CanHwTrueGray = 1;
    return 1;
  }
};

// The skin library's functions, for the skinned look; the caller frees it.
HMODULE BindSkinLibrary() {
  // EXPECT rather than ASSERT, as the function returns a value; the functions go into the shared
  // environment's skin table, so dialogs created afterwards use them.
  const HMODULE library = LoadLibraryA("ZqRes32g.dll");
  EXPECT_NE(library, nullptr);
  SkinFunctions& skin = ScanUiEnvironment().skin;
  skin.GetWindowRect = Bind<RES_GetWindowRectFn>(library, "RES_GetWindowRect");
  skin.GetWindowRgn = Bind<RES_GetWindowRgnFn>(library, "RES_GetWindowRgn");
  skin.GetCtrlStateCount = Bind<RES_GetCtrlStateCountFn>(library, "RES_GetCtrlStateCount");
  skin.GetBmpRes = Bind<RES_GetBmpResFn>(library, "RES_GetBmpRes");
  skin.FreeBmpRes = Bind<RES_FreeBmpResFn>(library, "RES_FreeBmpRes");
  return library;
}

// Posts Close (2062) to the dialog g_closing once its window is up; a timer
// of the test's thread, so it runs inside the dialog's own loop.
CScanDlg* g_closing = nullptr;
void CALLBACK CloseDialogWhenUp(HWND, UINT, UINT_PTR id, DWORD) {
  // Waits until the dialog has a visible window, then stops the timer so Close is posted once.
  if (!g_closing->Handle() || !IsWindowVisible(g_closing->Handle())) return;
  KillTimer(nullptr, id);
  PostMessageA(g_closing->Handle(), WM_COMMAND, 2062, 0);
}

// The dialog's owner, never shown: hiding a shown top-level window costs
// Wine about two seconds without a window manager.
class HiddenOwner {
 public:
  HiddenOwner()
      : hwnd_(CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
  ~HiddenOwner() { DestroyWindow(hwnd_); }
  HiddenOwner(const HiddenOwner&) = delete;
  HiddenOwner& operator=(const HiddenOwner&) = delete;
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_;
};

class ScanDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Removes both INI files so each test starts without settings left from an earlier one.
    std::remove(ini.Path().c_str());
    std::remove(oemIni.Path().c_str());
    oemIni.WriteInt("OEM Setting", "DefScanQuality", -1);
    ini.WriteInt("main_control", "AutoEdge", 0);
    services.driver = &driver;
    services.session = &session;
    services.profile = &ini;
    services.oemProfile = &oemIni;
    services.standAlone = [this] { return standAlone; };
    services.canScanner = [](int) { return 1; };
    // Records each notice; TU_PrepareXfer marks the session busy, and the return value lets a test
    // act as if no data source was found.
    services.notifyDataSource = [this](const char* name) {
      notices.push_back(name);
      if (std::string(name) == "TU_PrepareXfer") session.sessionIdle = 0;
      return dataSourceFound;
    };
    services.tell = [this](HWND, const std::string& text) { told.push_back(text); };
  }
  void TearDown() override {
    // Destroys the dialog first so messages still posted to it drain in Settle before the lock
    // count is read.
    dialog.reset();
    Settle(10);
    EXPECT_EQ(driver.locksHeld, 0) << "the port lock is given back";
    std::remove(ini.Path().c_str());
    std::remove(oemIni.Path().c_str());
  }
  CScanDlg& Open(bool standard = true) {
    // The standard flag picks the standard or the skinned look; Settle lets start timers and
    // posted messages run.
    dialog = std::make_unique<CScanDlg>(standard, services, data);
    EXPECT_TRUE(dialog->CreateUI(parent.Handle(), false));
    Settle(50);
    return *dialog;
  }
  HWND Item(int id) const { return GetDlgItem(dialog->Handle(), id); }
  bool Shown(int id) const { return Item(id) && IsWindowVisible(Item(id)); }
  bool Enabled(int id) const { return Item(id) && IsWindowEnabled(Item(id)); }
  void Command(int id) {
    // Sent, so the command has run when SendMessage returns; Settle then runs what it posted.
    SendMessageA(dialog->Handle(), WM_COMMAND, id, 0);
    Settle(10);
  }
  const ScanRequest& Active() const { return *dialog->PreviewWindow()->GetActiveRequest(); }

  // Members are destroyed in reverse order, so the dialog, declared last, goes before the owner,
  // driver, profiles and environment it uses.
  EnvironmentScope environment{true};
  IniProfile ini{TempPath("zq_dialog_tests.ini")};
  IniProfile oemIni{TempPath("zq_dialog_oem.ini")};
  DialogDriver driver;
  ScanSessionState session;
  ScanDialogServices services;
  ScanDialogData data;
  bool standAlone = false, dataSourceFound = true;
  std::vector<std::string> notices, told;
  HiddenOwner parent;
  std::unique_ptr<CScanDlg> dialog;
};

TEST_F(ScanDialogTest, ConnectedStandardLookAndItsChildren) {
  ini.WriteString("main_control", "UITitle", "old");
  CScanDlg& dlg = Open();
  // The title is written to the profile at start, and it matches the caption the window shows.
  EXPECT_NE(ini.GetString("main_control", "UITitle", "old"), "old") << "the title is written at start";
  char title[128];
  GetWindowTextA(dlg.Handle(), title, sizeof title);
  EXPECT_EQ(ini.GetString("main_control", "UITitle", ""), title);
  for (int id : {4000, 4001, 4006, 4011, 4012, 2071, 4013}) EXPECT_TRUE(Shown(id)) << id;
  EXPECT_FALSE(Shown(4014)) << "cm starts hidden";
  EXPECT_TRUE(Shown(2030) && Enabled(2030));
  EXPECT_FALSE(Shown(2032));
  EXPECT_FALSE(Shown(2033)) << "Stop is shown only while scanning";
  RECT preview, frame;
  GetWindowRect(Item(4000), &preview);
  GetWindowRect(Item(1066), &frame);
  // The preview sits flush left in frame 1066 and ends 2 pixels short of its right edge.
  EXPECT_EQ(preview.right, frame.right - 2);
  EXPECT_EQ(preview.left, frame.left);
  char caption[32];
  GetDlgItemTextA(dlg.Handle(), 2062, caption, sizeof caption);
  EXPECT_STREQ(caption, "X");
}

TEST_F(ScanDialogTest, NotConnectedShowsConnectAndBlinksOnce) {
  driver.capsWork = false;
  // The first connect fails and the second succeeds.
  driver.connectResults = {0, 1};
  CScanDlg& dlg = Open();
  EXPECT_FALSE(dlg.Connected());
  EXPECT_TRUE(Shown(2032));
  EXPECT_FALSE(Shown(2030));
  // In the standard look, the control that stays when not connected is disabled rather than
  // hidden.
  EXPECT_TRUE(Shown(2031)) << "standard look: disabled, not hidden";
  EXPECT_FALSE(Enabled(2031));
  EXPECT_FALSE(Enabled(2010));
  Command(2032);
  // Each failed connect tells the user one message.
  EXPECT_EQ(told.size(), 1u) << "a failed connect says why";
  EXPECT_FALSE(dlg.Connected());
  Command(2032);
  EXPECT_TRUE(dlg.Connected());
  EXPECT_TRUE(Shown(2030) && Enabled(2031) && Enabled(2010));
  EXPECT_FALSE(Shown(2032));
  EXPECT_EQ(driver.connects, 2);
}

TEST_F(ScanDialogTest, ControlCenterActions) {
  // Preview and Scan each take the port lock once; Scan asks the data source.
  const struct {
    int action;
    size_t notices;
    int lockTakes;
    int runMs;
  } cases[] = {{-1, 0, 0, 2400}, {0, 0, 1, 2400}, {1, 1, 2, 5800}, {2, 1, 1, 2400}, {5, 0, 0, 2400}};
  for (const auto& c : cases) {
    ini.WriteInt("control_center", "UIAct", c.action);
    // A notice sets the session busy, so each round starts idle again.
    session.sessionIdle = 1;
    notices.clear();
    Open();
    const int takes = driver.lockTakes;
    Settle(c.runMs);
    EXPECT_EQ(notices.size(), c.notices) << c.action << (notices.empty() ? "" : ", first: " + notices[0]);
    EXPECT_EQ(driver.lockTakes - takes, c.lockTakes) << c.action;
    // Every action, even one that does nothing, leaves UIAct at -1.
    EXPECT_EQ(ini.GetInt("control_center", "UIAct", 99), -1) << c.action;
    // Destroyed each round so the next Open starts with a fresh dialog.
    dialog.reset();
  }
}

TEST_F(ScanDialogTest, ControlCenterActionWaitsForAVisibleDialog) {
  ini.WriteInt("control_center", "UIAct", 2);
  Open();
  ShowWindow(dialog->Handle(), SW_HIDE);
  Settle(2600);
  EXPECT_TRUE(notices.empty());
  // While the dialog is hidden the action waits and UIAct keeps its value.
  EXPECT_EQ(ini.GetInt("control_center", "UIAct", 99), 2);
  ShowWindow(dialog->Handle(), SW_SHOW);
  Settle(2400);
  EXPECT_EQ(notices, (std::vector<std::string>{"TU_PrepareXfer"}));
  EXPECT_EQ(ini.GetInt("control_center", "UIAct", 99), -1);
}

TEST_F(ScanDialogTest, ScanWithTheDataSource) {
  Open();
  Command(2030);
  EXPECT_EQ(notices, (std::vector<std::string>{"TU_PrepareXfer"}));
  EXPECT_TRUE(Shown(2033) && Enabled(2033)) << "scanning look";
  EXPECT_FALSE(Enabled(2030));
  Command(2030);
  // A second Scan while the session runs sends no second notice.
  EXPECT_EQ(notices.size(), 1u) << "a session runs";
  // Escape arrives both as a character and as IDCANCEL; neither may close the dialog.
  SendMessageA(dialog->Handle(), WM_CHAR, VK_ESCAPE, 0);
  Command(IDCANCEL);
  EXPECT_TRUE(IsWindow(dialog->Handle())) << "Esc never closes the dialog";
  EXPECT_TRUE(data.flags.stop) << "Esc stops the running scan";
  EXPECT_EQ(driver.scanEnds, 0) << "the data source ends the scan, once";
  EXPECT_FALSE(Shown(2033)) << "idle look at once";
  EXPECT_TRUE(Enabled(2030));
  EXPECT_EQ(dialog->ProgressWindow(), nullptr);
  // The stopped scan has not ended, so Scan stays refused until the session is idle and FinishScan
  // runs.
  Command(2030);
  EXPECT_EQ(notices.size(), 1u) << "the stopped scan has not ended yet";
  session.sessionIdle = 1;
  dialog->FinishScan();
  EXPECT_FALSE(Shown(2033));
  EXPECT_TRUE(Enabled(2030));
}

TEST_F(ScanDialogTest, ScanReturnsToIdleWhenTheDataSourceIsMissing) {
  dataSourceFound = false;
  Open();
  Command(2030);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_FALSE(Shown(2033));
  // When the data source is missing, the dialog goes back to idle right after the single notice.
  EXPECT_TRUE(Enabled(2030)) << "back to idle";
  driver.moving = true;
  // With the carriage moving, Scan sends no notice at all.
  Command(2030);
  EXPECT_EQ(notices.size(), 1u) << "a moving carriage";
}

TEST_F(ScanDialogTest, PreviewRefusedWhileADataSourceSessionIsOpen) {
  Open();
  const int takes = driver.lockTakes;
  session.sessionOpen = 1;  // between two areas: idle, the port given back
  Command(2031);
  // With a session open, Preview is refused before it takes the port lock.
  EXPECT_EQ(driver.lockTakes, takes);
  session.sessionOpen = 0;
  Command(2031);
  EXPECT_EQ(driver.lockTakes, takes + 1);
  // A preview ends with the session idle again.
  EXPECT_EQ(session.sessionIdle, 1);
}

TEST_F(ScanDialogTest, OnlyADataSourceModuleIsNotified) {
  const HMODULE library = LoadLibraryA("ZqRes32g.dll");
  ASSERT_NE(library, nullptr);
  char path[MAX_PATH];
  GetModuleFileNameA(library, path, MAX_PATH);
  std::string folder(path);
  // The folder is the module's path up to and including its last backslash.
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  // That folder holds only the resource library, so neither name reaches a data source.
  EXPECT_FALSE(NotifyDataSource(folder, "RES_FreeAllBmpRes")) << "a .dll is no data source";
  EXPECT_FALSE(NotifyDataSource(folder, "TU_PrepareXfer"));
  FreeLibrary(library);
}

TEST_F(ScanDialogTest, CloseAsksTheDataSourceOrEndsTheStandAloneDialog) {
  Open();
  Command(2062);
  // Connected to a data source, Close only notices it and the window stays.
  EXPECT_EQ(notices, (std::vector<std::string>{"TU_PrepareCloseDS"}));
  EXPECT_TRUE(IsWindow(dialog->Handle()));
  dialog.reset();
  standAlone = true;
  dialog = std::make_unique<CScanDlg>(true, services, data);
  g_closing = dialog.get();
  // A thread timer, so it runs inside the loop of RunModal.
  SetTimer(nullptr, 0, 50, CloseDialogWhenUp);
  dialog->RunModal();
  // The stand-alone dialog closes itself without adding a notice.
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_FALSE(IsWindow(dialog->Handle()));
}

TEST_F(ScanDialogTest, ResolutionItemsAndPresets) {
  CScanDlg& dlg = Open();
  Command(380);
  // Command 380 sets 300 dpi on the active area and 375 sets 50 dpi; the caption of 2020 follows.
  EXPECT_EQ(Active().Param.Resolution, 300);
  Command(375);
  EXPECT_EQ(Active().Param.Resolution, 50);
  char caption[32];
  GetDlgItemTextA(dlg.Handle(), 2020, caption, sizeof caption);
  EXPECT_STREQ(caption, "50 dpi");
  ScanAreaModel* area = dlg.PreviewWindow()->GetActiveArea();
  // Sequence, geometry and mode are changed before the preset, to show which ones it keeps.
  area->request.Param.AreaSeq = 4;
  area->request.Param.Left = 1.5f;
  area->request.Param.Bottom = 6.25f;
  area->request.Param.ScanMode = kScanGray;
  Command(2012);
  // Preset 2012 sets 150 dpi and colour but keeps the area's sequence and geometry.
  EXPECT_EQ(Active().Param.Resolution, 150);
  EXPECT_EQ(Active().Param.ScanMode, kScanColour);
  EXPECT_EQ(Active().Param.AreaSeq, 4);
  EXPECT_EQ(Active().Param.Left, 1.5f);
  EXPECT_EQ(Active().Param.Bottom, 6.25f);
  GetDlgItemTextA(dlg.Handle(), 2020, caption, sizeof caption);
  EXPECT_STREQ(caption, "150 dpi");
  GetDlgItemTextA(dlg.Handle(), 2004, caption, sizeof caption);
  EXPECT_STREQ(caption, STR_LoadString(2152));
  Command(401);
  // Commands 401 and 400 set the quality to 5 and 0.
  EXPECT_EQ(data.quality, 5);
  Command(400);
  EXPECT_EQ(data.quality, 0);
}

TEST_F(ScanDialogTest, PresetFlagPutsPresetBOnEveryArea) {
  ini.WriteInt("scan_rect", "RectCount", 2);
  // Two areas in the profile, with an offset and width given for the second.
  ini.WriteString("scan_rect", "ScanParam0", "1,1,1,0,1,150,25,25,25,25,0,2,128,1,0,0,200,100");
  ini.WriteString("scan_rect", "ScanParam1", "1,1,1,0,0,600,25,25,25,25,0,2,128,2,100,100,300,400");
  ini.WriteInt("scan_rect", "RectXOffset1", 60);
  ini.WriteInt("scan_rect", "RectWidth1", 40);
  std::vector<ScanRequest> before;
  Open();
  // The areas as loaded without the preset flag, to compare against.
  for (const auto& area : dialog->PreviewWindow()->Model().Areas()) before.push_back(area->request);
  dialog.reset();
  dialog = std::make_unique<CScanDlg>(true, services, data);
  // The true flag puts line art at 300 dpi on every area and keeps each area's place.
  ASSERT_TRUE(dialog->CreateUI(parent.Handle(), true));
  const auto& areas = dialog->PreviewWindow()->Model().Areas();
  ASSERT_EQ(areas.size(), 2u);
  for (size_t n = 0; n < areas.size(); ++n) {
    const ScanParamBlock& param = areas[n]->request.Param;
    EXPECT_EQ(param.ScanMode, kScanLineArt) << n;
    EXPECT_EQ(param.Resolution, 300) << n;
    EXPECT_EQ(param.AreaSeq, before[n].Param.AreaSeq) << n;
    EXPECT_EQ(param.Left, before[n].Param.Left) << n;
    EXPECT_EQ(param.Right, before[n].Param.Right) << n;
    EXPECT_EQ(param.Bottom, before[n].Param.Bottom) << n;
  }
  // The two areas differ in width, so the loop above checked two distinct areas.
  EXPECT_NE(areas[0]->request.Param.Right, areas[1]->request.Param.Right);
}

TEST_F(ScanDialogTest, SavedSettingsMenuListsThemAfterTheSecondSeparator) {
  SavedSettingList saved;
  saved.Save("A", {PresetRequest(2010)}, [] { return true; });
  saved.Save("B", {PresetRequest(2011), PresetRequest(2012)}, [] { return true; });
  IniAreaProfile profile(ini);
  saved.Write(profile);
  CScanDlg& dlg = Open();
  // With tracking off, the menu is built and recorded instead of shown.
  dlg.SetMenuTracking(false);
  Command(2013);
  std::vector<unsigned> ids;
  for (const MenuItem& item : dlg.LastMenu()) ids.push_back(item.id);
  // 363 appears twice; the saved settings follow it as 253 and 254, in saved order.
  EXPECT_EQ(ids, (std::vector<unsigned>{251, 363, 252, 363, 253, 254}));
  EXPECT_EQ(dlg.LastMenu().back().text, "B");
  Command(254);
  // Choosing 254 loads setting B's two areas.
  EXPECT_EQ(dlg.PreviewWindow()->Model().Areas().size(), 2u);
}

TEST_F(ScanDialogTest, ProgressPictureIsDrawnWhereTheModelPlacesIt) {
  CScanDlg& dlg = Open();
  dlg.SetScanningState(true, true);
  ASSERT_NE(dlg.ProgressWindow(), nullptr);
  ScanRequest request = PresetRequest(2010);
  // 4 by 4 inches at 60 dpi gives a 240 by 240 picture.
  request.Param.Resolution = 60;
  request.Param.Left = 0;
  request.Param.Top = 0;
  request.Param.Right = 4;
  request.Param.Bottom = 4;
  ASSERT_TRUE(dlg.PrepareProgressImage(&request));
  // 120 lines of 240 pixels at 3 bytes, half the picture.
  std::vector<uint8_t> lines(240 * 3 * 120);
  // Each pixel's first byte is 255; DIB order reads it as blue, so the probe expects RGB(0, 0,
  // 255).
  for (size_t i = 0; i < lines.size(); i += 3) lines[i] = 255;  // red first: DIB order's blue
  dlg.DrawProgressLines(lines.data(), 120, 240 * 3);
  const UiRect band = dlg.Progress().ShownBand();
  ASSERT_GT(band.Height(), 4);
  Settle(50);
  const HWND window = dlg.ProgressWindow()->Handle();
  // The centre of the band the model reports must show the drawn colour.
  EXPECT_EQ(Probe(window, (band.left + band.right) / 2, (band.top + band.bottom) / 2), RGB(0, 0, 255));
  dlg.DiscardProgressImage();
  dlg.SetScanningState(false, true);
  EXPECT_EQ(dlg.ProgressWindow(), nullptr);
  // Going back to idle removes the progress window and shows the preview again.
  EXPECT_TRUE(IsWindowVisible(Item(4000)));
}

// A scanner whose scan to file writes a 24-bit picture of one colour.
class FileDriver : public DialogDriver {
 public:
  int scanFiles = 0;
  int SS_Scan2File(const char* path, ScanRequest* request, uint32_t) override {
    ++scanFiles;
    // The area in pixels; for example, 0.5 inch at 60 dpi gives 30 pixels, and rows of 90 bytes
    // are padded to 92.
    const int width = static_cast<int>((request->Param.Right - request->Param.Left) * request->Param.Resolution);
    const int height = static_cast<int>((request->Param.Bottom - request->Param.Top) * request->Param.Resolution);
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file(54 + static_cast<size_t>(stride) * height, 0x40);
    // Six 32-bit fields from offset 2: file size, the two reserved words as 0, pixel offset 54,
    // header size 40, width and height.
    const int32_t fields[] = {static_cast<int32_t>(file.size()), 0, 54, 40, width, height};
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(&file[2], fields, sizeof fields);
    const uint16_t planesBits[] = {1, 24};
    std::memcpy(&file[26], planesBits, 4);
    // The rest of the 54-byte header, up to the pixels, is zero; pixel bytes are 0x40.
    std::memset(&file[30], 0, 24);
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return 0;
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return 1;
  }
};

TEST_F(ScanDialogTest, StandAloneScanWritesEveryAreaAndItsProgressFile) {
  FileDriver files;
  services.driver = &files;
  standAlone = true;
  ini.WriteInt("scan_rect", "RectCount", 2);
  ini.WriteString("scan_rect", "ScanParam0", "1,1,1,0,0,60,25,25,25,25,0,2,128,0,0,0,200,100");
  ini.WriteString("scan_rect", "ScanParam1", "1,1,1,0,2,60,25,25,25,25,0,2,128,0,100,100,300,400");
  Open();
  // Clears files from earlier runs so only this scan can make them.
  for (const char* name : {"scanbmp0.bmp", "scanbmp1.bmp", "spross0.bmp", "spross1.bmp"}) std::remove(name);
  Command(2030);
  // Two areas give two scan files and two progress files in the working directory.
  for (const char* name : {"scanbmp0.bmp", "scanbmp1.bmp", "spross0.bmp", "spross1.bmp"}) {
    std::FILE* file = std::fopen(name, "rb");
    EXPECT_NE(file, nullptr) << name;
    if (file) std::fclose(file);
    std::remove(name);
  }
  EXPECT_TRUE(Enabled(2030)) << "idle again";
  EXPECT_EQ(session.sessionIdle, 1);
  EXPECT_EQ(files.locksHeld, 0);
  dialog.reset();
  // Points the services back at the fixture's driver, as the local FileDriver ends with this test.
  services.driver = &driver;
}

// A double click on Scan: the second command comes while the first sets up
// the scanning look (its progress window zooms open, dispatching messages).
TEST_F(ScanDialogTest, TwoScanCommandsPostedBackToBackStartOneScan) {
  FileDriver files;
  services.driver = &files;
  // All four combinations of stand-alone or data source and standard or skinned look.
  for (const bool alone : {false, true}) {
    for (const bool standard : {true, false}) {
      const std::string what = std::string(alone ? "stand-alone, " : "data source, ") + (standard ? "standard" : "skinned");
      // Each round sets up its own look; the skin library is bound only for the skinned one.
      EnvironmentScope look(standard);
      const HMODULE library = standard ? nullptr : BindSkinLibrary();
      standAlone = alone;
      notices.clear();
      session.sessionIdle = 1;
      Open(standard);
      ASSERT_NE(dialog->PreviewWindow(), nullptr) << what;
      const int scans = files.scanFiles;
      // Both commands are posted before either runs, so the second arrives while the first is
      // still setting up.
      PostMessageA(dialog->Handle(), WM_COMMAND, 2030, 0);
      PostMessageA(dialog->Handle(), WM_COMMAND, 2030, 0);
      Settle(100);
      if (alone)
        EXPECT_EQ(files.scanFiles - scans, 1) << what << ": one scan of the one area";
      else
        EXPECT_EQ(notices, (std::vector<std::string>{"TU_PrepareXfer"})) << what;
      dialog.reset();
      // The dialog is destroyed before its skin library is freed.
      if (library) FreeLibrary(library);
    }
  }
  std::remove("scanbmp0.bmp");
  std::remove("spross0.bmp");
  services.driver = &driver;
}

// The application closes the source (UI_CloseUI) while the dialog's preview
// runs: the preview stops at its next step, in a dialog object that is
// still there.
TEST_F(ScanDialogTest, ClosingTheDialogDuringItsPreviewEndsThePreviewFirst) {
  ScanDialogObject object(services, [] { return true; });
  const HWND window = static_cast<HWND>(object.CreateUI(parent.Handle(), 0));
  ASSERT_NE(window, nullptr);
  Settle(50);
  // -1 until DestroyUI succeeds, then counts the preview blocks that still follow.
  int blocksAfterClose = -1;
  driver.previewInit = [](const ScanRequest*, BmpInfoHeader* header, int32_t* lineBytes) {
    *header = BmpInfoHeader{40, 100, 400, 1, 24, 0, 0, 0, 0, 0, 0};
    *lineBytes = 300;
    return 1;
  };
  driver.previewScan = [&](uint8_t*, int16_t lines) -> int16_t {
    // The first block closes the dialog from inside the preview; each later block counts.
    if (blocksAfterClose >= 0)
      ++blocksAfterClose;
    else if (object.DestroyUI())
      blocksAfterClose = 0;
    return lines;
  };
  SendMessageA(window, WM_COMMAND, 2031, 0);
  EXPECT_FALSE(IsWindow(window));
  // No block may follow the close, so the preview stopped at its next step.
  EXPECT_EQ(blocksAfterClose, 0) << "the preview went on in a closed dialog";
  EXPECT_EQ(driver.locksHeld, 0);
  session.sessionIdle = 1;
  // The dialog can be created again once the session is idle.
  EXPECT_NE(object.CreateUI(parent.Handle(), 0), nullptr) << "the dialog opens again";
  object.DestroyUI();
}

// The application's window, whose procedure closes the dialog (as the data
// source's UI_CloseUI does) when a posted command reaches it: a loop of one
// of the dialog's windows dispatches it.
class ClosingApplication : public TestParent {
 public:
  static constexpr int kCloseCommand = 4711;
  // Run when the command arrives; empty until the test sets it.
  std::function<void()> close;

 protected:
  bool OnCommand(int id, int code, HWND control) override {
    // Closes first, then lets the base class handle the command as usual.
    if (id == kCloseCommand && close) close();
    return TestParent::OnCommand(id, code, control);
  }
};

// The user drags a scan area (the tracker's own loop) when the application
// closes the dialog: the preview window and the dialog it reports to stay
// until the drag's code has returned, and go then.
TEST_F(ScanDialogTest, ClosingTheDialogDuringAnAreaDragKeepsThePreviewUntilTheDragReturns) {
  ScanDialogObject object(services, [] { return true; });
  const HWND window = static_cast<HWND>(object.CreateUI(parent.Handle(), 0));
  ASSERT_NE(window, nullptr);
  Settle(50);
  CPreviewWnd* preview = object.Window()->PreviewWindow();
  ASSERT_NE(preview, nullptr);
  const HWND previewWindow = preview->Handle();
  // The tracker rectangle of the first area; its centre is where the drag starts.
  const RECT area = ToRect(preview->Model().TrackerRectOf(*preview->Model().Areas()[0]));
  ClosingApplication application;
  bool closed = false, previewFreedInDrag = true, libraryHeld = false;
  application.close = [&] {
    closed = object.DestroyUI() != 0;
    // Read inside the close, while the drag's loop still runs.
    previewFreedInDrag = WatchedBlockFreed();
    libraryHeld = ModuleSelfReference::Held();
  };
  // The preview object's block, to see when operator delete frees it.
  WatchBlock(preview);
  // Posted, so only a loop dispatches it; the drag's loop, started by the button press below, is
  // that loop.
  PostMessageA(application.Handle(), WM_COMMAND, ClosingApplication::kCloseCommand, 0);
  SendMessageA(previewWindow, WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2));
  ASSERT_TRUE(closed) << "the close ran in the drag's loop";
  EXPECT_FALSE(previewFreedInDrag) << "the preview was deleted while its drag ran";
  EXPECT_TRUE(libraryHeld) << "whoever closed the dialog may free the library next";
  EXPECT_TRUE(WatchedBlockFreed()) << "the preview is deleted once its drag returned";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(driver.locksHeld, 0);
  // The next call from outside gives back the reference held since the close.
  object.DestroyUI();
  EXPECT_FALSE(ModuleSelfReference::Held()) << "the next call from outside gives the reference back";
}

// Runs g_inMenu once the pop-up menu shows: a timer of this thread, so the
// menu's loop runs it as it would run the application's window procedure.
std::function<void()> g_inMenu;
void CALLBACK WhenTheMenuShows(HWND, UINT, UINT_PTR id, DWORD) {
  // #32768 is the system class of menu windows; the timer waits until one is visible.
  const HWND menu = FindWindowA("#32768", nullptr);
  if (!menu || !IsWindowVisible(menu) || !g_inMenu) return;
  KillTimer(nullptr, id);
  std::function<void()> step;
  // Taken out of g_inMenu before it runs, so a later tick finds nothing to run twice.
  step.swap(g_inMenu);
  step();
}

// The settings panel's pop-up menu (its own loop) is open when the application
// closes the dialog: the panel stays until its menu code has returned.
TEST_F(ScanDialogTest, ClosingTheDialogDuringThePanelsMenuKeepsThePanelUntilTheMenuReturns) {
  // Names for the panel's menu.
  services.nameList = [](bool) { return std::vector<std::string>{"None", "Sharpen"}; };
  ScanDialogObject object(services, [] { return true; });
  const HWND window = static_cast<HWND>(object.CreateUI(parent.Handle(), 0));
  ASSERT_NE(window, nullptr);
  Settle(50);
  SendMessageA(window, WM_COMMAND, scan_ids::kPanel, 0);
  CSettingPanelDlg* panel = object.Window()->Panel();
  ASSERT_NE(panel, nullptr);
  // The user's click went to the shown dialog's panel.
  ShowWindow(window, SW_SHOW);
  // Focus on the panel, as a user's click would put it.
  SetForegroundWindow(panel->Handle());
  Settle(50);
  bool closed = false, panelFreedInMenu = true;
  g_inMenu = [&] {
    closed = object.DestroyUI() != 0;
    panelFreedInMenu = WatchedBlockFreed();
    // EndMenu lets the menu's loop return after the close.
    EndMenu();
  };
  WatchBlock(panel);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, WhenTheMenuShows);
  // Clicking 3050 opens the menu; SendMessage stays in the menu's loop until EndMenu.
  SendMessageA(panel->Handle(), WM_COMMAND, MAKEWPARAM(3050, BN_CLICKED), 0);
  KillTimer(nullptr, timer);
  g_inMenu = nullptr;
  ASSERT_TRUE(closed) << "the close ran in the menu's loop";
  EXPECT_FALSE(panelFreedInMenu) << "the panel was deleted while its menu ran";
  EXPECT_TRUE(WatchedBlockFreed()) << "the panel is deleted once its menu returned";
  EXPECT_FALSE(IsWindow(window));
}

// A preview of a 100 by 400 pixel page through the driver's preview calls.
void PreviewOfAPage(DialogDriver& driver) {
  driver.previewInit = [](const ScanRequest*, BmpInfoHeader* header, int32_t* lineBytes) {
    *header = BmpInfoHeader{40, 100, 400, 1, 24, 0, 0, 0, 0, 0, 0};
    *lineBytes = 300;
    return 1;
  };
  // Every block delivers as many lines as asked for.
  driver.previewScan = [](uint8_t*, int16_t lines) { return lines; };
}

TEST_F(ScanDialogTest, ANewPreviewIsShownAtZoomOneWithItsAreasTakenBack) {
  Open();
  PreviewOfAPage(driver);
  const PreviewModel& model = dialog->PreviewWindow()->Model();
  // The first area's numbers at zoom 1, to compare after the new preview.
  const AreaNumbers atZoomOne = model.Areas()[0]->numbers;
  Command(scan_ids::kZoomTool);
  // A click with the zoom tool zooms in to 2.
  SendMessageA(Item(scan_ids::kPreviewWindow), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
  SendMessageA(Item(scan_ids::kPreviewWindow), WM_LBUTTONUP, 0, MAKELPARAM(60, 60));
  ASSERT_EQ(model.Zoom(), 2);
  Command(scan_ids::kPreview);
  EXPECT_EQ(model.Zoom(), 1);
  EXPECT_EQ(model.ScrollX(), 0);
  EXPECT_EQ(model.ScrollY(), 0);
  // The new preview returns to zoom 1 with no scroll, and the area's numbers match zoom 1 again.
  EXPECT_TRUE(model.Areas()[0]->numbers == atZoomOne);
}

TEST_F(ScanDialogTest, ExposureSetInThePanelStaysWhenAVariationIsChosen) {
  Open();
  PreviewOfAPage(driver);
  Command(scan_ids::kPreview);  // makes the variations from the active area
  ScanRequest changed = Active();
  changed.Param.Exposure[2] = 77;
  // The change goes through the panel host interface; the active area itself is left unchanged.
  static_cast<SettingPanelHost&>(*dialog).ExposureChanged(changed, 2);
  // Variation 4 is chosen after the exposure change.
  Command(scan_ids::kFirstVariation + 4);
  // The active area is left unchanged above: 77 can only come from the variation.
  EXPECT_EQ(Active().Param.Exposure[2], 77);
}

TEST_F(ScanDialogTest, ClosingTheSettingsPanelDeletesItsObject) {
  Open();
  Command(scan_ids::kPanel);  // the first opening fills what stays for the dialog's life
  ASSERT_NE(dialog->Panel(), nullptr);
  Command(scan_ids::kPanel);
  ASSERT_EQ(dialog->Panel(), nullptr);
  // Counted after one open and close, so lasting data filled by the first opening is not in the
  // count.
  const long before = LiveAllocations();
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    Command(scan_ids::kPanel);
    ASSERT_NE(dialog->Panel(), nullptr);
    Command(scan_ids::kPanel);
  }
  // Fewer new blocks than rounds means fewer than one block stays behind per panel.
  EXPECT_LT(LiveAllocations() - before, kRounds) << "a panel opened and closed leaves something behind";
}

TEST_F(ScanDialogTest, SkinnedLookWithFiveResolutionDigits) {
  EnvironmentScope skinned(false);
  const HMODULE library = BindSkinLibrary();
  // A maximum of 12000 dpi needs five digit places.
  driver.maxResolution = 12000;
  CScanDlg& dlg = Open(false);
  RECT window;
  GetWindowRect(dlg.Handle(), &window);
  EXPECT_EQ(window.right - window.left, 345);
  EXPECT_EQ(window.bottom - window.top, 430);
  EXPECT_EQ(dlg.DigitPlaces().size(), 5u);
  EXPECT_TRUE(Shown(2030));
  EXPECT_FALSE(Shown(2032));
  RECT scan;
  GetWindowRect(Item(2030), &scan);
  // In the skinned look the dialog is 345 by 430, with the Scan control 235 pixels from its left
  // edge.
  EXPECT_EQ(scan.left - window.left, 235);
  dialog.reset();
  FreeLibrary(library);
}

// The window the skinned dialog shows while it builds itself, owned by it.
struct OwnedSearch {
  HWND owner, found;
};
BOOL CALLBACK TakeShownOwned(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<OwnedSearch*>(data);
  // Takes the first visible window that the dialog owns.
  if (IsWindowVisible(hwnd) && GetWindow(hwnd, GW_OWNER) == search->owner) search->found = hwnd;
  // Returning FALSE stops the enumeration once a window is found.
  return search->found ? FALSE : TRUE;
}
HWND ShownSplashOf(HWND dialog) {
  OwnedSearch search{dialog, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), TakeShownOwned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A user's Enter and Escape close the splash before the dialog's start timer
// takes it down: the timer then touches no other window, even one whose object
// took the splash object's place.
TEST_F(ScanDialogTest, EnterAndEscapeOnTheSplashLeaveTheStartTimerNothingToDestroy) {
  EnvironmentScope skinned(false);
  const HMODULE library = BindSkinLibrary();
  dialog = std::make_unique<CScanDlg>(false, services, data);
  ASSERT_TRUE(dialog->CreateUI(parent.Handle(), false));
  const HWND splash = ShownSplashOf(dialog->Handle());
  ASSERT_TRUE(splash) << "the splash shows until the start timer";
  // Enter and then Escape; the first already closes the splash.
  SendMessageA(splash, WM_COMMAND, IDOK, 0);
  SendMessageA(splash, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(splash));
  // Another splash window, created after the first is gone.
  auto* other = new CSplashDlg("", nullptr);
  const HWND otherWindow = other->Show();
  ASSERT_TRUE(otherWindow);
  // Gives the dialog's start timer time to fire.
  Settle(300);
  EXPECT_TRUE(IsWindow(otherWindow)) << "the start timer destroyed a window not its own";
  DestroyWindow(otherWindow);
  dialog.reset();
  FreeLibrary(library);
}

}  // namespace
