// The settings dialog's printer and fax page (141): every installed printer
// in both lists, the stored choices selected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dialog.h"
#include "PrinterChoice.h"

// The installed printers in the spooler's order and the default printer's
// name (empty when unknown).
struct PrinterList {
  std::function<std::vector<InstalledPrinter>()> printers;
  std::function<std::string()> systemDefault;
};

PrinterList SpoolerPrinterList();

class CDrvPage : public Dialog {
 public:
  CDrvPage(HINSTANCE resources, std::string printer, std::string fax, PrinterList printers);

  void FillPrinterCombos();
  // The texts of the two lists (the sheet's OK).
  void Store();
  const std::string& Printer() const { return printer_; }
  const std::string& Fax() const { return fax_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int, int, HWND) override { return false; }

 private:
  std::string printer_, fax_;
  PrinterList printers_;
};
