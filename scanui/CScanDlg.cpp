/*
 * Runs the scan dialog's start-up, layout, timers, window messages and scanner port lock, and
 * serves the ports that the scan flow, the preview imaging and the control-center action call back
 * into. The constructor wires flow_ and the scanner adapter and, only when a driver is given, the
 * preview cache and imaging. OnInit takes a fixed order: the scanner's capabilities, then the
 * settings, the window place, the children and the controls. Timer and message handlers hold a
 * Running guard while they run. OnDestroy writes the settings back and drops every child pointer.
 */
#include "CScanDlg.h"

#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"
#include "CRulerWnd.h"
#include "CScanProgressWnd.h"
#include "CSettingPanelDlg.h"
#include "CSkinStore.h"
#include "CSplashDlg.h"
#include "DialogPainting.h"
#include "RunningHandlers.h"
#include "ScanDialogLayout.h"
#include "ScanDialogTexts.h"
#include "ScanPresets.h"
#include "ScanUiIni.h"
#include "UiEnvironment.h"
#include "UiMessages.h"
#include "UiPictures.h"
#include "UiRects.h"
#include "ZqStr32.h"
#include "zqoem32.h"

using namespace scan_ids;

namespace {

// The longest time, in milliseconds, the driver waits to hand over the scanner port.
constexpr int kLockWaitMs = 15000;
// The blink timer toggles the connect button's highlight every 500 ms; the start timer ticks every
// 100 ms.
constexpr int kBlinkMs = 500, kStartMs = 100;
// The capability number asked of canScanner to learn whether scan quality is offered.
constexpr int kCanQuality = 1016;
constexpr int kOemIcon = 3000, kOemTitle = 1001;
constexpr UINT kSplashTemplate = 122;

struct Frame {
  UINT frame, skin;
};
// Where each child stands: the standard template's frame, the skin's rectangle.
constexpr Frame kVariationFrames[] = {{1057, 4001}, {1058, 4002}, {1059, 4003}, {1060, 4004}, {1061, 4005}, {1062, 4006}};

}  // namespace

CScanDlg::CScanDlg(bool standardLook, const ScanDialogServices& services, ScanDialogData& data)
    : Dialog(ScanUiEnvironment().resources, standardLook ? kStandardTemplate : kSkinnedTemplate),
      standard_(standardLook),
      services_(services),
      data_(data),
      flow_(*this, data.flags),
      scanner_(services.driver, services.oemGamma, DriverQueries{services.canScanner, services.nameList}) {
  // Without a driver there is no preview cache and imaging_ stays null, which its users check.
  if (!services.driver) return;
  previewCache_ = std::make_unique<PreviewCacheFileStore>(services.previewCachePath);
  // The reference picks the PreviewImagingHost face of this dialog for the imaging object.
  PreviewImagingHost& host = *this;
  imaging_ = std::make_unique<PreviewImaging>(*services.driver, host, *previewCache_, services.oemGamma);
}

CScanDlg::~CScanDlg() {
  if (Handle()) DestroyWindow(Handle());
}

HWND CScanDlg::CreateUI(HWND parent, bool preset) {
  const HWND hwnd = CreateModeless(parent);
  // Only a created dialog with a preview takes the preset.
  if (hwnd && preset && preview_) {
    OnPreset(preset_ids::kPresetB);
    if (const ScanRequest* active = preview_->GetActiveRequest()) {
      // The request is copied first because the loop overwrites every area's request, which may
      // include the active one, so each area reads the same source; KeepAreaPlace keeps each
      // area's own place.
      const ScanRequest applied = *active;
      for (const auto& area : preview_->Model().Areas()) area->request = KeepAreaPlace(applied, area->request);
    }
  }
  return hwnd;
}

void CScanDlg::RunModal() { DoModal(nullptr); }

