// The scan dialog's commands: scanning, the panel, the popups' items, the
// presets, the variations, the tools and the displays they refresh.
#include "CAboutDlg.h"
#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"
#include "CRulerWnd.h"
#include "CSaveSettingDlg.h"
#include "CScanDlg.h"
#include "CSettingManagerDlg.h"
#include "CSettingPanelDlg.h"
#include "CSkinStore.h"
#include "DigitLayout.h"
#include "RunningHandlers.h"
#include "ScanDialogTexts.h"
#include "ScanPresets.h"
#include "UiEnvironment.h"
#include "UiRects.h"
#include "ZqStr32.h"

using namespace scan_ids;
using namespace menu_ids;

namespace {

// Text ids for the popup names and for the quality and saved-settings items. kTextModes is the
// first of four consecutive ids that Names(0) reads one by one.
constexpr int kTextModes = 2152, kTextResolutions = 2114, kTextPapers = 2115;
constexpr int kTextSave = 2108, kTextManage = 2116, kTextCompressed = 2303, kTextUncompressed = 2304;

}  // namespace

// The Running object is built on the dialog before the command is dispatched and lives until
// Command returns.
bool CScanDlg::OnCommand(int id, int, HWND) {
  const Running running(*this);
  return Command(id);
}

// The switch handles the fixed ids first. Any other id falls through to the range checks for items
// of the popups built here, so a fixed id that lay inside a range would be taken by the switch.
// Returns false only for ids that neither the switch nor a range claims.
bool CScanDlg::Command(int id) {
  const unsigned item = static_cast<unsigned>(id);
  switch (id) {
    case kScan: flow_.Scan(); return true;
    case kPreview: flow_.Preview(); return true;
    case kStop:
    case kEscape:
    case IDCANCEL: flow_.Stop(); return true;
    case kConnect: flow_.ConnectButton(); return true;
    case kPanel: TogglePanel(); return true;
    // Mode names come from Names(0), which loads four separate strings instead of splitting one.
    case kScanMode: ShowPopup(ScanModeMenu(Names(0))); return true;
    case kResolution: ShowPopup(ResolutionMenu(Names(kTextResolutions))); return true;
    // The paper menu also gets the preview's auto-edge state, which is false when there is no
    // preview.
    case kPaper: ShowPopup(PaperMenu(Names(kTextPapers), preview_ && preview_->AutoEdge())); return true;
    case kQuality:
      ShowPopup(QualityMenu(STR_LoadString(kTextUncompressed), STR_LoadString(kTextCompressed), data_.quality));
      return true;
    // Names are collected in list order, because OnSavedSetting maps id - kFirstSavedSetting back
    // to an index into this same list.
    case kSavedSettings: {
      std::vector<std::string> saved;
      for (const SavedSetting& setting : data_.saved.Settings()) saved.push_back(setting.name);
      ShowPopup(SavedSettingsMenu(STR_LoadString(kTextSave), STR_LoadString(kTextManage), saved));
      return true;
    }
    case kSaveSetting: OpenSavedSettingsDialog(false); return true;
    case kManageSettings: OpenSavedSettingsDialog(true); return true;
    case kAddArea: if (preview_) preview_->AddScanArea(nullptr, 0, 0, 0, 0, 0); return true;
    case kDeleteArea: if (preview_) preview_->DeleteActiveArea(); return true;
    // Both tools share one handler. The preview gets mode 1 for the area tool and 0 for zoom, and
    // the two buttons are set so that exactly one of them is down.
    case kAreaTool:
    case kZoomTool:
      if (preview_) preview_->SetToolMode(id == kAreaTool ? 1 : 0);
      SetButtonDown(kAreaTool, id == kAreaTool);
      SetButtonDown(kZoomTool, id == kZoomTool);
      return true;
    // OnUnits ignores which unit button was pressed and flips the current unit.
    case kInches:
    case kCentimetres: OnUnits(); return true;
    case kAbout: CAboutDlg().DoModal(Handle()); return true;
    case kClose:
    case IDOK: OnOK(); return true;
    case preset_ids::kPresetA:
    case preset_ids::kPresetB:
    case preset_ids::kPresetC: OnPreset(item); return true;
    default: break;
  }
  // Mode items pass a zero-based index, so kFirstMode + 2 gives mode 2. Resolution, paper and
  // saved-setting items pass the raw id, and their handlers subtract the first id themselves. The
  // paper range ends at kAutoEdge, so the auto-edge toggle also goes through OnPaperItem.
  if (item >= kFirstMode && item <= kLastMode) OnScanModeItem(static_cast<int>(item - kFirstMode));
  else if (item >= kFirstResolution && item <= kLastResolution) OnResolutionItem(item);
  else if (item >= kFirstPaper && item <= kAutoEdge) OnPaperItem(item);
  else if (item == kUncompressed || item == kCompressed) data_.quality = QualityOfItem(item);
  else if (item >= kFirstSavedSetting && item <= kLastSavedSetting) OnSavedSetting(item);
  else if (item >= kFirstVariation && item <= kLastVariation) OnVariation(static_cast<int>(item - kFirstVariation));
  else return false;
  return true;
}

