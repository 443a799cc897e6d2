// Dialog 512: the saved settings with a tab page per area of the selected
// one; loads a setting into the preview or deletes it.
#pragma once

#include <vector>

#include "SettingsDialog.h"

class CSettingManagerDlg : public SettingsDialog {
 public:
  static constexpr int kNameList = 1024, kTabs = 1025, kDelete = 1042, kLoad = 1044;

  explicit CSettingManagerDlg(SavedSettingsContext& context);
  const std::vector<HWND>& Pages() const { return pages_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // Entry 0 is the preview's current areas, entry i the saved setting i - 1.
  const std::vector<ScanRequest>& EntryAreas(int entry) const;
  int SelectedEntry() const;
  void ShowEntry(int entry);
  void ShowPage(int index);
  void OnDelete();
  void OnLoad();

  std::vector<HWND> pages_;
  int shownPage_ = -1;
};
