// The printers of the spooler: device contexts the jobs print on, their
// ports, and the list of local printers with the spooler's default.
#pragma once

#include <vector>

#include "PrinterChoice.h"
#include "ScanJobPorts.h"

class SpoolerPrinters : public PrinterSystem {
 public:
  std::unique_ptr<PrintTarget> Open(const std::string& printer) override;
  std::optional<std::string> PortName(const std::string& printer) override;
};

// The local printers in the spooler's order (information level 5).
std::vector<InstalledPrinter> LocalPrinters();
// The spooler's default printer by name; "" when there is none.
std::string DefaultPrinterName();
