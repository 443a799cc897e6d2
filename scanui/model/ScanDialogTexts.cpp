/*
 * Pure text builders, plus maps from scan modes and driver error codes to ids of the string
 * library.
 */
#include "ScanDialogTexts.h"

#include <cmath>
#include <cstdio>

#include "ScanRecords.h"

std::string GroupedThousands(long long value) {
  const bool negative = value < 0;
  // Negating value+1 first avoids overflow at LLONG_MIN, and adding 1 as unsigned restores the
  // magnitude. For example, -1234 gives 1233+1 = 1234.
  std::string digits = std::to_string(negative ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
  // Commas are inserted from the right every three digits: "1234567" gets one at index 4, then one
  // at index 1, giving "1,234,567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return negative ? "-" + digits : digits;
}

std::string SizeInfoText(double imageBytes, int widthHundredths, int heightHundredths, bool inches) {
  char size[96];
  std::snprintf(size, sizeof size, "%.2fx%.2f%s ", widthHundredths / 100.0, heightHundredths / 100.0,
                inches ? "in" : "cm");
  // A non-finite size, or one of 9e15 kilobytes or more, shows as 0KB rather than being cast out
  // of range.
  const double kilobytes = std::isfinite(imageBytes) ? std::trunc(imageBytes / 1000) : 0;
  const long long whole = std::fabs(kilobytes) < 9e15 ? static_cast<long long>(kilobytes) : 0;
  return size + GroupedThousands(whole) + "KB";
}

std::string ResolutionCaption(int dpi) { return std::to_string(dpi) + " dpi"; }

// Any mode outside 0..3 falls back to 2152.
int ScanModeTextId(int mode) { return 2152 + (mode >= 0 && mode <= 3 ? mode : 0); }

int DriverErrorTextId(int code) {
  switch (code) {
    case kErrPortBusy: return kTextPortBusy;
    case kErrNoScanner: return kTextNoScanner;
    case kErrNoMemory: return kTextOutOfMemory;
    // Codes 4 and 5 share the hardware text with the motor and home errors.
    case 4: case 5: case kErrMotorNotReady: case kErrHomeNotReached: return kTextHardware;
    case kErrCarriageLocked: return kTextCarriageLocked;
    default: return 0;
  }
}