// Each text id's list is built on first use and cached in names_; later calls return the cached
// entry by reference. Id 0 is special and yields four strings starting at kTextModes. Any other id
// yields one string split by SplitNames.
const std::vector<std::string>& CScanDlg::Names(int textId) {
  auto found = names_.find(textId);
  if (found != names_.end()) return found->second;
  std::vector<std::string> names;
  if (textId == 0) {
    for (int mode = 0; mode < 4; ++mode) names.push_back(STR_LoadString(kTextModes + mode));
  } else {
    names = SplitNames(STR_LoadString(textId));
  }
  return names_[textId] = names;
}

// Null when there is no preview or no active area. Every handler that edits the request checks for
// this first.
ScanRequest* CScanDlg::ActiveRequest() {
  ScanAreaModel* area = preview_ ? preview_->GetActiveArea() : nullptr;
  return area ? &area->request : nullptr;
}

// A missing first ruler counts as inches. Otherwise a nonzero GetUnit means inches, which matches
// how OnUnits flips the unit.
bool CScanDlg::RulerInches() const { return !rulers_[0] || rulers_[0]->GetUnit(); }

// The area size is requested in hundredths of the current ruler unit and shown together with the
// preview's byte estimate. Nothing happens without a preview.
void CScanDlg::RefreshSizeDisplay() {
  if (!preview_) return;
  const auto size = preview_->GetAreaSizeHundredths(RulerInches());
  ShowInfo(preview_->EstimateImageBytes(), size.first, size.second);
}

// Closing destroys the window before the object is handed to RunningHandlers::Delete. Opening
// needs a scanner and an active request. In the skinned look, the panel button's down state and
// the skin's panel set follow the panel open or closed.
void CScanDlg::TogglePanel() {
  SetWaitCursor(true);
  if (panel_) {
    DestroyWindow(panel_->Handle());
    RunningHandlers::Delete(std::move(panel_));
    if (!standard_) {
      SetButtonDown(kPanel, false);
      if (skins_) skins_->FreePanelSet();
    }
    panelAtStart_ = false;
  } else if (!noScanner_ && ActiveRequest()) {
    if (!standard_) {
      SetButtonDown(kPanel, true);
      if (skins_) skins_->LoadPanelSet();
    }
    SettingPanelServices services;
    // The panel receives the dialog's scanner only when a driver service is present; otherwise it
    // gets null.
    services.driver = services_.driver ? &scanner_ : nullptr;
    services.host = this;
    services.profile = services_.profile;
    services.oemGamma = services_.oemGamma;
    panel_ = std::make_unique<CSettingPanelDlg>(ActiveRequest(), caps_, Handle(), services);
    // If Create fails, the object is dropped and panel_ stays empty, so the next toggle tries to
    // open the panel again.
    if (!panel_->Create()) {
      panel_.reset();
    } else {
      ShowWindow(panel_->Handle(), SW_SHOW);
      SetFocus(panel_->Handle());
      // The panel is told there is no true gray when the capability flag is zero.
      panel_->SetNoTrueGray(caps_.CanHwTrueGray == 0);
      panelAtStart_ = true;
    }
  }
  SetWaitCursor(false);
}

// Picking the mode that is already shown (scanModeShown_) does nothing, so the channel is not
// reset again.
void CScanDlg::OnScanModeItem(int mode) {
  ScanRequest* request = ActiveRequest();
  if (!request || mode == scanModeShown_) return;
  request->Param.ScanMode = static_cast<int16_t>(mode);
  ShowScanMode(mode);
  // For modes other than colour, the image channel is copied from the driver's default request.
  // This happens only if the port lock is obtained, and the lock is released right after the
  // query. If GetDefaultRequest fails, the channel is left unchanged.
  if (mode != kScanColour && services_.driver && TakePortLock()) {
    ScanRequest defaults{};
    if (services_.driver->GetDefaultRequest(&defaults, services_.oemGamma))
      request->Param.ImgChannel = defaults.Param.ImgChannel;
    ReleasePortLock();
  }
  Refresh(true, true);
  RefreshSizeDisplay();
  if (panel_) panel_->ShowRequest(request);
}

