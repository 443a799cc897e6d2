// The texts the scan dialog builds itself: the size line of the progress
// bar, the resolution caption, the scan-mode text id and the text ids of the
// driver's errors.
#pragma once

#include <string>

// "8.50x11.00in 1,234KB": the area in hundredths of the unit, the image size
// in whole kilobytes of 1000 bytes.
std::string SizeInfoText(double imageBytes, int widthHundredths, int heightHundredths, bool inches);

// The decimal number with a comma between groups of three digits.
std::string GroupedThousands(long long value);

// "300 dpi".
std::string ResolutionCaption(int dpi);

// The text of a scan mode's name (2152 colour ... 2155 halftone).
int ScanModeTextId(int mode);

// Texts of the outside string library.
inline constexpr int kTextPortBusy = 2201, kTextNoScanner = 2202, kTextOutOfMemory = 2203, kTextHardware = 2204,
                     kTextNoOutputFile = 2205, kTextScanFailure = 2206, kTextCarriageLocked = 2207;

// The text of the scanner object's error word (SH_GetErrCode); 0 for none.
int DriverErrorTextId(int code);
