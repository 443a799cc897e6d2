/*
 * Runs the settings panel that sits beside the scan dialog and edits, in place, the ScanRequest
 * the model points at. OnInit builds standard controls or skinned buttons, then the step buttons
 * and three displays. UpdateLayout keeps the checks, labels and displays in step with the model's
 * image type, selected value and tone set. Commands go through Command to the model or to request
 * fields, and each change is reported to the host for a refresh. The tone set and value index are
 * restored from the profile on construction and written back on destroy.
 */
#include "CSettingPanelDlg.h"

#include <algorithm>

#include "CDigitWnd.h"
#include "CGammaWnd.h"
#include "CInfoWnd.h"
#include "CSkinStore.h"
#include "DialogPainting.h"
#include "ScanUiIni.h"
#include "SettingPanelLayout.h"
#include "UiEnvironment.h"
#include "UiRects.h"
#include "ZqStr32.h"

namespace {

namespace ini = scanui_ini;
// The longest wait for the driver's port lock before calibrating or asking whether colours can be
// corrected.
constexpr int kPortLockWaitMs = 15000;
// Popup menu item ids: filter items 205-214 stand for filters 0-9, and pattern items 221-250 for
// patterns 0-29.
constexpr int kFirstFilterCommand = 205, kLastFilterCommand = 214;
constexpr int kFirstPatternCommand = 221, kLastPatternCommand = 250;

struct PanelControl {
  int id, kind, textId;
};
// Kinds as the skin buttons take them: 0 push, 2 radio or check.
const PanelControl kControls[] = {
    {3020, 2, 2015}, {3021, 2, 2305}, {3022, 2, 2017}, {3023, 2, 2018}, {3024, 2, 2019}, {3025, 2, 2020},
    {3026, 2, 2021}, {3027, 2, 2022}, {3040, 2, 2061}, {3041, 2, 2062}, {3042, 2, 2063}, {3043, 2, 2064},
    {3050, 0, 2065}, {3051, 0, 2066}, {3052, 2, 2067}, {3053, 2, 2068}, {3054, 2, 2069}, {3060, 0, 2070},
    {3061, 0, 2071},
};

// toneSet must be 0-3. The colour is used for the info caption of the values after exposure.
COLORREF ToneSetColour(int toneSet) {
  static const COLORREF kColours[] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 146, 255)};
  return kColours[toneSet];
}

UiRect SkinPlace(int id) { return FromRect(SkinRect(static_cast<UINT>(id))); }

// Shows the wait cursor for the life of the object.
class BusyCursor {
 public:
  BusyCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~BusyCursor() { SetCursor(previous_); }

 private:
  HCURSOR previous_;
};

}  // namespace

// The dialog resource depends on whether the UI is standard or skinned, and the smallest
// resolution is never below 10. The saved tone set and value index are restored before the request
// is set with channel 1; OnInit sets it again with the driver's default channel.
CSettingPanelDlg::CSettingPanelDlg(ScanRequest* request, const ScannerCaps& caps, HWND scanDialog,
                                   const SettingPanelServices& services)
    : DrawnDialog(ScanUiEnvironment().standardUi ? 121 : 4023, "", scanDialog),
      services_(services),
      standard_(ScanUiEnvironment().standardUi),
      model_(caps.ScanDPImax, caps.CanHwTrueGray == 0),
      minResolution_(std::max<int>(caps.ScanDPImin, 10)) {
  if (services_.profile)
    model_.Restore(services_.profile->GetInt(ini::kAdvanceSetting, ini::kImgChannel, ini::kImgChannelDefault),
                   services_.profile->GetInt(ini::kAdvanceSetting, ini::kGammaState, ini::kGammaStateDefault));
  model_.SetRequest(request, 1);
}

bool CSettingPanelDlg::OnInit() {
  // The order matters: UpdateLayout reaches info_, gamma_ and digits_ through UpdateDisplays, so
  // the displays must exist before it runs.
  PlaceBesideDialog();
  if (Standard()) {
    MakeStandardControls();
  } else {
    MakeSkinButtons();
  }
  MakeStepButtons();
  MakeDisplays();
  model_.SetRequest(model_.Request(), DefaultChannel());
  if (services_.driver) {
    filterNames_ = services_.driver->FilterNames();
    patternNames_ = services_.driver->PatternNames();
  }
  // This is checked once, under the port lock. If the lock cannot be taken, the button stays
  // enabled.
  EnableControl(3021, CanCorrectColours());
  UpdateLayout();
  return true;
}

