// The copy and fax job: scans pages into temporary BMP files under the
// scanner port lock and prints them on the chosen printer driver.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KeyJobs.h"
#include "ProfileStore.h"
#include "ScanJobPorts.h"

using ProfileOpener = std::function<std::unique_ptr<ProfileStore>(const std::string& path)>;

class CPrintJob {
 public:
  CPrintJob(const ScanJobContext& context, PrinterSystem& printers, ProfileOpener openProfile)
      : c_(context), printers_(printers), openProfile_(std::move(openProfile)) {}

  // True when a printer is named for the kind.
  bool Prepare(PrintKind kind, int scanMode, int resolution, const std::string& scanUiPath);
  // True when the pages printed; a page that cannot be read is skipped.
  bool Run();

 private:
  bool ScanPages(PrintTarget& printer, std::vector<std::string>& files);
  bool FitScanAreaToPage(PrintTarget& printer, ScanRequest& request);
  bool PrintPages(PrintTarget& printer, const std::vector<std::string>& files);
  bool PrintBitmap(PrintTarget& printer);
  void WaitForPrinterDone();

  ScanJobContext c_;
  PrinterSystem& printers_;
  ProfileOpener openProfile_;
  std::string printerName_;
  PrintKind kind_ = PrintKind::Copy;
  int scanMode_ = 0, resolution_ = 0;
  int printerWait_ = 0;
  ScanWindow area_;
  PrinterPage page_;
};
