/*
 * Converts the printable page and the scanner's glass size to inches and centres the page
 * horizontally on the glass.
 */
#include "ScanAreaFit.h"

#include <algorithm>

bool FitScanAreaToPage(const PrinterPage& page, const ScannerCaps& caps, ScanWindow& area) {
  if (page.pixelsPerInchX <= 0 || page.pixelsPerInchY <= 0 || caps.OpticalDPI[0] <= 0) return false;
  const double pageWidth = static_cast<double>(page.printableWidth) / page.pixelsPerInchX;
  const double pageHeight = static_cast<double>(page.printableHeight) / page.pixelsPerInchY;
  const double glassWidth = static_cast<double>(caps.WindowRight[0]) / caps.OpticalDPI[0];
  const double glassHeight = static_cast<double>(caps.WindowBottom[0]) / caps.OpticalDPI[0];
  double left = (glassWidth - pageWidth) * 0.5;
  double right = left + pageWidth;
  // A page wider than the glass scans the whole glass width: 8.5-inch glass and a 9-inch page give
  // left -0.25, so 0 to 8.5.
  if (left < 0) {
    left = 0;
    right = glassWidth;
  }
  const double top = static_cast<double>(page.topOffset) / page.pixelsPerInchY;
  area.left = static_cast<float>(left);
  area.right = static_cast<float>(right);
  area.top = static_cast<float>(top);
  // The bottom is cut at the glass height.
  area.bottom = static_cast<float>(std::min(top + pageHeight, glassHeight));
  return true;
}
