// The lines of a saved-settings page: one request's mode, resolution,
// window, switches, tone values, filter and pattern, for the static texts
// 1028 to 1040 in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ScanRecords.h"

struct PageTexts {
  std::function<std::string(int id)> text;  // the outside string library's texts
  std::vector<std::string> filterNames, patternNames;
  bool inches = true;  // the horizontal ruler counts inches, else centimetres
};

constexpr int kFirstPageControl = 1028;
constexpr int kPageLineCount = 13;

class SettingPageText {
 public:
  static std::vector<std::string> Lines(const ScanRequest& request, const PageTexts& texts);

 private:
  static std::string WindowLine(const ScanRequest& request, const PageTexts& texts);
  static std::string ToneLine(const ScanRequest& request, const PageTexts& texts, int labelId, int toneIndex);
};
