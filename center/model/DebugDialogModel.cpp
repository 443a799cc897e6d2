/*
 * Holds the debug dialog's field table and checks every field before any setter runs, so applying
 * the fields is all or nothing.
 */
#include "DebugDialogModel.h"

#include <cstdio>

namespace {

// The columns are property, control id, spin id, minimum, maximum, spin lower end and read-only;
// the row order is the order of the setters.
const std::array<PollField, kPollPropertyCount> kFields{{
    {PollProperty::Interval, 1061, 1088, 10, 10000, 10, false},
    {PollProperty::Sensitivity, 1062, 1090, 1, 200, 5, false},
    {PollProperty::Dpi, 1063, 1093, 50, 600, 50, true},
    {PollProperty::ScanMode, 1064, 1095, 0, 3, 0, true},
    {PollProperty::PixelGap, 1065, 1097, 1, 100, 1, false},
    {PollProperty::KeyPosOffset, 1066, 1099, 0, 200, 0, false},
}};

}  // namespace

const std::array<PollField, kPollPropertyCount>& PollFields() { return kFields; }

int FirstBadField(const FieldValues& values) {
  for (int i = 0; i < kPollPropertyCount; ++i) {
    const PollField& f = kFields[i];
    if (!values[i] || *values[i] < f.minimum || *values[i] > f.maximum) return i;
  }
  return -1;
}

bool ApplyFields(PollProperties& poll, const FieldValues& values) {
  if (FirstBadField(values) >= 0) return false;
  for (int i = 0; i < kPollPropertyCount; ++i) poll.Set(kFields[i].property, *values[i]);
  return true;
}

// Only mode 2 shows SPP; any other start mode shows EPP.
std::string StartModeText(int mode) { return mode == 2 ? "SPP" : "EPP"; }

std::string RefreshModeText(int mode) {
  switch (mode) {
    case 2: return "SPP";
    case 3: return "LPT";
    case 4: return "EPP";
    case 5: return "USB";
    default: return "";
  }
}

std::string AddressText(int address) {
  char text[16];
  // The address is written in lower-case hex with no prefix: 888 gives "378", and -1 gives
  // "ffffffff" through the unsigned cast.
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(address));
  return text;
}

bool KeyMarkers::Show(int key) {
  // A key outside the range keeps the previous mark.
  if (key < 0 || key >= kKeyCount) return false;
  marked_ = key;
  return true;
}
