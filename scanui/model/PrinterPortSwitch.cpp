/*
 * Parks the first local printer whose driver name contains kSpecialDriver on the file port while
 * the library works, and puts it back on Restore, keeping the printer and its old port in
 * scanui.ini in between.
 */
#include "PrinterPortSwitch.h"

#include "ScanUiIni.h"

namespace {

constexpr char kSpecialDriver[] = "Canon LBP-660";
constexpr char kParkingPort[] = "FILE:";

}  // namespace

PortMove SwitchPrinterPort(Spooler& spooler, const std::string& newPort) {
  for (const PrinterEntry& printer : spooler.LocalPrinters()) {
    if (printer.driver.find(kSpecialDriver) == std::string::npos) continue;
    // Only the first match counts; its name is returned even when the write failed, with an empty
    // port, which Moved() reads as nothing moved.
    const bool written = !newPort.empty() && spooler.SetPort(printer.name, newPort);
    return {printer.name, written ? printer.port : std::string()};
  }
  return {};
}

void PrinterPortGuard::Move() {
  if (Moved()) return;
  using namespace scanui_ini;
  const std::string left = ini_.GetString(kMainControl, kMovedPrinter);
  const std::string leftPort = ini_.GetString(kMainControl, kMovedPrinterPort);
  // A record left by an earlier process is restored first, so that the port read for the new move
  // is the real one and not the parking port.
  if (!left.empty() && !leftPort.empty()) spooler_.SetPort(left, leftPort);
  moved_ = SwitchPrinterPort(spooler_, kParkingPort);
  if (Moved()) {
    ini_.WriteString(kMainControl, kMovedPrinter, moved_.printer);
    ini_.WriteString(kMainControl, kMovedPrinterPort, moved_.previousPort);
  } else if (!left.empty()) {
    ForgetRecord();
  }
}

void PrinterPortGuard::Restore() {
  if (!Moved()) return;
  SwitchPrinterPort(spooler_, moved_.previousPort);
  moved_ = {};
  ForgetRecord();
}

void PrinterPortGuard::ForgetRecord() {
  ini_.WriteString(scanui_ini::kMainControl, scanui_ini::kMovedPrinter, "");
  ini_.WriteString(scanui_ini::kMainControl, scanui_ini::kMovedPrinterPort, "");
}
