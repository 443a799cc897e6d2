// The texts the scan dialog builds itself: the size line of the progress
// bar, the resolution caption and the scan-mode text id.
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
