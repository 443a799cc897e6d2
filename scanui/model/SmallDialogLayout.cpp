/*
 * Works out the message dialog's pixel layout from text extents, builds the About box rows with a
 * placeholder for unknown values, and places notice lines.
 */
#include "SmallDialogLayout.h"

namespace {

constexpr int kOuterMargin = 40, kIconWidth = 32, kGap = 10;
constexpr const char* kUnknown = "*****";

// An empty answer from the scanner is shown as the placeholder rather than as a blank.
std::string OrUnknown(const std::string& value) { return value.empty() ? kUnknown : value; }

}  // namespace

MessageLayout LayoutMessageDialog(UiSize text, UiSize caption, UiSize screen) {
  MessageLayout layout;
  // The width adds the margin, the icon and two gaps to the text and caption widths.
  const int width = text.cx + caption.cx + kOuterMargin + kIconWidth + kGap + kGap;
  const int height = text.cy + kOuterMargin;
  const int x = (screen.cx - text.cx - caption.cx - 72) / 2;
  const int y = (screen.cy - text.cy - 72) / 2;
  layout.window = UiRect{x, y, x + width, y + height};
  const int buttonWidth = caption.cx + 10, buttonHeight = caption.cy + 10;
  const int buttonTop = (height - buttonHeight) / 2;
  // The OK button is the caption plus 10 pixels each way, 15 pixels in from the right edge and
  // centred vertically.
  layout.okButton = UiRect{width - 15 - buttonWidth, buttonTop, width - 15, buttonTop + buttonHeight};
  layout.icon = UiPoint{20, (height - 32) / 2};
  layout.text = UiPoint{20 + 32 + 5, 20};
  return layout;
}

AboutRows MakeAboutRows(const ScannerFacts* facts, const std::string& connectionLabel, const std::string& modelLabel) {
  if (!facts) return AboutRows{};
  return AboutRows{connectionLabel, OrUnknown(facts->connection), modelLabel, OrUnknown(facts->model)};
}

// For width 220, a 200-pixel line exceeds 190 and starts at 17; for width 300, it is centred at
// 50.
int NoticeLineX(int textWidth, int width) { return textWidth > width - 30 ? 17 : (width - textWidth) / 2; }
