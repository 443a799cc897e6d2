#include "KeyAppPageModel.h"

#include <utility>

namespace {

constexpr int kScanKeyText = 16;

}  // namespace

KeyAppPageModel::KeyAppPageModel(const std::array<DefaultKey, kKeyCount>& keys, WorkingKeyConfigs& work,
                                 int oemId, StringText text)
    : keys_(keys), work_(work), oemId_(oemId), text_(std::move(text)) {}

// The five-key edition leaves the last key out of the selector.
int KeyAppPageModel::SelectorCount() const { return oemId_ == kFiveKeyEdition ? kKeyCount - 1 : kKeyCount; }

std::string KeyAppPageModel::KeyWord(int key) const { return text_(kScanKeyText) + " " + std::to_string(key + 1); }

std::string KeyAppPageModel::SelectorText(int index) const { return KeyWord(index); }

std::string KeyAppPageModel::AssignmentText(int key) const {
  const KeyActionConfig& c = work_.configs[key];
  // For CurAct below kDefaultActionLines this wraps to a huge size_t, but it is only read once
  // CurAct is at least kDefaultActionLines.
  const size_t extra = static_cast<size_t>(c.CurAct - kDefaultActionLines);
  // A CurAct outside both ranges leaves the action empty, giving just "<Scan key> n:".
  const std::string action = c.CurAct >= 0 && c.CurAct < kDefaultActionLines ? keys_[c.CurAct].Label
                             : c.CurAct >= kDefaultActionLines && extra < c.names.size() ? c.names[extra]
                                                                                         : std::string();
  return KeyWord(key) + ":" + action;
}

std::vector<std::string> KeyAppPageModel::ActionLines() const {
  std::vector<std::string> lines;
  for (const DefaultKey& k : keys_) lines.push_back(k.Label);
  for (const std::string& name : Selected().names) lines.push_back(name);
  return lines;
}

bool KeyAppPageModel::SelectKey(int key) {
  if (key == selected_ || key < 0 || key >= kKeyCount) return false;
  selected_ = key;
  return true;
}

bool KeyAppPageModel::MarkLine(int line) {
  KeyActionConfig& c = work_.configs[selected_];
  const int lines = kDefaultActionLines + static_cast<int>(c.paths.size());
  // Marking the already marked line, or a line outside the list, changes nothing and reports
  // false.
  if (line == c.CurAct || line < 0 || line >= lines) return false;
  c.CurAct = line;
  work_.changed[selected_] = true;
  return true;
}

void KeyAppPageModel::AddApplication(const std::string& path, const std::string& name) {
  KeyActionConfig& c = work_.configs[selected_];
  c.paths.push_back(path);
  c.names.push_back(name);
  work_.changed[selected_] = true;
}

RemovedLine KeyAppPageModel::RemoveLine(int selectedLine) {
  KeyActionConfig& c = work_.configs[selected_];
  const size_t extra = static_cast<size_t>(selectedLine - kDefaultActionLines);
  RemovedLine result;
  result.markedLine = c.CurAct;
  // A default line also wraps extra to a huge value; the first test rejects it before extra is
  // used.
  if (selectedLine < kDefaultActionLines || extra >= c.paths.size()) return result;
  c.paths.erase(c.paths.begin() + static_cast<std::ptrdiff_t>(extra));
  c.names.erase(c.names.begin() + static_cast<std::ptrdiff_t>(extra));
  work_.changed[selected_] = true;
  result.removed = true;
  if (selectedLine == c.CurAct) {
    c.CurAct = selected_;
    result.assignment = true;
  } else if (selectedLine < c.CurAct) {
    --c.CurAct;  // the marked line moved up by one
  }
  result.markedLine = c.CurAct;
  return result;
}

void KeyAppPageModel::Reset() {
  for (int i = 0; i < kKeyCount; ++i) {
    work_.configs[i].CurAct = i;
    work_.changed[i] = true;
  }
}