// The dpi comes from the item id. It is written into the active request and copied into the
// variations before the panel and displays are updated.
void CScanDlg::OnResolutionItem(unsigned id) {
  ScanRequest* request = ActiveRequest();
  if (!request) return;
  const int dpi = ResolutionOfItem(id);
  request->Param.Resolution = static_cast<int16_t>(dpi);
  CopyToVariations(*request);
  if (panel_) panel_->ShowRequest(request);
  RefreshSizeDisplay();
  ShowResolution(dpi);
  const auto& names = Names(kTextResolutions);
  // In the standard look the button caption is the item's name from the split list; for example k
  // = 2 shows names[2]. An id past the end of the list keeps the caption that ShowResolution just
  // set.
  const size_t k = id - kFirstResolution;
  if (standard_ && k < names.size()) SetDlgItemTextA(Handle(), kResolution, names[k].c_str());
}

void CScanDlg::OnPaperItem(unsigned id) {
  if (!preview_) return;
  // The auto-edge item toggles the state and applies the automatic area as soon as it is turned
  // on. Any other paper item turns auto-edge off and selects paper index id - kFirstPaper.
  if (id == kAutoEdge) {
    preview_->SetAutoEdge(!preview_->AutoEdge());
    if (preview_->AutoEdge()) ApplyAutoArea(true);
  } else {
    preview_->SetAutoEdge(false);
    preview_->SetPaperSize(static_cast<int>(id - kFirstPaper));
  }
  RefreshSizeDisplay();
  // After the change, the second ruler is moved to the active request's Bottom value.
  if (const ScanRequest* request = ActiveRequest(); request && rulers_[1])
    rulers_[1]->SetPositionInches(request->Param.Bottom);
}

// Driver defaults are read when a driver is present and passed to ApplyPreset; otherwise null is
// passed. The result replaces the whole request, and every display is then refreshed from it.
void CScanDlg::OnPreset(unsigned id) {
  ScanRequest* request = ActiveRequest();
  if (!request) return;
  ScanRequest defaults{};
  const bool haveDefaults = services_.driver && services_.driver->SS_GetDefaultScanStruct(&defaults) != 0;
  *request = ApplyPreset(id, *request, haveDefaults ? &defaults : nullptr, services_.oemGamma);
  Refresh(true, true);
  if (panel_) panel_->ShowRequest(request);
  ShowScanMode(request->Param.ScanMode);
  ShowResolution(request->Param.Resolution);
  RefreshSizeDisplay();
}

// The buttons are updated before any check, so the pressed variation shows down even when nothing
// can be loaded. Index k must lie within VariationRequests.
void CScanDlg::OnVariation(int k) {
  for (size_t i = 0; i < variations_.size(); ++i)
    if (variations_[i]) variations_[i]->SetDown(static_cast<int>(i) == k);
  ScanRequest* request = ActiveRequest();
  if (!imaging_ || !request || static_cast<size_t>(k) >= imaging_->VariationRequests().size()) return;
  *request = imaging_->VariationRequests()[k];
  // With no thumbnail for k, the request has already been replaced but no refresh is done.
  if (static_cast<size_t>(k) >= imaging_->VariationThumbnails().size()) return;
  Refresh(true, false);
  if (panel_) panel_->ShowRequest(request);
}

// All rulers take the opposite of the first ruler's unit. Only the button for the new unit stays
// visible, and the size text is redrawn in that unit.
void CScanDlg::OnUnits() {
  if (!rulers_[0]) return;
  const bool inches = !rulers_[0]->GetUnit();
  for (CRulerWnd* ruler : rulers_)
    if (ruler) ruler->SetUnit(inches);
  ShowControl(kInches, inches);
  ShowControl(kCentimetres, !inches);
  RefreshSizeDisplay();
}

// The index is id - kFirstSavedSetting. An index out of range, or a missing preview, is ignored.
void CScanDlg::OnSavedSetting(unsigned id) {
  const size_t k = id - kFirstSavedSetting;
  if (!preview_ || k >= data_.saved.Settings().size()) return;
  preview_->SetAreasFromRequests(data_.saved.Settings()[k].requests);
}

