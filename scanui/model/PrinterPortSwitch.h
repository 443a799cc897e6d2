// The one printer that must not hold the printer port while the scanner uses
// it (the first local printer whose driver name contains "Canon LBP-660") is
// moved to another port and back, through the spooler.
#pragma once

#include <string>
#include <vector>

#include "ScanAreaStore.h"

struct PrinterEntry {
  std::string name, driver, port;
};

class Spooler {
 public:
  virtual ~Spooler() = default;
  // The local printers with their level-2 information, in enumeration order.
  virtual std::vector<PrinterEntry> LocalPrinters() = 0;
  // Opens the printer by name and writes its information back with the port
  // replaced; false when the write failed.
  virtual bool SetPort(const std::string& printer, const std::string& port) = 0;
};

struct PortMove {
  std::string printer;
  std::string previousPort;  // empty when nothing was changed
};

// Moves the special printer to newPort (nothing for an empty name) and tells
// which printer had which port; an empty previous port when no write succeeded.
PortMove SwitchPrinterPort(Spooler& spooler, const std::string& newPort);

// The move of the special printer to "FILE:" while the library is in use, and
// its way back. The original port is kept in scanui.ini until it is restored,
// so a process that died with the printer moved is mended by the next.
class PrinterPortGuard {
 public:
  PrinterPortGuard(Spooler& spooler, AreaProfile& scanUiIni) : spooler_(spooler), ini_(scanUiIni) {}

  void Move();
  void Restore();
  bool Moved() const { return !moved_.previousPort.empty(); }

 private:
  void ForgetRecord();

  Spooler& spooler_;
  AreaProfile& ini_;
  PortMove moved_;
};
