// The debug dialog's logic: its property fields over the key poller's
// getters and setters (ranges, the setters' order), the connection texts
// and the markers of the last key pressed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "DefaultKey.h"

// The key poller's properties that the dialog shows and sets, in the order
// in which Apply calls their setters.
enum class PollProperty { Interval, Sensitivity, Dpi, ScanMode, PixelGap, KeyPosOffset };
inline constexpr int kPollPropertyCount = 6;

struct PollField {
  PollProperty property;
  int control, spin;
  int minimum, maximum;
  int spinMinimum;  // the spin control's lower end (the field's own range may start below it)
  bool readOnly;
};

const std::array<PollField, kPollPropertyCount>& PollFields();

// The event list keeps the latest trace lines, as many as one reads back.
inline constexpr int kEventListLines = 500;

// The key poller as the debug dialog sees it (its POLL_ exports).
class PollProperties {
 public:
  virtual ~PollProperties() = default;
  virtual int Get(PollProperty property) = 0;
  virtual void Set(PollProperty property, int value) = 0;
  virtual int ConnectMode() = 0;
  virtual int ConnectAddress() = 0;
  virtual int MotorPosition() = 0;
  virtual int KeyPosition(int key) = 0;
  virtual int DefaultKeyPosition(int key) = 0;
  virtual void OptimizeKeyPositions(int on) = 0;
  virtual void ResetKeyPositions() = 0;
  virtual int NumberOfKeys() = 0;
  virtual int ScanLineSize() = 0;
  virtual const uint8_t* ReferenceLine() = 0;
  virtual const uint8_t* ScanLine() = 0;
};

// The field values as shown: a number, or nothing for a text that is none.
using FieldValues = std::array<std::optional<int>, kPollPropertyCount>;

// The first field whose value is missing or outside its range; -1 when all
// are good.
int FirstBadField(const FieldValues& values);
// Apply: every setter with its field's value in table order; false (and no
// setter called) when a field is bad.
bool ApplyFields(PollProperties& poll, const FieldValues& values);

// The connection mode at start ("SPP" for 2, else "EPP") and after a poll
// message (the CommMode names, empty for other codes).
std::string StartModeText(int mode);
std::string RefreshModeText(int mode);
std::string AddressText(int address);

// The marker above each key field: the last key pressed is marked. Key
// numbers outside 0..5 (6 is "no key", posted on every idle tick) change
// nothing.
class KeyMarkers {
 public:
  bool Show(int key);
  bool Marked(int key) const { return key == marked_; }

 private:
  int marked_ = -1;
};
