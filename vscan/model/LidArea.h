#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What the sensor sees above the top of the glass, under the lid's frame:
// from home a dark cover band with the six printed optical key fields, then
// from the cover edge to the glass top the white calibration strip. Rows are
// optical lines from the top of the glass (negative above it), columns
// sensor pixels.
struct LidLayout {
  int coverEdge = -312;  // first row of the white strip
  int keyTop = -380;     // rows of the key fields
  int keyBottom = -314;
  std::array<int, 6> keyCentres = {1116, 1688, 2292, 2856, 3468, 4012};
  int keyWidth = 200;
  uint8_t dark = 16;
  uint8_t strip = 255;
  uint8_t keyField = 200;   // a key field nobody covers
  // A key field under a finger: its shadow darkens the field by less than the
  // 150 levels that the key poller takes for a change of lamp or carriage.
  uint8_t keyPressed = 100;
};

class LidArea {
 public:
  static constexpr int kKeys = 6;

  explicit LidArea(const LidLayout& layout = LidLayout()) : layout_(layout) {}

  // Reflectance (0 black ... 255 white) at a row above the glass.
  uint8_t Reflectance(int sensorX, int row) const;
  void SetKey(int key, bool pressed);
  bool KeyPressed(int key) const { return key >= 0 && key < kKeys && pressed_[size_t(key)]; }
  const LidLayout& Layout() const { return layout_; }
  void SetLayout(const LidLayout& layout) { layout_ = layout; }

 private:
  LidLayout layout_;
  std::array<bool, kKeys> pressed_{};
};
