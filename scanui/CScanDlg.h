// The scan dialog: preview with its scan areas and rulers, the variation
// buttons, the settings panel, the progress bar, and the commands that
// preview, scan and set up, in the standard look (template 120) or the
// skinned look (template 4022, every control from the skin library).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CSkinButton.h"
#include "ControlCenterAction.h"
#include "Dialog.h"
#include "PreviewHost.h"
#include "PreviewImaging.h"
#include "PreviewPictures.h"
#include "ProgressPicture.h"
#include "ScanCommandFlow.h"
#include "ScanControlStates.h"
#include "ScanDialogServices.h"
#include "ScanMenus.h"
#include "SettingPanelHost.h"
#include "UiDriverAdapter.h"

// Only pointers and references to these types appear in the class.
class CPreviewWnd;
class CProgressBarWnd;
class CRulerWnd;
class CScanProgressWnd;
class CSettingPanelDlg;
class CSkinStore;
class CUiDib;

// The private bases are the interfaces that the scan flow, the control-center action and the
// preview imaging call back into; PreviewHost and SettingPanelHost are public, for the preview and
// the settings panel.
class CScanDlg : public Dialog,
                 private ScanCommandPorts,
                 private CenterActionRunner,
                 private PreviewImagingHost,
                 public PreviewHost,
                 public SettingPanelHost {
 public:
  static constexpr UINT kStandardTemplate = 120, kSkinnedTemplate = 4022;
  // The control-center action uses its own timer id, ControlCenterAction::kTimerId.
  static constexpr UINT_PTR kStartTimer = 1, kBlinkTimer = 2;
  // Resource ids of the accelerator table and the dialog icon.
  static constexpr UINT kAccelerators = 584, kIcon = 109;

  CScanDlg(bool standardLook, const ScanDialogServices& services, ScanDialogData& data);
  ~CScanDlg() override;

  // The modeless dialog owned by the parent; the preset flag puts preset B
  // on every scan area.
  HWND CreateUI(HWND parent, bool preset);
  // Stand-alone: the same dialog, modal.
  void RunModal();

  // Held while any of the dialog's code runs, from a message or a call of
  // the scan session: its loops dispatch messages, and a window destroyed
  // meanwhile keeps its object until the last of them has returned.
  class Running {
   public:
    // Each guard adds exactly one to the counter and takes it away again; copying is deleted so
    // the two always match.
    explicit Running(CScanDlg& dialog) : dialog_(dialog) { ++dialog_.running_; }
    ~Running() { --dialog_.running_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    CScanDlg& dialog_;
  };
  bool IsRunning() const { return running_ > 0; }

  CPreviewWnd* PreviewWindow() const { return preview_; }
  // Gives the same answer as ScannerConnected.
  bool Connected() override { return !noScanner_; }
  CSettingPanelDlg* Panel() const { return panel_.get(); }
  // Where the resolution digits are drawn.
  const std::vector<RECT>& DigitPlaces() const { return digitPlaces_; }
  // The popup last shown, for tests and pictures.
  const std::vector<MenuItem>& LastMenu() const { return lastMenu_; }
  // Shows menus without tracking them (tests and pictures).
  void SetMenuTracking(bool track) { trackMenus_ = track; }

  // The scan shown in the dialog (the scan session's steps).
  void SetScanningState(bool scanning, bool withProgress) override;
  void FinishScan();
  void ReturnToIdle();
  void TakeFocus();
  bool PrepareProgressImage(const ScanRequest* request);
  void DrawProgressLines(const uint8_t* lines, int count, int bytesPerLine);
  void DiscardProgressImage();
  void SetProgressPercent(int percent);
  bool ShowScanProgressWindow();
  void HideScanProgressWindow();
  const ProgressPicture& Progress() const { return progress_; }
  CScanProgressWnd* ProgressWindow() const { return progressWindow_; }

  void ShowInfo(double bytes, int width, int height);
  void ShowScanMode(int mode);
  void ShowResolution(int dpi);
  // Dispatches every waiting message, the dialog's accelerators first; never waits.
  void PumpMessages() override;

  // PreviewHost
  bool ScannerConnected() override { return !noScanner_; }
  void ShowAreaSize(int width, int height, double bytes) override;
  void ShowRequest(const ScanRequest& request) override;
  void LoadPreviewCache() override;
  void SavePreviewCache() override;
  void Refresh(bool render, bool variations) override;
  void CopyToVariations(const ScanRequest& request) override;
  void ApplyAutoArea(bool on) override;
  // SettingPanelHost
  void ResolutionChanged(const ScanRequest& request) override;
  void ExposureChanged(const ScanRequest& request, int slot) override;

 protected:
  bool OnInit() override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnPaint() override;
  bool OnEraseBackground(HDC) override { return !standard_; }
  bool OnLButtonDown(UINT flags, POINT point) override;
  bool OnMouseMove(UINT flags, POINT point) override;
  bool OnLButtonUp(UINT flags, POINT point) override;

 private:
  // Start-up and look.
  void TakeScannerAtStart();
  void ReadSettings();
  void PlaceWindow();
  void MakeChildren();
  RECT ChildPlace(UINT frameOrSkinId, bool preview, bool button) const;
  void MakeControls();
  void MakeStandardControls();
  void MakeToolbar();
  void MakeSkinnedControls();
  void MakeResolutionDigits();
  void ApplyStates(const std::vector<ControlState>& states);
  void ShowControl(UINT id, bool shown);
  void EnableControl(UINT id, bool enabled);
  void SetButtonDown(UINT id, bool down);
  HWND Control(UINT id) const;
  void BroadcastOpened(bool opened);

  // Commands.
  bool Command(int id);
  void OnOK();
  void TogglePanel();
  void OnScanModeItem(int mode);
  void OnResolutionItem(unsigned id);
  void OnPaperItem(unsigned id);
  void OnPreset(unsigned id);
  void OnVariation(int k);
  void OnUnits();
  void OnSavedSetting(unsigned id);
  void OpenSavedSettingsDialog(bool manager);
  void RefreshSizeDisplay();
  bool RulerInches() const;

  // Menus.
  void ShowPopup(const std::vector<MenuItem>& items);
  // Keeps each text id's string list in names_, which OnDestroy clears.
  const std::vector<std::string>& Names(int textId);
  bool MeasureItem(MEASUREITEMSTRUCT& item);
  bool DrawItem(const DRAWITEMSTRUCT& item);

  // Scan to files.
  void ReplayScanFile(int n, const ScanRequest& request);
  void WriteProgressFile(int n);

  // Saved settings.
  void LoadUserSettings();
  void SaveUserSettings();

  // ScanCommandPorts
  bool TakePortLock() override;
  void ReleasePortLock() override;
  bool ScannerReady() override;
  bool CarriageMoving() override;
  bool Connect() override;
  void UpdateConnectionButtons() override;
  bool HasPreviewWindow() override { return preview_ != nullptr; }
  bool StandAlone() override;
  bool DialogActive() override;
  bool SessionIdle() override;
  void SetSessionIdle(bool idle) override;
  bool DataSourceSessionOpen() override;
  void ShowProgressFace(bool progress) override;
  bool NotifyDataSource() override;
  void ScanToFiles() override;
  void RunPreview() override;
  void FocusDialog() override { TakeFocus(); }
  void ShowMessage(int textId) override;
  void ShowDeviceError() override;
  void SetWaitCursor(bool wait) override;
  // CenterActionRunner
  void Preview() override { flow_.Preview(); }
  void Scan() override { flow_.Scan(); }
  void Wait(int milliseconds) override;
  void SetAutomatic(bool on) override { flow_.SetAutomatic(on); }
  void WriteAction(int action) override;

  // PreviewImagingHost
  ScanRequest* ActiveRequest() override;
  // Reads the stop flag from the shared scan data.
  bool StopRequested() override { return data_.flags.stop; }
  void BeginScanningLook(bool liveDisplay, const ScanRequest& preview) override;
  void ShowLiveRows(const uint8_t* rows, int count, int lineBytes) override;
  void SetProgress(unsigned percent) override;
  void EndScanningLook(bool liveDisplay) override;
  double RulerPositionInches() override;
  void ShownSize(int& width, int& height) override;
  void SetActiveAreaRect(int x, int y, int width, int height, bool repaint) override;
  void ResetView() override;
  void Repaint() override;
  void SetVariationPicture(int index, const PreviewImage& thumbnail) override;
  void ShowDisplayImage();

  void Tell(const std::string& text);

  // The look is chosen at construction and never changes.
  const bool standard_;
  ScanDialogServices services_;
  // The caller's data, which must outlive the dialog; ReadSettings sets its quality and OnDestroy
  // stores it.
  ScanDialogData& data_;
  ScanCommandFlow flow_;
  UiDriverAdapter scanner_;
  ControlCenterAction centerAction_;

  // Held port token and nesting depth of TakePortLock; the token is 0 while no lock is held.
  PortToken heldToken_ = 0;
  int lockDepth_ = 0;
  // True until the capability query or Connect succeeds.
  bool noScanner_ = true;
  ScannerCaps caps_{};
  HACCEL accelerators_ = nullptr;
  HICON icon_ = nullptr;
  // The armed flags keep the start and blink timers from being started twice.
  bool startTimerArmed_ = false, blinkTimerArmed_ = false, initialised_ = false, blinkOn_ = false;
  bool panelAtStart_ = false, qualityEnabled_ = false, showProgress_ = true;
  // Shown mode, resolution and digit count before the preview and the scanner report their own.
  int scanModeShown_ = 0, resolutionShown_ = 300, digitCount_ = 4;
  std::string title_;
  UINT openedMessage_ = 0, closedMessage_ = 0;

  // Null when the preview failed to be created, and after OnDestroy.
  CPreviewWnd* preview_ = nullptr;
  // Count of live Running guards; IsRunning is true while any exists.
  int running_ = 0;
  // Slot 0 horizontal, slot 1 vertical; null where creation failed.
  CRulerWnd* rulers_[2] = {nullptr, nullptr};
  CProgressBarWnd* progressBar_ = nullptr;
  // Null while the panel is closed; whether it exists is stored as IsSettingOn.
  std::unique_ptr<CSettingPanelDlg> panel_;
  // Only the splash window's handle is kept.
  HWND splash_ = nullptr;
  CScanProgressWnd* progressWindow_ = nullptr;
  // Six variation buttons indexed from kFirstVariation; null where creation failed.
  std::array<CSkinButton*, 6> variations_{};
  // Skinned buttons by control id, looked up before any other control.
  std::map<UINT, CSkinButton*> skinButtons_;
  // Created only in the skinned look.
  std::unique_ptr<CSkinStore> skins_;
  // Taken from the skin store in PlaceWindow; null in the standard look, where OnPaint draws no
  // background.
  CUiDib* background_ = nullptr;
  std::vector<std::unique_ptr<CUiDib>> ownPictures_;
  std::vector<PictureList> toolbarPictures_;
  std::vector<RECT> digitPlaces_;
  std::vector<CUiDib*> digitPictures_;

  // Both exist only when a driver was given.
  std::unique_ptr<PreviewCacheFileStore> previewCache_;
  std::unique_ptr<PreviewImaging> imaging_;
  std::unique_ptr<CUiDib> displayPicture_;
  std::array<std::unique_ptr<CUiDib>, 6> thumbnails_;

  ProgressPicture progress_;
  std::unique_ptr<CUiDib> progressImage_;

  std::map<int, std::vector<std::string>> names_;
  std::vector<MenuItem> lastMenu_;
  bool trackMenus_ = true;
  // True during a skinned-look window drag; also keeps activation from repainting the preview.
  bool dragging_ = false;
  // The cursor's last position during a drag, in screen coordinates.
  POINT dragFrom_{};
};
