// Writes a picture of each window of the scan user interface into a folder:
// ScanUiScreens.exe <folder> standard|skinned. Pictures are 24-bit BMP files
// of the windows' client areas, named after the window and its state.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CAboutDlg.h"
#include "CDigitWnd.h"
#include "CGammaWnd.h"
#include "CInfoWnd.h"
#include "CMessageDlg.h"
#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"
#include "CRulerWnd.h"
#include "CSaveSettingDlg.h"
#include "CSettingManagerDlg.h"
#include "CSettingPanelDlg.h"
#include "CSkinButton.h"
#include "CSkinStore.h"
#include "CSplashDlg.h"
#include "CTipWnd.h"
#include "Window.h"
#include "WindowPicture.h"

namespace {

// Converts the address that GetProcAddress returns for an export name into the requested
// function-pointer type, going through void* between the two pointer types. A missing export gives
// null, so callers must test the pointer before calling it, as ShootButtons does with
// GetWindowRect.
template <class Function>
Function Bind(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Gray 800x600 visible popup that parents every child window shot here. Registering
// "ZqScanUiStage" in its constructor also lets ShootPreview create its frame with the same class
// name, so a Stage must exist before that frame is made.
class Stage : public Window {
 public:
  Stage() {
    RegisterWindowClass("ZqScanUiStage", 0, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    Create("ZqScanUiStage", "stage", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 800, 600}, nullptr, 0);
  }
  ~Stage() override { Destroy(); }
};

// Counts failed saves across every shot. Each picture's path is folder + "\\" + name + ".bmp":
// folder "out" and name "about" give "out\about.bmp".
struct Shooter {
  std::string folder;
  int failures = 0;
  void Shoot(HWND hwnd, const std::string& name) {
    // A false result from SaveWindowPicture adds one to failures, and main turns any nonzero count
    // into exit code 1.
    failures += !SaveWindowPicture(hwnd, folder + "\\" + name + ".bmp");
  }
};

// Uses the store's pictures for control 2060 when a store is given, and the caller's list only
// when the store is null. main always passes its store, so buttons take the store's pictures in
// both standard and skinned runs.
void ShootButtons(Shooter& shooter, const Stage& stage, const CSkinStore* store, PictureList& ownPictures) {
  const PictureList* pictures = store ? store->GetStates(2060) : &ownPictures;
  // The default button size is 54x38. When the skin library bound GetWindowRect, it may overwrite
  // this with the skin's rectangle for 2060.
  RECT place{20, 20, 74, 58};
  if (const auto* skin = &ScanUiEnvironment().skin; skin->GetWindowRect) skin->GetWindowRect(2060, &place);
  // Only the size of the looked-up rectangle is kept, and it is moved to 20,20: a skin rect {100,
  // 200, 160, 240} becomes {20, 20, 80, 60}.
  const RECT rect{20, 20, 20 + place.right - place.left, 20 + place.bottom - place.top};
  // Each entry pairs a picture name with a setup that runs on a freshly created button, just
  // before its shot.
  const std::vector<std::pair<const char*, std::function<void(CSkinButton*)>>> states = {
      {"button-2-normal", [](CSkinButton*) {}},
      {"button-0-highlighted", [](CSkinButton* b) { b->SetHighlight(true); }},
      {"button-1-down", [](CSkinButton* b) { b->SetDown(true); }},
      {"button-3-disabled", [](CSkinButton* b) { b->EnableButton(false); }},
      {"button-4-on-highlighted",
       [&](CSkinButton* b) {
         // The pressed button gets the cursor 25,20 inside its corner, then a mouse move and the
         // hover timer message. Both are sent with SendMessageA, so they are handled before the
         // shot is taken rather than waiting for a real timer tick.
         b->SetDown(true);
         SetCursorPos(rect.left + 25, rect.top + 20);
         SendMessageA(b->Handle(), WM_MOUSEMOVE, 0, 0);
         SendMessageA(b->Handle(), WM_TIMER, CSkinButton::kHoverTimerId, 0);
       }},
  };
  for (const auto& [name, setUp] : states) {
    // The second constructor argument is 2 only for the entry whose name contains "4-on", and 0
    // for all others.
    auto* button = new CSkinButton(pictures, std::string(name).find("4-on") != std::string::npos ? 2 : 0, false);
    button->CreateButton(stage.Handle(), rect, 2060);
    setUp(button);
    shooter.Shoot(button->Handle(), name);
    // Every button sits at the same rectangle, so each window is destroyed before the next one is
    // created. Without this, an earlier button would still be present under the next shot.
    DestroyWindow(button->Handle());
  }
}

// Shoots the progress bar with its text, then switched to the progress face at 60 percent. It then
// shoots a tip window.
void ShootBars(Shooter& shooter, const Stage& stage) {
  auto* bar = new CProgressBarWnd;
  bar->CreateBar(stage.Handle(), RECT{20, 100, 194, 114});
  bar->SetText("Ready to scan");
  shooter.Shoot(bar->Handle(), "progress-text-face");
  bar->ShowProgressFace();
  bar->SetPercent(60);
  shooter.Shoot(bar->Handle(), "progress-face-60");
  DestroyWindow(bar->Handle());
  auto* tip = new CTipWnd("Preview");
  // The cursor is put at a fixed screen point before ShowAtCursor, so the tip's picture does not
  // depend on where the real mouse happened to be.
  SetCursorPos(300, 300);
  tip->ShowAtCursor();
  shooter.Shoot(tip->Handle(), "tooltip");
  DestroyWindow(tip->Handle());
}

void ShootPanel(Shooter& shooter, const Stage& stage) {
  // The same digit window is shot three times: at -12, at 300, and at 200 after SetMode(1, 1).
  auto* digits = new CDigitWnd(3001, -12, false, 4);
  digits->CreateDisplay(stage.Handle(), RECT{20, 150, 87, 174}, 3000);
  shooter.Shoot(digits->Handle(), "digits-minus-12");
  digits->SetValue(300);
  shooter.Shoot(digits->Handle(), "digits-300");
  digits->SetValue(200);
  digits->SetMode(1, 1);
  shooter.Shoot(digits->Handle(), "digits-exposure-200-green");

  // These buffers are static so they stay alive after this function returns. The gamma window
  // receives raw pointers into them and is not destroyed here.
  static std::vector<double> histogram(256);
  static std::vector<uint8_t> curves(768);
  for (int i = 0; i < 256; ++i) {
    // The histogram is a sawtooth with a period of 32, damped by 0.3 from index 200 on. For
    // example, i=31 gives 32000, and i=200 gives 1000*(1+8)*0.3 = 2700.
    histogram[i] = 1000.0 * (1.0 + (i % 32)) * (i < 200 ? 1.0 : 0.3);
    // Three 256-entry curves follow: identity, a square curve, and its mirror. At i=128 they give
    // 128, 16384/255 = 64, and 255 - 16129/255 = 192. The largest product, 255*255, fits easily in
    // an int.
    curves[i] = static_cast<uint8_t>(i);
    curves[256 + i] = static_cast<uint8_t>(i * i / 255);
    curves[512 + i] = static_cast<uint8_t>(255 - (255 - i) * (255 - i) / 255);
  }
  CGammaWnd::Values values;
  values.histogram = histogram.data();
  // The resolution range is 50 to 1200, with 300 as the current value.
  values.smallestResolution = 50;
  values.largestResolution = 1200;
  values.resolution = 300;
  auto* gamma = new CGammaWnd(values);
  gamma->CreateDisplay(stage.Handle(), RECT{120, 150, 248, 250}, 3001);
  shooter.Shoot(gamma->Handle(), "gamma-0-resolution");
  gamma->SetValues(1, 200, 120, 35);
  shooter.Shoot(gamma->Handle(), "gamma-1-exposure");
  gamma->SetValues(7, 100, 0, 0);
  shooter.Shoot(gamma->Handle(), "gamma-7-threshold");
  gamma->SetCurves(curves.data(), histogram.data(), 1, 0);
  shooter.Shoot(gamma->Handle(), "gamma-2-colour-curves");

  auto* info = new CInfoWnd("Resolution in dots per inch", CInfoWnd::kCentred, RGB(255, 255, 255), RGB(0, 0, 0), false);
  info->CreateDisplay(stage.Handle(), RECT{20, 270, 260, 290}, 3002);
  shooter.Shoot(info->Handle(), "info");
}

ScanRequest AreaRequest(float left, float top, float right, float bottom) {
  // The request is value-initialized, so every field not set below stays zero. Only the resolution
  // (300) and the four bounds are filled in.
  ScanRequest request{};
  request.Param.Resolution = 300;
  request.Param.Left = left;
  request.Param.Top = top;
  request.Param.Right = right;
  request.Param.Bottom = bottom;
  return request;
}

// The preview with three areas and its rulers at the skin's places, in both
// units and at several zooms.
void ShootPreview(Shooter& shooter, const Stage& stage) {
  // The frame is sized 270x282 so the preview and both rulers sit inside it. One shot of the frame
  // then captures all three together.
  Window frame;
  frame.Create("ZqScanUiStage", "frame", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 270, 282}, stage.Handle(), 0);
  auto* preview = new CPreviewWnd(PreviewServices{});
  preview->CreatePreview(frame.Handle(), RECT{104, 67, 261, 273});
  auto* horizontal = new CRulerWnd(nullptr, preview);
  // The horizontal ruler ends at y=67, where the preview starts. The vertical ruler ends at x=104,
  // where the preview starts.
  horizontal->CreateRuler(frame.Handle(), RECT{103, 49, 260, 67}, false);
  auto* vertical = new CRulerWnd(nullptr, preview);
  vertical->CreateRuler(frame.Handle(), RECT{86, 66, 104, 272}, true);
  preview->SetRulers(horizontal, vertical);
  vertical->SetPositionInches(10.5);
  preview->SetAreasFromRequests({AreaRequest(0.5f, 0.5f, 4.0f, 5.0f), AreaRequest(4.5f, 1.0f, 8.0f, 4.0f),
                                 AreaRequest(1.0f, 6.0f, 7.5f, 10.5f)});
  horizontal->SetMarker(80, 100);
  vertical->SetMarker(80, 100);
  shooter.Shoot(frame.Handle(), "preview-areas-inches-zoom-1");
  // SetUnit(false) precedes the shots named "cm". SetUnit(true) later precedes the shots named
  // "inches".
  for (CRulerWnd* ruler : {horizontal, vertical}) ruler->SetUnit(false);
  shooter.Shoot(frame.Handle(), "preview-areas-cm-zoom-1");
  // Tool mode 0 is set before the clicks. Each of the three left clicks lands at the same client
  // point, 69,86, and every shot is named after the zoom expected after that click.
  preview->SetToolMode(0);
  const std::pair<const char*, POINT> zooms[] = {{"preview-areas-cm-zoom-2", {69, 86}},
                                                 {"preview-areas-cm-zoom-4", {69, 86}},
                                                 {"preview-areas-cm-zoom-8", {69, 86}}};
  for (const auto& [name, point] : zooms) {
    SendMessageA(preview->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    shooter.Shoot(frame.Handle(), name);
  }
  for (CRulerWnd* ruler : {horizontal, vertical}) ruler->SetUnit(true);
  shooter.Shoot(frame.Handle(), "preview-areas-inches-zoom-8");
  // Two right clicks are sent before the shot named zoom-2, which follows the one named zoom-8.
  SendMessageA(preview->Handle(), WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
  SendMessageA(preview->Handle(), WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
  shooter.Shoot(frame.Handle(), "preview-areas-inches-zoom-2");
  frame.Destroy();
}

void ShootDialogs(Shooter& shooter) {
  // Each dialog is created modeless, shown without activation, shot, and then closed before the
  // next one opens.
  CAboutDlg about;
  about.CreateModeless(nullptr);
  ShowWindow(about.Handle(), SW_SHOWNOACTIVATE);
  shooter.Shoot(about.Handle(), "about");
  about.Close(IDOK);

  CMessageDlg message("There is not enough memory for the scan.", nullptr);
  message.CreateModeless(nullptr);
  ShowWindow(message.Handle(), SW_SHOWNOACTIVATE);
  shooter.Shoot(message.Handle(), "message");
  message.Close(IDOK);

  auto* splash = new CSplashDlg("Starting...", nullptr);
  const HWND hwnd = splash->Show();
  shooter.Shoot(hwnd, "splash");
  DestroyWindow(hwnd);
}

// A PanelDriver whose port lock and calibration always succeed and whose data are fixed. ToneTable
// adds a to every input and clamps to 0..255: with a=20, input 10 gives 30 and input 250 gives
// 255. Histogram is the same sawtooth as ShootPanel's, without the damping from 200.
class ShotDriver : public PanelDriver {
 public:
  bool TakePortLock(int) override { return true; }
  void ReleasePortLock() override {}
  bool CanCorrectColours() override { return true; }
  bool Calibrate() override { return true; }
  bool DefaultRequest(ScanRequest& request) override {
    request = AreaRequest(0.5f, 0.5f, 4.0f, 5.0f);
    request.Param.ImgChannel = 1;
    return true;
  }
  bool ToneTable(uint8_t* table, int16_t a, int16_t, int16_t, int16_t, int16_t) override {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(std::min(255, std::max(0, i + a)));
    return true;
  }
  bool Histogram(double* counts, int16_t) override {
    for (int i = 0; i < 256; ++i) counts[i] = 1000.0 * (1.0 + (i % 32));
    return true;
  }
  std::vector<std::string> FilterNames() override { return {"None", "Sharpen", "Blur"}; }
  std::vector<std::string> PatternNames() override { return {"Dots", "Lines"}; }
};

// The settings panel beside a stand-in scan dialog, in each image type.
void ShootSettingPanel(Shooter& shooter, const Stage& stage) {
  // The driver lives on this function's stack. Each panel's window is destroyed inside the loop,
  // before the driver goes away.
  ShotDriver driver;
  ScannerCaps caps{};
  caps.ScanDPImax = 4800;
  caps.CanHwTrueGray = 1;
  const char* names[] = {"panel-colour", "panel-gray", "panel-line-art", "panel-halftone"};
  // The mode also indexes names, so the four modes, 0 to 3, match the four picture names.
  for (int16_t mode = 0; mode < 4; ++mode) {
    ScanRequest request = AreaRequest(0.5f, 0.5f, 4.0f, 5.0f);
    request.Param.ScanMode = mode;
    request.Param.ImgChannel = 1;
    request.Param.Threshold = 100;
    request.ToneA[1] = 20;
    auto* panel = new CSettingPanelDlg(&request, caps, stage.Handle(), SettingPanelServices{&driver, nullptr, nullptr, 10});
    panel->SetSelfDeleting(true);
    const HWND hwnd = panel->Create();
    shooter.Shoot(hwnd, names[mode]);
    DestroyWindow(hwnd);
  }
}

void ShootSavedSettings(Shooter& shooter) {
  // Three saved settings are stored, each holding one area. The callback passed to Save returns
  // true each time.
  SavedSettingList list;
  for (const char* name : {"Office", "photos", "Receipts"})
    list.Save(name, {AreaRequest(0.5f, 0.5f, 4.0f, 5.0f)}, [] { return true; });
  SavedSettingsContext context;
  context.list = &list;
  context.currentAreas = {AreaRequest(0.5f, 0.5f, 4.0f, 5.0f), AreaRequest(4.5f, 1.0f, 8.0f, 4.0f)};
  context.filterNames = {"None", "Sharpen"};
  CSaveSettingDlg save(context);
  save.CreateModeless(nullptr);
  ShowWindow(save.Handle(), SW_SHOWNOACTIVATE);
  shooter.Shoot(save.Handle(), "save-setting");
  // The save dialog is closed with IDCANCEL before the manager opens on the same context.
  save.Close(IDCANCEL);
  CSettingManagerDlg manager(context);
  manager.CreateModeless(nullptr);
  ShowWindow(manager.Handle(), SW_SHOWNOACTIVATE);
  shooter.Shoot(manager.Handle(), "setting-manager");
  manager.Close(IDOK);
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 if any picture failed to save, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ScanUiScreens <folder> standard|skinned\n");
    return 2;
  }
  UiEnvironment& environment = ScanUiEnvironment();
  environment.resources = GetModuleHandleA(nullptr);
  // Any second argument other than "skinned" selects the standard interface.
  environment.standardUi = std::string(argv[2]) != "skinned";
  environment.productTitle = "Scanner";
  environment.queryScanner = [](ScannerFacts& facts) {
    facts.connection = "EPP";
    facts.model = "Z93";
    return true;
  };
  // The skin library is optional. If it fails to load, none of the skin entry points is bound
  // here.
  const HMODULE skinLibrary = LoadLibraryA("ZqRes32g.dll");
  if (skinLibrary) {
    environment.skin.GetWindowRect = Bind<RES_GetWindowRectFn>(skinLibrary, "RES_GetWindowRect");
    environment.skin.GetWindowRgn = Bind<RES_GetWindowRgnFn>(skinLibrary, "RES_GetWindowRgn");
    environment.skin.GetBmpRes = Bind<RES_GetBmpResFn>(skinLibrary, "RES_GetBmpRes");
    environment.skin.GetCtrlStateCount = Bind<RES_GetCtrlStateCountFn>(skinLibrary, "RES_GetCtrlStateCount");
    environment.skin.FreeBmpRes = Bind<RES_FreeBmpResFn>(skinLibrary, "RES_FreeBmpRes");
  }
  int failures = 0;
  {
    CSkinStore store(environment.skin);
    store.LoadDialogSet();
    store.LoadPanelSet();
    // The shared environment points at the store only in skinned runs. It is reset to null before
    // the block ends, so it never keeps a pointer to the destroyed store.
    if (!environment.standardUi) environment.skins = &store;
    Shooter shooter{argv[1]};
    const Stage stage;
    PictureList none;
    ShootButtons(shooter, stage, &store, none);
    ShootBars(shooter, stage);
    ShootPanel(shooter, stage);
    ShootPreview(shooter, stage);
    ShootDialogs(shooter);
    ShootSettingPanel(shooter, stage);
    ShootSavedSettings(shooter);
    failures = shooter.failures;
    environment.skins = nullptr;
  }
  if (skinLibrary) FreeLibrary(skinLibrary);
  return failures == 0 ? 0 : 1;
}
