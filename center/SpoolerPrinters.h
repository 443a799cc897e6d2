// The printers of the spooler: device contexts the jobs print on, their
// ports, and the list of local printers with the spooler's default.
#pragma once

#include <vector>

#include "ImageErrors.h"
#include "PrinterChoice.h"
#include "ScanJobPorts.h"

class SpoolerPrinters : public PrinterSystem {
 public:
  // errors: where a page that cannot be read is reported.
  explicit SpoolerPrinters(ImageErrors errors = ImageErrors()) : errors_(std::move(errors)) {}
  std::unique_ptr<PrintTarget> Open(const std::string& printer) override;
  std::optional<std::string> PortName(const std::string& printer) override;

 private:
  ImageErrors errors_;
};

// The local printers in the spooler's order (information level 5).
std::vector<InstalledPrinter> LocalPrinters();
// The spooler's default printer by name; "" when there is none.
std::string DefaultPrinterName();
