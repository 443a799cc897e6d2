// The settings dialog's key-applications page (142): the key selector, the
// selected key's actions with the marked one, the assignment of every key,
// and adding, removing and resetting extra applications. It edits the
// working copy of the key configurations and their icons.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CAppCheckList.h"
#include "CKeyColorCombo.h"
#include "CKeyColorList.h"
#include "Dialog.h"
#include "KeyAppPageModel.h"

using KeyIcons = std::array<std::vector<HICON>, kKeyCount>;

// What the page needs of the main dialog: the shipped keys and their icons,
// the working copy and the edition.
struct KeyPageData {
  const std::array<DefaultKey, kKeyCount>* keys = nullptr;
  std::array<HICON, kKeyCount> keyIcons{};
  WorkingKeyConfigs* work = nullptr;
  KeyIcons* icons = nullptr;  // the extra applications' icons, parallel to the working copy
  int oemId = 0;
};

class CKeyAppPage : public Dialog {
 public:
  CKeyAppPage(HINSTANCE resources, const KeyPageData& data);
  ~CKeyAppPage() override;

  // The program chosen for Add; the file-open dialog unless replaced.
  void SetProgramChooser(std::function<std::string(HWND)> chooser) { chooser_ = std::move(chooser); }
  const KeyAppPageModel& Model() const { return model_; }
  const CAppCheckList& Actions() const { return actions_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void FillActions();
  void FillAssignments();
  void UpdateAssignment(int key);
  void EnableRemove(bool enable) const;
  void OnKeySelection();
  void OnActionSelection();
  void OnAdd();
  void OnRemove();
  void OnReset();

  KeyPageData data_;
  KeyAppPageModel model_;
  CKeyColorCombo selector_;
  CKeyColorList assignments_;
  CAppCheckList actions_;
  std::function<std::string(HWND)> chooser_;
  std::set<HICON> added_;  // icons of the applications added here
};