bool CScanDlg::OnInit() {
  // The start timer closes the splash and opens the panel once initialisation has finished.
  if (StartTimer(kStartTimer, kStartMs)) startTimerArmed_ = true;
  // Only its window is kept: Enter or Escape closes it, and its object goes.
  if (!standard_) splash_ = (new CSplashDlg("", Handle()))->Show();
  BroadcastOpened(true);
  icon_ = LoadIconA(ScanUiEnvironment().resources, MAKEINTRESOURCEA(kIcon));
  accelerators_ = LoadAcceleratorsA(ScanUiEnvironment().resources, MAKEINTRESOURCEA(kAccelerators));
  // The scanner's capabilities come first because the resolution digit count is derived from them.
  TakeScannerAtStart();
  ReadSettings();
  PlaceWindow();
  // The skinned look hides the dialog while its children and controls are built and shows it
  // afterwards.
  if (!standard_) ShowWindow(Handle(), SW_HIDE);
  MakeChildren();
  MakeControls();
  UpdateConnectionButtons();
  LoadUserSettings();
  if (!standard_) ShowWindow(Handle(), SW_SHOW);
  // The pending control-center action comes from the profile, with none when there is no profile
  // or entry.
  centerAction_ = ControlCenterAction(
      services_.profile ? services_.profile->GetInt(scanui_ini::kControlCenter, scanui_ini::kUIAct, scanui_ini::kUIActNone)
                        : scanui_ini::kUIActNone);
  StartTimer(ControlCenterAction::kTimerId, ControlCenterAction::kTimerMs);
  initialised_ = true;
  return true;
}

void CScanDlg::BroadcastOpened(bool opened) {
  if (!openedMessage_) {
    // The ids are registered once and reused; PostMessageA to HWND_BROADCAST reaches every
    // top-level window.
    openedMessage_ = RegisterWindowMessageA("zqui is opened");
    closedMessage_ = RegisterWindowMessageA("zqui is closed");
  }
  PostMessageA(HWND_BROADCAST, opened ? openedMessage_ : closedMessage_, 0, 0);
}

void CScanDlg::TakeScannerAtStart() {
  // Without the port lock nothing is asked of the scanner: noScanner_ stays true and digitCount_
  // keeps its default.
  if (!TakePortLock()) return;
  // Stand-alone, Connect reads the capabilities itself; otherwise the scanner counts as present
  // only if the capability query succeeds.
  if (StandAlone()) {
    Connect();
  } else if (services_.driver && services_.driver->SH_GetScannerCaps(&caps_)) {
    noScanner_ = false;
  }
  digitCount_ = ResolutionDigitCount(caps_.ScanDPImax);
  ReleasePortLock();
}

void CScanDlg::ReadSettings() {
  // The one OEM icon serves as both big and small icon.
  if (HICON oemIcon = OEM_GetIconRes(kOemIcon)) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(oemIcon));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(oemIcon));
  }
  const char* title = OEM_LoadString(kOemTitle);
  // A missing OEM title becomes an empty title.
  title_ = title ? title : "";
  SetWindowTextA(Handle(), title_.c_str());
  const IniProfile* ini = services_.profile;
  if (!ini) return;
  ini->WriteString(scanui_ini::kMainControl, scanui_ini::kUITitle, title_);
  panelAtStart_ = ini->GetInt(scanui_ini::kMainControl, scanui_ini::kIsSettingOn, scanui_ini::kIsSettingOnDefault) != 0;
  const IniProfile* oem = services_.oemProfile;
  const int preset = oem ? oem->GetInt(zqoem_ini::kOemSetting, zqoem_ini::kDefScanQuality,
                                       zqoem_ini::kDefScanQualityDefault)
                         : -1;
  // The OEM default quality is used once: it is rewritten as "-1", so the next start reads the
  // main control's value. An OEM value of 2 sets quality 2 now; a missing OEM profile gives -1 and
  // the main value.
  if (preset != -1) {
    data_.quality = preset;
    oem->WriteString(zqoem_ini::kOemSetting, zqoem_ini::kDefScanQuality, "-1");
  } else {
    data_.quality = ini->GetInt(scanui_ini::kMainControl, scanui_ini::kScanQuality, scanui_ini::kScanQualityDefault);
  }
  // Quality stays disabled unless the port lock is taken; the profile's entry wins, and the
  // scanner's capability answer is only the default.
  qualityEnabled_ = false;
  if (TakePortLock()) {
    const int capability = services_.canScanner ? services_.canScanner(kCanQuality) : 0;
    qualityEnabled_ = ini->GetInt(scanui_ini::kMainControl, scanui_ini::kEnableQuality, capability) != 0;
    ReleasePortLock();
  }
  showProgress_ = OEM_ShowScanProgress() != 0;
}

