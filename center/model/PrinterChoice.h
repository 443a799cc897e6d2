// Which installed printer the printer and fax lists select: the stored name
// when it is installed, else a fitting default, else the first printer.
#pragma once

#include <string>
#include <vector>

struct InstalledPrinter {
  std::string name;
  bool defaultAttribute = false;  // the spooler marks it as the default printer
};

// Index into printers, -1 when there are none. The default is the printer
// with the default attribute; spoolers that never set it name their default
// printer instead (systemDefault, empty when unknown).
int ChoosePrinter(const std::vector<InstalledPrinter>& printers, const std::string& stored,
                  const std::string& systemDefault);

// Index into printers, -1 when there are none: the stored name, else the
// last printer whose name contains "fax", "FAX" or "Fax", else the first.
int ChooseFax(const std::vector<InstalledPrinter>& printers, const std::string& stored);
