/*
 * Copies or faxes by scanning pages and printing them on a named printer driver. Prepare must come
 * first: it records the kind, scan mode and resolution, and clamps the printer wait. It also picks
 * printerName_ from PrinterDriver for copies and from FaxDriver otherwise. Run holds the scanner
 * port lock only while scanning, then prints, deletes the scanned pages, releases the printer and
 * waits for it. FitScanAreaToPage fills area_ and page_, which PrintBitmap later uses to size each
 * picture.
 */
#include "CPrintJob.h"

#include <algorithm>
#include <cmath>

#include "CenterIni.h"
#include "ScannerAccess.h"

using namespace center_ini;

bool CPrintJob::Prepare(PrintKind kind, int scanMode, int resolution, const std::string& scanUiPath) {
  kind_ = kind;
  scanMode_ = scanMode;
  resolution_ = resolution;
  // A stored 200000 becomes kWaitForPrinterMax (120000), and a negative value becomes 0.
  printerWait_ = std::clamp(c_.profile.GetInt(kControlCenter, kWaitForPrinter, kWaitForPrinterDefault), 0,
                            kWaitForPrinterMax);
  if (kind == PrintKind::Copy) {
    printerName_ = c_.profile.GetString(kControlCenter, kPrinterDriver, "");
    // Copies also write the copy scan quality into the scanui profile at scanUiPath; the opened
    // store lives only for this statement.
    if (!scanUiPath.empty()) openProfile_(scanUiPath)->WriteInt(scanui_ini::kMainControl, scanui_ini::kScanQuality, kCopyScanQuality);
  } else {
    printerName_ = c_.profile.GetString(kControlCenter, kFaxDriver, "");
  }
  return !printerName_.empty();
}

bool CPrintJob::Run() {
  ScanPortHold lock(c_.scanner, AcquireScanPort(c_.scanner, c_.ui));
  if (!lock.Held() || printerName_.empty() || !EnsureScannerReady(c_.scanner, c_.ui)) return false;
  std::unique_ptr<PrintTarget> printer = printers_.Open(printerName_);
  if (!printer) return false;
  c_.ui.ShowScanning(true);
  std::vector<std::string> files;
  const bool scanned = ScanPages(*printer, files);
  lock.Release();
  const bool printed = scanned && PrintPages(*printer, files);
  c_.ui.ShowScanning(false);
  // Pages are deleted whether scanning or printing failed, including pages scanned before a
  // failure.
  for (const std::string& file : files) c_.files.Delete(file);
  printer.reset();
  WaitForPrinterDone();
  return printed;
}

bool CPrintJob::ScanPages(PrintTarget& printer, std::vector<std::string>& files) {
  ScanRequest request{};
  if (!EnsureScannerReady(c_.scanner, c_.ui) || !c_.scanner.GetDefaultScanStruct(request) ||
      !FitScanAreaToPage(printer, request)) {
    return false;
  }
  request.Param.ScanMode = static_cast<int16_t>(scanMode_);
  request.Param.Resolution = static_cast<int16_t>(resolution_);
  request.DibOrder = 1;
  for (;;) {
    const std::string name = c_.files.NewTempFile("zqv");
    if (name.empty()) return false;
    if (!c_.scanner.Scan2File(name, request)) {
      c_.files.Delete(name);
      return false;
    }
    c_.ui.DispatchPending();
    files.push_back(name);
    // Closing while scanning fails the job. A copy takes exactly one page; a fax asks after each
    // page and prints only on kProcessPages.
    if (c_.ui.Closing()) return false;
    if (kind_ == PrintKind::Copy) return true;
    const int answer = c_.ui.RunNextPage();
    if (answer != kAnotherPage) return answer == kProcessPages;
  }
}

bool CPrintJob::FitScanAreaToPage(PrintTarget& printer, ScanRequest& request) {
  ScannerCaps caps{};
  page_ = printer.Page();
  if (!c_.scanner.GetScannerCaps(caps) || !::FitScanAreaToPage(page_, caps, area_)) return false;
  request.Param.Left = area_.left;
  request.Param.Top = area_.top;
  request.Param.Right = area_.right;
  request.Param.Bottom = area_.bottom;
  return true;
}

// A page that cannot be read is skipped (its reader told the user) and the
// others print; a page that cannot be started or ended stops the document.
// True when every page that could be read printed, and there was one.
bool CPrintJob::PrintPages(PrintTarget& printer, const std::vector<std::string>& files) {
  if (files.empty() || !printer.StartDocument(c_.mainTitle)) return false;
  bool started = false, stopped = false;
  for (const std::string& file : files) {
    if (!printer.ReadBitmapFile(file)) continue;
    started = true;
    if (!printer.StartPage()) {
      stopped = true;
      break;
    }
    // A page drawn without its picture must not come out blank as a good copy.
    if (!PrintBitmap(printer)) {
      printer.AbortDocument();
      return false;
    }
    if (!printer.EndPage()) {
      stopped = true;
      break;
    }
  }
  // No page could be read, so the empty document is aborted.
  if (!started) {
    printer.AbortDocument();
    return false;
  }
  printer.EndDocument();
  // A page that could not be started or ended still ends the document, but the job reports
  // failure.
  return !stopped;
}

bool CPrintJob::PrintBitmap(PrintTarget& printer) {
  // The area is in inches and is multiplied by the page's pixels per inch: an 8.5-inch wide area
  // at 600 pixels per inch is drawn 5100 pixels wide.
  const int width = static_cast<int>(std::lround((area_.right - area_.left) * page_.pixelsPerInchX));
  const int height = static_cast<int>(std::lround((area_.bottom - area_.top) * page_.pixelsPerInchY));
  return printer.DrawBitmap(width, height);
}

void CPrintJob::WaitForPrinterDone() {
  const std::optional<std::string> port = printers_.PortName(printerName_);
  // The message-pumping wait of printerWait_ milliseconds happens only when the port is unknown or
  // its name contains LPT; the clamped wait is written back in either case.
  if (!port || port->find("LPT") != std::string::npos) c_.ui.DispatchFor(printerWait_);
  c_.profile.WriteInt(kControlCenter, kWaitForPrinter, printerWait_);
}