void CScanDlg::PlaceWindow() {
  RECT window{};
  if (standard_) {
    GetWindowRect(Handle(), &window);
  } else {
    // In the skinned look skin rectangle 2063 gives the window size and picture 2063 the
    // background; the store is published through ScanUiEnvironment.
    window = SkinRect(2063);
    skins_ = std::make_unique<CSkinStore>(ScanUiEnvironment().skin);
    skins_->LoadDialogSet();
    ScanUiEnvironment().skins = skins_.get();
    background_ = skins_->Picture(2063, 0);
  }
  // The window is centred on the screen at its template or skin size and moved without a repaint.
  const UiRect place = CentredWindow(window.right - window.left, window.bottom - window.top,
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  MoveWindow(Handle(), place.left, place.top, place.Width(), place.Height(), FALSE);
}

RECT CScanDlg::ChildPlace(UINT id, bool previewFrame, bool button) const {
  // The skinned look places each child by its skin rectangle; the standard look takes the frame
  // control and, for the preview or a button, the area computed inside it.
  if (!standard_) return SkinRect(id);
  const RECT frame = FrameRect(Handle(), id);
  if (previewFrame) return ToRect(PreviewInFrame(FromRect(frame)));
  return button ? ToRect(ButtonInFrame(FromRect(frame))) : frame;
}

void CScanDlg::MakeChildren() {
  for (size_t k = 0; k < variations_.size(); ++k) {
    auto* button = new CSkinButton(nullptr, kKindToggle, true);
    const UINT id = kFirstVariation + static_cast<UINT>(k);
    // A button that fails to be created leaves its slot null, which EnableControl checks.
    if (button->CreateButton(Handle(), ChildPlace(standard_ ? kVariationFrames[k].frame : id, false, true), id, true)) {
      SetWindowTextA(button->Handle(), "img button");
      variations_[k] = button;
    }
  }
  PreviewServices previewServices;
  previewServices.profile = services_.profile;
  // The preview gets the scanner adapter only when a driver exists.
  previewServices.scanner = services_.driver ? &scanner_ : nullptr;
  previewServices.host = this;
  previewServices.oemGamma = services_.oemGamma;
  preview_ = new CPreviewWnd(previewServices);
  rulers_[0] = new CRulerWnd(services_.profile, preview_);
  rulers_[1] = new CRulerWnd(services_.profile, preview_);
  // Slot 0 is the horizontal ruler and slot 1 the vertical one, framed by 1063 and 1064 in the
  // standard look; a failed ruler leaves its slot null.
  for (int which = 0; which < 2; ++which) {
    const UINT id = which ? kVerticalRuler : kHorizontalRuler;
    if (!rulers_[which]->CreateRuler(Handle(), ChildPlace(standard_ ? 1063 + which : id, false, false), which == 1))
      rulers_[which] = nullptr;
  }
  progressBar_ = new CProgressBarWnd;
  if (!progressBar_->CreateBar(Handle(), ChildPlace(standard_ ? 1065 : kProgressBar, false, false)))
    progressBar_ = nullptr;
  // Without a preview the rest is skipped: the imaging flag, the ruler hookup and the shown mode
  // and resolution.
  if (!preview_->CreatePreview(Handle(), ChildPlace(standard_ ? 1066 : kPreviewWindow, standard_, false))) {
    preview_ = nullptr;
    return;
  }
  if (imaging_) imaging_->showPreviewProcess = preview_->ShowPreviewProcess();
  preview_->SetRulers(rulers_[0], rulers_[1]);
  if (const ScanRequest* active = preview_->GetActiveRequest()) {
    scanModeShown_ = active->Param.ScanMode;
    resolutionShown_ = active->Param.Resolution;
  }
}

void CScanDlg::OnTimer(UINT_PTR id) {
  const Running running(*this);
  if (id == kStartTimer) {
    // Ticks before initialisation ends are ignored; the timer stops only once the panel wanted at
    // start is open, waiting while the dialog is still hidden.
    if (!initialised_) return;
    if (IsWindow(splash_)) DestroyWindow(splash_);
    splash_ = nullptr;
    if (panelAtStart_ && !IsWindowVisible(Handle())) return;
    if (panelAtStart_ && !panel_) TogglePanel();
    StopTimer(kStartTimer);
    startTimerArmed_ = false;
  } else if (id == kBlinkTimer) {
    // The skinned connect button blinks; the standard look only flips the flag.
    blinkOn_ = !blinkOn_;
    if (!standard_ && skinButtons_.count(kConnect)) skinButtons_[kConnect]->SetHighlight(blinkOn_);
  } else if (id == ControlCenterAction::kTimerId) {
    // The control-center action waits for a visible dialog and then runs once, its timer stopped
    // first.
    if (!IsWindowVisible(Handle())) return;
    StopTimer(ControlCenterAction::kTimerId);
    centerAction_.Tick(true, *this);
  }
}

void CScanDlg::Wait(int milliseconds) {
  const DWORD start = GetTickCount();
  // The unsigned subtraction stays correct when the tick count wraps. Each round dispatches
  // pending messages and then waits at most 10 ms for new input, so an idle 1000 ms wait takes
  // about 100 rounds.
  while (GetTickCount() - start < static_cast<DWORD>(milliseconds)) {
    PumpMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void CScanDlg::WriteAction(int action) {
  if (services_.profile) services_.profile->WriteInt(scanui_ini::kControlCenter, scanui_ini::kUIAct, action);
}

bool CScanDlg::Connect() {
  // Success re-reads the capabilities, tells the panel whether hardware true gray is missing and
  // stops the blinking; failure cancels the panel at start and arms the blink timer when a window
  // exists.
  const bool connected = services_.driver && services_.driver->SS_ConnectScannerAuto() != 0;
  if (connected) {
    services_.driver->SH_GetScannerCaps(&caps_);
    if (panel_) panel_->SetNoTrueGray(caps_.CanHwTrueGray == 0);
    noScanner_ = false;
    if (blinkTimerArmed_) StopTimer(kBlinkTimer);
    blinkTimerArmed_ = false;
  } else {
    panelAtStart_ = false;
    noScanner_ = true;
    if (!blinkTimerArmed_ && Handle() && StartTimer(kBlinkTimer, kBlinkMs)) blinkTimerArmed_ = true;
  }
  if (Handle()) UpdateConnectionButtons();
  return connected;
}

void CScanDlg::UpdateConnectionButtons() {
  ApplyStates(ConnectionControls(!noScanner_, !standard_));
  if (panel_) EnableWindow(panel_->Handle(), !noScanner_);
  // With no scanner this also arms the blink timer unless it already runs.
  if (noScanner_ && !blinkTimerArmed_ && StartTimer(kBlinkTimer, kBlinkMs)) blinkTimerArmed_ = true;
}

HWND CScanDlg::Control(UINT id) const { return GetDlgItem(Handle(), static_cast<int>(id)); }

void CScanDlg::ShowControl(UINT id, bool shown) {
  if (const HWND item = Control(id)) ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
}

void CScanDlg::EnableControl(UINT id, bool enabled) {
  // The quality control can be enabled only when quality was enabled at start-up.
  if (id == kQuality) enabled = enabled && qualityEnabled_;
  // A skinned button is looked up first, then a variation button, then a plain dialog item.
  const auto button = skinButtons_.find(id);
  if (button != skinButtons_.end()) {
    button->second->EnableButton(enabled);
    return;
  }
  // The id maps to a variation slot: kFirstVariation + 2 gives variations_[2].
  if (id >= kFirstVariation && id <= kLastVariation && variations_[id - kFirstVariation]) {
    variations_[id - kFirstVariation]->EnableButton(enabled);
    return;
  }
  if (const HWND item = Control(id)) EnableWindow(item, enabled);
}

void CScanDlg::ApplyStates(const std::vector<ControlState>& states) {
  for (const ControlState& state : states) {
    // A state without shown keeps the control's visibility; enabled is always applied.
    if (state.shown) ShowControl(state.id, *state.shown);
    EnableControl(state.id, state.enabled);
  }
}

void CScanDlg::SetButtonDown(UINT id, bool down) {
  const auto button = skinButtons_.find(id);
  // Only skinned buttons have a down state; other ids are ignored.
  if (button != skinButtons_.end()) button->second->SetDown(down);
}

bool CScanDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const Running running(*this);
  switch (message) {
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<LRESULT>(icon_);
      return true;
    case WM_ACTIVATE:
      // On activation the preview is repainted without erasing, except while the window is being
      // dragged.
      if (LOWORD(wParam) != WA_INACTIVE && !dragging_ && preview_ && IsWindowVisible(preview_->Handle()))
        InvalidateRect(preview_->Handle(), nullptr, FALSE);
      return false;
    case WM_CHAR:
      // Escape stops the flow and is consumed; other characters go on.
      if (wParam == VK_ESCAPE) flow_.Stop();
      return wParam == VK_ESCAPE;
    case WM_CLOSE:
      // Closing takes the OK path: stand-alone closes the dialog, otherwise the data source is
      // asked to close it.
      OnOK();
      return true;
    case kPanelClosedMessage:
      TogglePanel();
      result = 0;
      return true;
    case WM_MEASUREITEM:
      return MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
      return DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    default:
      return false;
  }
}

bool CScanDlg::OnPaint() {
  // Minimised, the icon is centred: a 36-pixel client and a 32-pixel icon give (36 - 32 + 1) / 2 =
  // 2.
  if (IsIconic(Handle())) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    const RECT client = ClientRect();
    DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
             (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, icon_);
    EndPaint(Handle(), &paint);
    return true;
  }
  // The standard look leaves painting to the default; the skinned look draws its background into
  // an off-screen canvas, or nothing without one.
  if (standard_) return false;
  PaintBuffered(Handle(), [this](const OffscreenBitmap& canvas, HDC) {
    if (!background_) return;
    const RECT client = ClientRect();
    background_->Draw(canvas.Dc(), POINT{0, 0}, client, false);
  });
  return true;
}

bool CScanDlg::OnLButtonDown(UINT, POINT point) {
  // In the skinned look a left-button drag on the dialog moves it; screen coordinates are used
  // because the window moves under the cursor, and the panel moves by the same step.
  if (standard_) return false;
  dragging_ = true;
  CaptureMouse();
  dragFrom_ = point;
  ClientToScreen(Handle(), &dragFrom_);
  return true;
}

bool CScanDlg::OnMouseMove(UINT, POINT point) {
  if (!dragging_) return false;
  ClientToScreen(Handle(), &point);
  const int dx = point.x - dragFrom_.x, dy = point.y - dragFrom_.y;
  dragFrom_ = point;
  for (HWND window : {Handle(), panel_ ? panel_->Handle() : nullptr}) {
    RECT rect;
    if (!window || !GetWindowRect(window, &rect)) continue;
    SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

bool CScanDlg::OnLButtonUp(UINT, POINT) {
  if (!dragging_) return false;
  dragging_ = false;
  ReleaseCapture();
  return true;
}

void CScanDlg::OnOK() {
  if (StandAlone()) {
    Close(IDOK);
    return;
  }
  // Inside a data-source session the dialog is not closed here; only the data source is notified.
  if (services_.notifyDataSource) services_.notifyDataSource("TU_PrepareCloseDS");
}

void CScanDlg::OnDestroy() {
  if (const IniProfile* ini = services_.profile) {
    // Stores whether the panel is open, the quality and whether quality is enabled.
    ini->WriteInt(scanui_ini::kMainControl, scanui_ini::kIsSettingOn, panel_ ? 1 : 0);
    ini->WriteInt(scanui_ini::kMainControl, scanui_ini::kScanQuality, data_.quality);
    ini->WriteInt(scanui_ini::kMainControl, scanui_ini::kEnableQuality, qualityEnabled_ ? 1 : 0);
  }
  names_.clear();
  SaveUserSettings();
  if (panel_) DestroyWindow(panel_->Handle());
  RunningHandlers::Delete(std::move(panel_));
  // The environment's skin pointer is cleared only while it still points at this dialog's store.
  if (ScanUiEnvironment().skins == skins_.get()) ScanUiEnvironment().skins = nullptr;
  background_ = nullptr;
  progress_.Discard();
  progressImage_.reset();
  BroadcastOpened(false);
  preview_ = nullptr;
  rulers_[0] = rulers_[1] = nullptr;
  progressBar_ = nullptr;
  progressWindow_ = nullptr;
  variations_.fill(nullptr);
  skinButtons_.clear();
}

void CScanDlg::PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is posted again so the outer message loop also sees it, and pumping stops.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    // A message that became an accelerator command is not dispatched again.
    if (accelerators_ && Handle() && TranslateAcceleratorA(Handle(), accelerators_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void CScanDlg::Tell(const std::string& text) {
  // A tell callback from the services replaces the default message display.
  if (services_.tell)
    services_.tell(Handle(), text);
  else
    ShowUiMessage(Handle(), text);
}

void CScanDlg::ShowMessage(int textId) { Tell(STR_LoadString(textId)); }

void CScanDlg::ShowDeviceError() {
  // Without a driver the error is treated as kErrNoScanner; a code with no text id shows nothing.
  const int code = services_.driver ? services_.driver->SH_GetErrCode() : int{kErrNoScanner};
  if (const int id = DriverErrorTextId(code)) ShowMessage(id);
}

void CScanDlg::SetWaitCursor(bool wait) { SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

// The lock nests: only the outermost take asks the driver for the port, and a failed first take
// leaves the depth at 0.
bool CScanDlg::TakePortLock() {
  if (!services_.driver) return false;
  if (lockDepth_ == 0) {
    heldToken_ = services_.driver->SH_GetScanPort(kLockWaitMs);
    if (!heldToken_) return false;
  }
  ++lockDepth_;
  return true;
}

void CScanDlg::ReleasePortLock() {
  // Only the last release returns the port: take, take, release leaves depth 1 and the port held.
  // A release at depth 0 is ignored.
  if (lockDepth_ == 0 || --lockDepth_ > 0) return;
  services_.driver->SH_ReleaseScanPort(heldToken_);
  heldToken_ = 0;
}

bool CScanDlg::ScannerReady() { return services_.driver && services_.driver->SH_IsScannerReady() != 0; }
bool CScanDlg::CarriageMoving() { return services_.driver && services_.driver->SH_MotorIsBusy(0) != 0; }
bool CScanDlg::StandAlone() { return services_.standAlone && services_.standAlone(); }
bool CScanDlg::DialogActive() { return IsWindowVisible(Handle()) && IsWindowEnabled(Handle()); }
// With no session the dialog counts as idle.
bool CScanDlg::SessionIdle() { return !services_.session || services_.session->sessionIdle != 0; }

void CScanDlg::SetSessionIdle(bool idle) {
  if (services_.session) services_.session->sessionIdle = idle ? 1 : 0;
}

bool CScanDlg::DataSourceSessionOpen() {
  // A session counts as open when its flag is set or it holds a port token.
  return services_.session && (services_.session->sessionOpen || services_.session->portToken != 0);
}

bool CScanDlg::NotifyDataSource() {
  return services_.notifyDataSource && services_.notifyDataSource("TU_PrepareXfer");
}

void CScanDlg::ShowProgressFace(bool progress) {
  // Without a progress bar nothing changes.
  if (!progressBar_) return;
  if (progress)
    progressBar_->ShowProgressFace();
  else
    progressBar_->ShowTextFace();
}

void CScanDlg::TakeFocus() {
  if (Handle()) SetFocus(Handle());
}