void CSettingPanelDlg::PlaceBesideDialog() {
  RECT panel{};
  if (Standard()) {
    GetWindowRect(Handle(), &panel);
    SetWindowTextA(Handle(), STR_LoadString(2050));
  } else {
    // In skinned mode the panel takes the size of skin rectangle 3062.
    panel = SkinRect(3062);
    SetWindowPos(Handle(), nullptr, 0, 0, panel.right - panel.left, panel.bottom - panel.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT dialog{};
  // Without a parent dialog, the panel is just shown where it is.
  if (!parent_ || !GetWindowRect(parent_, &dialog)) {
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    return;
  }
  // The scan dialog is moved through each left position DialogMoves yields. The panel is then put
  // against the dialog's right edge, at the same top.
  for (int left : SettingPanelLayout::DialogMoves(GetSystemMetrics(SM_CXSCREEN), dialog.left,
                                                  dialog.right - dialog.left, panel.right - panel.left)) {
    SetWindowPos(parent_, nullptr, left, dialog.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  GetWindowRect(parent_, &dialog);
  SetWindowPos(Handle(), nullptr, dialog.right, dialog.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CSettingPanelDlg::MakeSkinButtons() {
  const CSkinStore* store = ScanUiEnvironment().skins;
  for (const PanelControl& control : kControls) {
    // Each button takes the skin states for its id, or none without a skin store, and its tip from
    // the table's string id.
    auto* button = new CSkinButton(store ? store->GetStates(control.id) : nullptr, control.kind, false);
    button->CreateButton(Handle(), SkinRect(control.id), control.id);
    button->SetTipText(STR_LoadString(control.textId));
    skinButtons_[control.id] = button;
  }
}

void CSettingPanelDlg::MakeStandardControls() {
  for (const PanelControl& control : kControls)
    if (const HWND item = GetDlgItem(Handle(), control.id)) SetWindowTextA(item, STR_LoadString(control.textId));
}

void CSettingPanelDlg::MakeStepButtons() {
  const int digits = model_.Digits();
  if (Standard()) {
    const RECT area = ControlRect(1069);
    // The eight step pictures are resources 545-552; they are deleted in OnDestroy.
    for (int i = 0; i < 8; ++i)
      stepPictures_.push_back(static_cast<HBITMAP>(LoadImageA(ScanUiEnvironment().resources, MAKEINTRESOURCEA(545 + i),
                                                              IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    for (const StepPlace& place : SettingPanelLayout::StandardStepButtons(FromRect(area), digits)) {
      const UiRect& r = place.rect;
      const HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_BITMAP, r.left, r.top, r.Width(),
                                          r.Height(), Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                                          ScanUiEnvironment().resources, nullptr);
      // Buttons 3010-3017 use pictures 0-7. Button 3018 reuses 3013's picture (3), and 3019 reuses
      // 3017's (7).
      const int picture = place.id >= 3018 ? (place.id == 3018 ? 3 : 7) : place.id - 3010;
      SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(stepPictures_[picture]));
    }
    return;
  }
  const CSkinStore* store = ScanUiEnvironment().skins;
  for (const StepPlace& place : SettingPanelLayout::SkinnedStepButtons(SkinPlace, digits)) {
    // In skinned mode, likewise, 3018 and 3019 take the skins of 3013 and 3017. Their tips are
    // those buttons' strings (2027 + id - 3010, so 2030 and 2034) with "0" appended.
    const int pictureId = place.id == 3018 ? 3013 : place.id == 3019 ? 3017 : place.id;
    auto* button = new CSkinButton(store ? store->GetStates(pictureId) : nullptr, 4, true);
    button->CreateButton(Handle(), ToRect(place.rect), place.id);
    button->SetTipText(std::string(STR_LoadString(place.id >= 3018 ? (place.id == 3018 ? 2030 : 2034) : 2027 + place.id - 3010)) +
                       (place.id >= 3018 ? "0" : ""));
    button->SetRepeatTarget(this);
    skinButtons_[place.id] = button;
  }
}

void CSettingPanelDlg::MakeDisplays() {
  const bool special = ScanUiEnvironment().specialEdition;
  const RECT info = Standard() ? ControlRect(1068) : ToRect(SettingPanelLayout::InfoPlace(special));
  const RECT gamma = Standard() ? ControlRect(1070) : ToRect(SettingPanelLayout::GammaPlace(special));
  const RECT control = ControlRect(1069);
  const RECT digits = Standard() ? ToRect(SettingPanelLayout::DigitPlace(FromRect(control)))
                                 : SkinRect(3000);
  info_ = new CInfoWnd(STR_LoadString(2015), CInfoWnd::kCentred, RGB(255, 255, 255), RGB(0, 0, 0), false);
  info_->CreateDisplay(Handle(), info, kInfoId);
  CGammaWnd::Values values;
  values.smallestResolution = minResolution_;
  values.largestResolution = model_.MaxResolution();
  // The gamma window gets a pointer into histogram_, which UpdateCurves refills in the same
  // buffer.
  values.histogram = histogram_.data();
  gamma_ = new CGammaWnd(values);
  gamma_->CreateDisplay(Handle(), gamma, kGammaId);
  digits_ = new CDigitWnd(3001, 0, model_.NoTrueGray(), model_.Digits());
  digits_->CreateDisplay(Handle(), digits, kDigitId);
}

// Returns an empty rectangle when the control is absent; otherwise, the control's place in this
// dialog's client coordinates.
RECT CSettingPanelDlg::ControlRect(int id) const {
  RECT rect{};
  const HWND item = GetDlgItem(Handle(), id);
  if (!item) return rect;
  GetWindowRect(item, &rect);
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The driver's default ImgChannel, or 1 when there is no driver or it gives no defaults.
int CSettingPanelDlg::DefaultChannel() {
  ScanRequest defaults{};
  return services_.driver && services_.driver->DefaultRequest(defaults) ? defaults.Param.ImgChannel : 1;
}

void CSettingPanelDlg::ShowRequest(ScanRequest* request) {
  model_.SetRequest(request, DefaultChannel());
  // The request may be set before the window exists; the controls are updated only once it does.
  if (Handle()) UpdateLayout();
}

void CSettingPanelDlg::SetNoTrueGray(bool noTrueGray) {
  model_.SetNoTrueGray(noTrueGray);
  if (Handle()) UpdateLayout();
}

void CSettingPanelDlg::UpdateLayout() {
  // The model follows the image type first, so the displays, checks and labels below read the
  // result.
  model_.FollowImageType();
  UpdateDisplays();
  EnableControl(3040, model_.ToneSetZeroEnabled());
  UpdateChecks();
  ShowValueButtons();
  const int mode = model_.ImageType();
  // Image types 1 and 3 label the first tone-set button with string 2060; the other types use
  // 2061.
  const std::string toneSetZero = STR_LoadString(mode == 1 || mode == 3 ? 2060 : 2061);
  if (Standard()) {
    SetDlgItemTextA(Handle(), 3040, toneSetZero.c_str());
  } else {
    skinButtons_[3040]->SetTipText(toneSetZero);
    // In skinned mode, button 3054 is disabled on every layout update.
    EnableControl(3054, false);
  }
}

void CSettingPanelDlg::UpdateDisplays() {
  const int index = model_.ValueIndex();
  // The value index picks the caption: index 0 shows string 2015, the same text that button 3020
  // carries.
  info_->SetText(STR_LoadString(2015 + index));
  // Values up to exposure are labelled in white, and later ones in the tone set's colour; for
  // example, tone set 1 is red.
  info_->SetTextColour(index <= kValueExposure ? RGB(255, 255, 255) : ToneSetColour(model_.ToneSet()));
  const ScanRequest* request = model_.Request();
  if (index == kValueResolution && request) {
    gamma_->SetValues(0, request->Param.Resolution, 0, 0);
  } else if (index == kValueExposure && request) {
    gamma_->SetValues(1, request->Param.Exposure[1], request->Param.Exposure[2], request->Param.Exposure[3]);
  } else {
    UpdateCurves();
    if (index == kValueThreshold && request) gamma_->SetValues(7, request->Param.Threshold, 0, 0);
  }
  digits_->SetMode(index == kValueExposure ? 1 : 0, model_.ExposureColour());
  digits_->SetValue(model_.DisplayValue());
}

void CSettingPanelDlg::UpdateCurves() {
  const ScanRequest* request = model_.Request();
  const int mode = model_.ImageType(), toneSet = model_.ToneSet();
  const uint8_t* tables = nullptr;
  if (request && services_.driver && mode != 2) {
    // Image type 0 builds the tables of tone sets 1-3 back to back, with set 2 at offset 256.
    // Other types build only the selected set at offset 0, and type 2 passes no tables.
    const int first = mode == 0 ? 1 : toneSet, last = mode == 0 ? 3 : toneSet;
    for (int set = first; set <= last; ++set)
      services_.driver->ToneTable(toneTables_.data() + 256 * (set - first), request->ToneA[set], request->ToneB[set],
                                  request->ToneC[set], request->ToneD[set], request->ToneE[set]);
    tables = toneTables_.data();
  }
  // The histogram is cleared first, so without a driver the graph gets zeros.
  std::fill(histogram_.begin(), histogram_.end(), 0.0);
  if (services_.driver) services_.driver->Histogram(histogram_.data(), static_cast<int16_t>(toneSet));
  gamma_->SetCurves(tables, histogram_.data(), static_cast<short>(toneSet), static_cast<short>(mode));
}

void CSettingPanelDlg::UpdateChecks() {
  const ScanRequest* request = model_.Request();
  const int index = model_.ValueIndex();
  // Value buttons act as radio buttons keyed by id - kFirstValueButton. Button 3021, the
  // colour-table toggle, is set from the model instead.
  for (int id = 3020; id <= 3027; ++id)
    if (id != 3021) SetChecked(id, id - kFirstValueButton == index);
  for (int set = 0; set < 4; ++set) SetChecked(kFirstToneSetButton + set, set == model_.ToneSet());
  SetChecked(3052, request && request->Invert);
  SetChecked(3053, request && request->FillEdges);
  SetChecked(3021, model_.ColourTableApplied());
  // The pattern menu button is enabled only for image type 3.
  EnableControl(3051, model_.ImageType() == 3);
}

void CSettingPanelDlg::ShowValueButtons() {
  // Line art (image type 2) swaps button 3022 for 3027. Buttons 3022-3026 are then disabled in
  // standard mode and hidden in skinned mode.
  const bool lineArt = model_.ImageType() == 2;
  ShowWindow(GetDlgItem(Handle(), 3027), lineArt ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(Handle(), 3022), lineArt ? SW_HIDE : SW_SHOW);
  for (int id = 3022; id <= 3026; ++id) {
    if (Standard()) {
      EnableControl(id, !lineArt);
    } else {
      ShowWindow(GetDlgItem(Handle(), id), lineArt ? SW_HIDE : SW_SHOW);
    }
  }
}

void CSettingPanelDlg::SetChecked(int id, bool on) {
  if (!Standard()) {
    // Ids that have no skin button are ignored.
    if (const auto found = skinButtons_.find(id); found != skinButtons_.end()) found->second->SetDown(on);
    return;
  }
  CheckDlgButton(Handle(), id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CSettingPanelDlg::EnableControl(int id, bool on) {
  if (!Standard()) {
    if (const auto found = skinButtons_.find(id); found != skinButtons_.end()) found->second->EnableButton(on);
    return;
  }
  EnableWindow(GetDlgItem(Handle(), id), on);
}

bool CSettingPanelDlg::OnCommand(int id, int code, HWND control) {
  if (id == IDOK || id == IDCANCEL) return true;  // Enter and Escape do not close the panel
  // The wait cursor stays up until the command returns. Ids that are not handled here go to the
  // base dialog.
  const BusyCursor busy;
  return Command(id) || Dialog::OnCommand(id, code, control);
}

bool CSettingPanelDlg::Command(int id) {
  if (id >= kFirstStepButton && id <= kLastStepButton) {
    OnStep(id);
  } else if (id >= 3020 && id <= 3027) {
    OnSelectValue(id);
  } else if (id >= kFirstToneSetButton && id <= kFirstToneSetButton + 3) {
    OnSelectToneSet(id);
  } else if (id == 3050 || id == 3051) {
    OnMenu(id);
  } else if (id == 3052 || id == 3053) {
    if (ScanRequest* request = model_.Request()) {
      if (id == 3052) {
        // Each flag toggles between 0 and 1; then the checks are updated and the host refreshes.
        request->Invert = request->Invert ? 0 : 1;
      } else {
        request->FillEdges = request->FillEdges ? 0 : 1;
      }
      UpdateChecks();
      if (services_.host) services_.host->Refresh(true, false);
    }
  } else if (id >= kFirstFilterCommand && id <= kLastFilterCommand) {
    OnFilter(id - kFirstFilterCommand);
  } else if (id >= kFirstPatternCommand && id <= kLastPatternCommand) {
    OnPattern(id - kFirstPatternCommand);
  } else if (id == 3060) {
    OnCalibrate();
  } else if (id == 3061) {
    OnDefaults();
  } else {
    return false;
  }
  return true;
}

void CSettingPanelDlg::OnStep(int id) {
  const StepEffect effect = model_.Step(id);
  if (effect == StepEffect::kNone) return;
  SettingPanelHost* host = services_.host;
  // A resolution step refreshes the host with false as its first argument, and other steps with
  // true. An exposure step also passes the exposure colour plus 1, or -1 without true gray.
  if (host && effect == StepEffect::kResolution) host->ResolutionChanged(*model_.Request());
  if (host && effect == StepEffect::kExposure)
    host->ExposureChanged(*model_.Request(), model_.NoTrueGray() ? -1 : model_.ExposureColour() + 1);
  if (host) host->Refresh(effect != StepEffect::kResolution, false);
  UpdateDisplays();
}

void CSettingPanelDlg::OnSelectValue(int id) {
  // Button 3021 toggles the colour table and updates only its own check.
  if (id == 3021) {
    model_.ToggleColourTable();
    SetChecked(3021, model_.ColourTableApplied());
    return;
  }
  if (!model_.SelectValue(id - kFirstValueButton)) return;
  UpdateDisplays();
  UpdateChecks();
}

void CSettingPanelDlg::OnSelectToneSet(int id) {
  if (!model_.SelectToneSet(id - kFirstToneSetButton)) return;
  // The host is refreshed only for image types other than 0.
  if (services_.host && model_.ImageType() != 0) services_.host->Refresh(true, false);
  UpdateLayout();
}

// The halftone menu applies a pattern while its item is highlighted; a menu
// closed without a choice puts back the pattern that was set before.
void CSettingPanelDlg::OnMenu(int id) {
  ScanRequest* request = model_.Request();
  if (!request) return;
  const bool filters = id == 3050;
  const std::vector<std::string>& names = filters ? filterNames_ : patternNames_;
  const int first = filters ? kFirstFilterCommand : kFirstPatternCommand;
  const int current = filters ? request->Filter : request->HTPattern;
  // The skinned pattern menu marks the pattern last picked from it, not the request's current one.
  const int marked = filters || Standard() ? current : lastHalftone_;
  const HMENU menu = CreatePopupMenu();
  // Items are capped at the command range, so at most 10 filters or 30 patterns appear.
  for (size_t i = 0; i < names.size() && first + static_cast<int>(i) <= (filters ? kLastFilterCommand : kLastPatternCommand); ++i)
    AppendMenuA(menu, MF_STRING | (static_cast<int>(i) == marked ? MF_CHECKED : 0), first + i, names[i].c_str());
  POINT cursor{};
  GetCursorPos(&cursor);
  const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, cursor.x, cursor.y, 0, Handle(), nullptr));
  DestroyMenu(menu);
  // A chosen item goes through Command to OnFilter or OnPattern. Closing the pattern menu without
  // a choice restores the pattern that highlighting in OnMessage may have changed.
  if (chosen) {
    Command(chosen);
  } else if (!filters && request->HTPattern != current) {
    request->HTPattern = static_cast<int16_t>(current);
    if (services_.host) services_.host->Refresh(true, false);
  }
}

void CSettingPanelDlg::OnFilter(int filter) {
  ScanRequest* request = model_.Request();
  // Choosing the filter already set does nothing and triggers no refresh.
  if (!request || request->Filter == filter) return;
  request->Filter = static_cast<int16_t>(filter);
  if (services_.host) services_.host->Refresh(true, true);
}

void CSettingPanelDlg::OnPattern(int pattern) {
  ScanRequest* request = model_.Request();
  if (!request) return;
  request->HTPattern = static_cast<int16_t>(pattern);
  lastHalftone_ = pattern;
  if (services_.host) services_.host->Refresh(true, true);
}

void CSettingPanelDlg::OnDefaults() {
  ScanRequest defaults{};
  // This needs a request and the driver's defaults. ShowRequest then redraws the whole panel from
  // the changed request.
  if (!model_.Request() || !services_.driver || !services_.driver->DefaultRequest(defaults)) return;
  model_.ApplyDefaults(defaults, services_.oemGamma);
  ShowRequest(model_.Request());
  if (services_.host) services_.host->Refresh(true, true);
}

void CSettingPanelDlg::OnCalibrate() {
  // Calibration is skipped when the port lock is not obtained within 15 seconds.
  if (!services_.driver || !services_.driver->TakePortLock(kPortLockWaitMs)) return;
  services_.driver->Calibrate();
  services_.driver->ReleasePortLock();
}

bool CSettingPanelDlg::CanCorrectColours() {
  // Without a driver, or without the lock, colour correction is taken to be possible.
  if (!services_.driver || !services_.driver->TakePortLock(kPortLockWaitMs)) return true;
  const bool can = services_.driver->CanCorrectColours();
  services_.driver->ReleasePortLock();
  return can;
}

void CSettingPanelDlg::StartRepeat(UINT id) {
  repeat_.Start(static_cast<int>(id));
  StartTimer(StepRepeat::kTimerId, StepRepeat::kTickMs);
}

void CSettingPanelDlg::StopRepeat() {
  // The timer is stopped only when repeat_ reports that a repeat was running.
  if (repeat_.Stop()) StopTimer(StepRepeat::kTimerId);
}

void CSettingPanelDlg::OnTimer(UINT_PTR id) {
  // repeat_ decides on which ticks the held step button fires again.
  if (id == StepRepeat::kTimerId && repeat_.Tick()) OnStep(repeat_.ButtonId());
}

bool CSettingPanelDlg::OnPaint() {
  if (!Standard()) return DrawnDialog::OnPaint();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(Handle(), &paint);
  // In standard mode, only control 1083's rectangle is painted, in black.
  const RECT black = ControlRect(1083);
  FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(Handle(), &paint);
  return true;
}

void CSettingPanelDlg::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  canvas.Fill(RGB(0, 0, 0));
  const CSkinStore* store = ScanUiEnvironment().skins;
  DrawBackground(store ? store->Picture(3062, 0) : nullptr, canvas, paintDc);
}

bool CSettingPanelDlg::OnLButtonDown(UINT, POINT) {
  dragging_ = true;
  // Screen positions are used because the panel itself moves under the cursor.
  GetCursorPos(&dragFrom_);
  CaptureMouse();
  return true;
}

bool CSettingPanelDlg::OnMouseMove(UINT, POINT) {
  if (!dragging_) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  // Each move shifts by the change since the last one: going from (100, 100) to (103, 98) moves by
  // 3 and -2. In skinned mode the scan dialog moves along with the panel.
  const int dx = cursor.x - dragFrom_.x, dy = cursor.y - dragFrom_.y;
  dragFrom_ = cursor;
  for (const HWND window : {Handle(), Standard() ? nullptr : parent_}) {
    RECT place{};
    if (!window || !GetWindowRect(window, &place)) continue;
    SetWindowPos(window, nullptr, place.left + dx, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

bool CSettingPanelDlg::OnLButtonUp(UINT, POINT) {
  if (!dragging_) return false;
  dragging_ = false;
  ReleaseCapture();
  return true;
}

bool CSettingPanelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
  // Closing from the system menu asks the scan dialog to close the panel; returning false lets the
  // default handling go on as well.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && parent_)
    PostMessageA(parent_, kCloseMessage, 0, 0);
  const int item = LOWORD(wParam);
  // For image type 3, highlighting a pattern item applies it at once. OnMenu undoes this if the
  // menu closes without a choice.
  if (message == WM_MENUSELECT && !(HIWORD(wParam) & MF_POPUP) && item >= kFirstPatternCommand &&
      item <= kLastPatternCommand && model_.ImageType() == 3 && model_.Request()) {
    model_.Request()->HTPattern = static_cast<int16_t>(item - kFirstPatternCommand);
    if (services_.host) services_.host->Refresh(true, false);
  }
  return false;
}

void CSettingPanelDlg::OnDestroy() {
  StopRepeat();
  if (services_.profile) {
    // The tone set and value index go back to the keys the constructor restored them from.
    services_.profile->WriteInt(ini::kAdvanceSetting, ini::kImgChannel, model_.ToneSet());
    services_.profile->WriteInt(ini::kAdvanceSetting, ini::kGammaState, model_.ValueIndex());
  }
  for (const HBITMAP picture : stepPictures_) DeleteObject(picture);
  stepPictures_.clear();
  skinButtons_.clear();
}
