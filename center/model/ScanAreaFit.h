// The scan area of a copy: the printer's printable page, centred across the
// glass and starting at the printer's top offset, so that the page prints
// at the size it was scanned.
#pragma once

#include "ScanRecords.h"

// A printer page as the printer's device context reports it, in its pixels.
struct PrinterPage {
  int printableWidth = 0, printableHeight = 0;
  int pixelsPerInchX = 0, pixelsPerInchY = 0;
  int topOffset = 0;  // physical top offset
};

// The scan window in inches.
struct ScanWindow {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// False when the printer or the scanner reports no resolution (the area
// cannot be computed).
bool FitScanAreaToPage(const PrinterPage& page, const ScannerCaps& caps, ScanWindow& area);