// The context gathers the saved list, a copy of each current area's request, the name lists when
// provided (true for filters, false for patterns), the unit, and a callback that reloads areas
// into the preview. The callback captures this; both dialogs are run modally and finish before
// this method returns.
void CScanDlg::OpenSavedSettingsDialog(bool manager) {
  SavedSettingsContext context;
  context.list = &data_.saved;
  if (preview_)
    for (const auto& area : preview_->Model().Areas()) context.currentAreas.push_back(area->request);
  if (services_.nameList) {
    context.filterNames = services_.nameList(true);
    context.patternNames = services_.nameList(false);
  }
  context.inches = RulerInches();
  context.loadAreas = [this](const std::vector<ScanRequest>& requests) {
    if (preview_) preview_->SetAreasFromRequests(requests);
  };
  if (services_.tell) context.tell = services_.tell;
  if (manager)
    CSettingManagerDlg(context).DoModal(Handle());
  else
    CSaveSettingDlg(context).DoModal(Handle());
}

void CScanDlg::SetScanningState(bool scanning, bool withProgress) {
  // The controls first: the progress window's zoom dispatches messages.
  if (preview_) EnableWindow(preview_->Handle(), !scanning);
  // The preview and panel are disabled while scanning and re-enabled afterwards. The progress
  // window is shown or hidden only when withProgress is set, and pending messages are pumped last.
  if (panel_) EnableWindow(panel_->Handle(), !scanning);
  ApplyStates(ScanningControls(scanning, !standard_));
  if (scanning && withProgress) ShowScanProgressWindow();
  if (!scanning && withProgress) HideScanProgressWindow();
  PumpMessages();
}

// Stop is disabled while SetScanningState pumps messages and enabled again afterwards. The
// control-center action is then written as none and reset.
void CScanDlg::FinishScan() {
  SetWaitCursor(true);
  EnableControl(kStop, false);
  ShowProgressFace(false);
  SetScanningState(false, true);
  EnableControl(kStop, true);
  WriteAction(ControlCenterAction::kNone);
  centerAction_.Reset();
  SetWaitCursor(false);
}

// Like FinishScan, but without the wait cursor, the Stop toggling or the action reset.
void CScanDlg::ReturnToIdle() {
  SetScanningState(false, true);
  ShowProgressFace(false);
}

// Records the shown mode so that ShowRequest and OnScanModeItem can skip repeats. The standard
// look sets the caption. The skinned look overlays picture number mode of skin set 2000 on the
// button, at that set's rect.
void CScanDlg::ShowScanMode(int mode) {
  scanModeShown_ = mode;
  if (standard_) {
    SetDlgItemTextA(Handle(), kScanMode, STR_LoadString(ScanModeTextId(mode)));
    return;
  }
  const auto button = skinButtons_.find(kScanMode);
  if (button == skinButtons_.end() || !skins_) return;
  const std::vector<CUiDib*> picture{skins_->Picture(2000, static_cast<size_t>(mode))};
  const std::vector<RECT> places{SkinRect(2000)};
  button->second->SetOverlays(&picture, &places);
}

// Records the shown dpi. In the skinned look DigitPictures gives one picture index per digit
// place, and a negative index leaves that place null. digitPictures_ is refilled in place because
// the resolution button holds a pointer to this vector. The dpi is also written back into the
// active request.
void CScanDlg::ShowResolution(int dpi) {
  resolutionShown_ = dpi;
  if (standard_) {
    SetDlgItemTextA(Handle(), kResolution, ResolutionCaption(dpi).c_str());
  } else {
    const std::vector<int> pictures = DigitPictures(dpi, digitCount_);
    digitPictures_.assign(pictures.size(), nullptr);
    for (size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i] >= 0 && skins_) digitPictures_[i] = skins_->Picture(2025, static_cast<size_t>(pictures[i]));
    if (const HWND button = Control(kResolution)) InvalidateRect(button, nullptr, FALSE);
  }
  if (ScanRequest* request = ActiveRequest()) request->Param.Resolution = static_cast<int16_t>(dpi);
}

// The size text goes into the progress bar, in the current ruler unit.
void CScanDlg::ShowInfo(double bytes, int width, int height) {
  if (progressBar_) progressBar_->SetText(SizeInfoText(bytes, width, height, RulerInches()));
}

void CScanDlg::ShowAreaSize(int width, int height, double bytes) { ShowInfo(bytes, width, height); }

// The panel shows the active request, which may differ from the one passed in. Mode and resolution
// are redrawn only when they differ from what is currently shown.
void CScanDlg::ShowRequest(const ScanRequest& request) {
  if (panel_) panel_->ShowRequest(ActiveRequest());
  if (request.Param.ScanMode != scanModeShown_) ShowScanMode(request.Param.ScanMode);
  if (request.Param.Resolution != resolutionShown_) ShowResolution(request.Param.Resolution);
}

