// The modeless settings panel beside the scan dialog: edits the active
// area's request in place and shows the edited value in its three displays.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CSkinButton.h"
#include "DrawnDialog.h"
#include "IniProfile.h"
#include "PanelDriver.h"
#include "SettingPanelHost.h"
#include "SettingPanelModel.h"
#include "StepRepeat.h"

class CDigitWnd;
class CGammaWnd;
class CInfoWnd;

// Collaborators passed to the constructor and copied into services_; the struct owns none of its
// pointers.
struct SettingPanelServices {
  PanelDriver* driver = nullptr;  // none: no scanner functions
  SettingPanelHost* host = nullptr;
  const IniProfile* profile = nullptr;  // scanui.ini
  int16_t oemGamma = 0;
};

// Derives from RepeatTarget so that its skin buttons can call StartRepeat with their control id
// while held and StopRepeat on release, as CSkinButton::Apply does.
class CSettingPanelDlg : public DrawnDialog, public RepeatTarget {
 public:
  static constexpr UINT kCloseMessage = 0x40A;  // posted to the scan dialog by the system menu's close
  // Control ids of the info, gamma and digit displays. kDigitId, 3000, also appears in
  // CSkinStore's panel id list.
  static constexpr UINT kInfoId = 4021, kGammaId = 1017, kDigitId = 3000;

  // The request is taken by pointer; ShowRequest later points the panel at another one.
  CSettingPanelDlg(ScanRequest* request, const ScannerCaps& caps, HWND scanDialog,
                   const SettingPanelServices& services);
  // Creates the window modeless under parent_, so the call returns at once and the window's
  // messages go through the caller's loop.
  HWND Create() { return CreateModeless(parent_); }

  void ShowRequest(ScanRequest* request);
  void SetNoTrueGray(bool noTrueGray);
  void StartRepeat(UINT id) override;
  void StopRepeat() override;
  const SettingPanelModel& Model() const { return model_; }

 protected:
  bool OnInit() override;
  void OnDestroy() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnTimer(UINT_PTR id) override;
  bool OnPaint() override;
  // Returns true only in the skinned layout, where Draw paints the whole background.
  bool OnEraseBackground(HDC) override { return !standard_; }
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  bool OnLButtonDown(UINT flags, POINT point) override;
  bool OnLButtonUp(UINT flags, POINT point) override;
  bool OnMouseMove(UINT flags, POINT point) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  bool Standard() const { return standard_; }
  void PlaceBesideDialog();
  void MakeSkinButtons();
  void MakeStandardControls();
  void MakeStepButtons();
  void MakeDisplays();
  RECT ControlRect(int id) const;
  void UpdateLayout();
  void UpdateDisplays();
  void UpdateCurves();
  void UpdateChecks();
  void ShowValueButtons();
  void SetChecked(int id, bool on);
  void EnableControl(int id, bool on);
  bool Command(int id);
  void OnStep(int id);
  void OnSelectValue(int id);
  void OnSelectToneSet(int id);
  void OnMenu(int id);
  void OnFilter(int filter);
  void OnPattern(int pattern);
  void OnDefaults();
  void OnCalibrate();
  bool CanCorrectColours();
  int DefaultChannel();

  SettingPanelServices services_;
  // Read through Standard() and by OnEraseBackground to choose between the skinned and the
  // standard control layout.
  bool standard_;
  SettingPanelModel model_;
  StepRepeat repeat_;
  int minResolution_;
  CGammaWnd* gamma_ = nullptr;
  CDigitWnd* digits_ = nullptr;
  CInfoWnd* info_ = nullptr;
  // 768 bytes, three times the 256 bins of histogram_ below.
  std::vector<uint8_t> toneTables_ = std::vector<uint8_t>(768);
  std::vector<double> histogram_ = std::vector<double>(256);
  // Holds raw pointers; the map does not delete them.
  std::map<int, CSkinButton*> skinButtons_;
  std::vector<HBITMAP> stepPictures_;
  std::vector<std::string> filterNames_, patternNames_;
  int lastHalftone_ = 0;  // the skinned menu marks the pattern last chosen
  // dragging_ and dragFrom_ carry the drag between OnLButtonDown, OnMouseMove and OnLButtonUp.
  bool dragging_ = false;
  POINT dragFrom_{};
};
