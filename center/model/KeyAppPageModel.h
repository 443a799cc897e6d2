// The key-applications page's logic: which key is selected, the action lines
// of that key, the marked line (its CurAct), adding, removing and resetting
// extra applications, and the assignment texts. It edits the working copy of
// the six key configurations that the settings dialog hands to the main
// dialog after OK.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "DefaultKey.h"
#include "KeyActionConfig.h"

inline constexpr int kDefaultActionLines = 6;

struct WorkingKeyConfigs {
  std::array<KeyActionConfig, kKeyCount> configs;
  std::array<bool, kKeyCount> changed{};  // keys whose button the main dialog redraws
};

// What the action list must show after a removal.
struct RemovedLine {
  bool removed = false;
  int markedLine = 0;        // the line to select and mark
  bool assignment = false;   // the selected key's assignment line changed
};

class KeyAppPageModel {
 public:
  KeyAppPageModel(const std::array<DefaultKey, kKeyCount>& keys, WorkingKeyConfigs& work, int oemId,
                  StringText text);

  // The key selector: "<Scan key> n" for the keys of the edition.
  int SelectorCount() const;
  std::string SelectorText(int index) const;
  // "<Scan key> n:" and the label or application name of key's CurAct.
  std::string AssignmentText(int key) const;

  int SelectedKey() const { return selected_; }
  const KeyActionConfig& Selected() const { return work_.configs[selected_]; }
  // The selected key's action lines: the six default actions, then its
  // extra applications.
  std::vector<std::string> ActionLines() const;
  int MarkedLine() const { return Selected().CurAct; }
  static bool RemoveEnabled(int line) { return line >= kDefaultActionLines; }

  // A new key in the selector; false when it was selected already.
  bool SelectKey(int key);
  // The user marked a line; true when CurAct changed (the key's assignment
  // line is to be updated).
  bool MarkLine(int line);
  // An application chosen in the file dialog; CurAct stays.
  void AddApplication(const std::string& path, const std::string& name);
  // Removes the selected line when it is an extra application.
  RemovedLine RemoveLine(int selectedLine);
  // Every key back to its own default action, every key changed.
  void Reset();

 private:
  std::string KeyWord(int key) const;

  const std::array<DefaultKey, kKeyCount>& keys_;
  WorkingKeyConfigs& work_;
  int oemId_;
  StringText text_;
  int selected_ = 0;
};