void CScanDlg::Refresh(bool render, bool variations) {
  if (imaging_) imaging_->Refresh(render, variations);
  ShowDisplayImage();
}

void CScanDlg::CopyToVariations(const ScanRequest& request) {
  if (imaging_) imaging_->CopyToVariations(request);
}

// The area is applied only when both imaging and the preview exist, but the size display is
// refreshed in every case.
void CScanDlg::ApplyAutoArea(bool repaint) {
  if (imaging_ && preview_) imaging_->ApplyAutoArea(repaint);
  RefreshSizeDisplay();
}

void CScanDlg::LoadPreviewCache() {
  if (!imaging_) return;
  imaging_->LoadPreviewCache();
  ShowDisplayImage();
}

void CScanDlg::SavePreviewCache() {
  if (imaging_) imaging_->SavePreviewCache();
}

void CScanDlg::ResolutionChanged(const ScanRequest& request) {
  ShowResolution(request.Param.Resolution);
  CopyToVariations(request);
  RefreshSizeDisplay();
}

void CScanDlg::ExposureChanged(const ScanRequest& request, int slot) {
  if (imaging_) imaging_->CopyExposureToVariations(request, slot);
}

void CScanDlg::RunPreview() {
  if (!imaging_) return;
  // The preview's auto-edge state is copied to the imaging object before the preview run.
  if (preview_) imaging_->autoEdge = preview_->AutoEdge();
  imaging_->RunPreview();
  ShowDisplayImage();
}

// A picture is built only when a display image exists. The preview receives the raw pointer first;
// then displayPicture_ takes ownership, which keeps the new picture alive and frees the old one
// only after the preview has been switched away from it.
void CScanDlg::ShowDisplayImage() {
  const auto& display = imaging_ ? imaging_->DisplayImage() : std::nullopt;
  std::unique_ptr<CUiDib> picture = display ? MakeUiDib(*display) : nullptr;
  if (preview_) preview_->SetDisplayImage(picture.get());
  displayPicture_ = std::move(picture);
}

// Does nothing unless the live display is on. The progress window is shown before its image is
// prepared from the preview request.
void CScanDlg::BeginScanningLook(bool liveDisplay, const ScanRequest& preview) {
  if (!liveDisplay) return;
  ShowScanProgressWindow();
  PrepareProgressImage(&preview);
}

void CScanDlg::ShowLiveRows(const uint8_t* rows, int count, int lineBytes) { DrawProgressLines(rows, count, lineBytes); }

// Values above 100 are clamped; for example, 130 shows as 100.
void CScanDlg::SetProgress(unsigned percent) { SetProgressPercent(static_cast<int>(percent > 100 ? 100 : percent)); }

// Reverses BeginScanningLook: the image is discarded first, then the window is hidden.
void CScanDlg::EndScanningLook(bool liveDisplay) {
  if (!liveDisplay) return;
  DiscardProgressImage();
  HideScanProgressWindow();
}

// Returns 0 when there is no second ruler.
double CScanDlg::RulerPositionInches() { return rulers_[1] ? rulers_[1]->GetPositionInches() : 0; }

// Both values are zeroed first, so the caller gets 0 by 0 when there is no preview.
void CScanDlg::ShownSize(int& width, int& height) {
  width = height = 0;
  if (preview_) preview_->ShownSize(width, height);
}

void CScanDlg::SetActiveAreaRect(int x, int y, int width, int height, bool repaint) {
  if (preview_) preview_->SetActiveAreaRect(x, y, width, height, repaint);
}

void CScanDlg::ResetView() {
  ShowDisplayImage();
  if (preview_) preview_->ResetView();
}

void CScanDlg::Repaint() { ShowDisplayImage(); }

// Out-of-range indexes and missing buttons are ignored. The thumbnail is kept in thumbnails_ so
// that it outlives the call. Only the third of the five picture slots is filled; the others stay
// null.
void CScanDlg::SetVariationPicture(int index, const PreviewImage& thumbnail) {
  if (index < 0 || index >= static_cast<int>(variations_.size()) || !variations_[index]) return;
  thumbnails_[index] = MakeUiDib(thumbnail);
  std::array<CUiDib*, 5> pictures{};
  pictures[2] = thumbnails_[index].get();
  variations_[index]->SetPictures(pictures);
}
