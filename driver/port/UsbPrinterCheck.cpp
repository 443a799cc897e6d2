/*
 * Implements the check over the Windows spooler. Refresh rereads the default printer's name and
 * port at most once per kRefreshMs. IsUsbPrinterBusy asks for the job count only when the check is
 * enabled and the port name contains USB.
 */
#include "UsbPrinterCheck.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace {

class Win32Spooler : public UsbPrinterCheck::Spooler {
 public:
  // The print set-up defaults: "name,driver,port" under [windows] device.
  bool DefaultPrinter(std::string* name, std::string* port) override {
    char device[512] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    const std::string text = device;
    const size_t first = text.find(',');
    // A missing comma, or an empty name before it, means no default printer is set.
    if (first == std::string::npos || first == 0) return false;
    const size_t second = text.find(',', first + 1);
    *name = text.substr(0, first);
    *port = second == std::string::npos ? std::string() : text.substr(second + 1);
    return true;
  }

  int JobCount(const std::string& name) override {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char*>(name.c_str()), &printer, nullptr)) return 0;
    DWORD needed = 0;
    // Given no buffer, this first call only reports the size needed for the level-2 info.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    int jobs = 0;
    if (needed && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
      jobs = static_cast<int>(reinterpret_cast<PRINTER_INFO_2A*>(info.data())->cJobs);
    }
    ClosePrinter(printer);
    return jobs;
  }
};

uint32_t SystemTick() { return GetTickCount(); }

bool HasUsb(const std::string& port) { return port.find("USB") != std::string::npos; }

}  // namespace

void UsbPrinterCheck::Refresh() {
  const uint32_t now = tick_();
  // Unsigned subtraction keeps the age right across a tick wrap; the first call always reads
  // because read_ starts false.
  if (read_ && now - readTick_ < kRefreshMs) return;
  name_.clear();
  port_.clear();
  spooler_->DefaultPrinter(&name_, &port_);
  readTick_ = now;
  read_ = true;
}

bool UsbPrinterCheck::IsUsbPrinterBusy() {
  if (!enabled_) return false;
  Refresh();
  if (!HasUsb(port_) || name_.empty()) return false;
  return spooler_->JobCount(name_) != 0;
}

UsbPrinterCheck& TheUsbPrinterCheck() {
  static Win32Spooler spooler;
  static UsbPrinterCheck check(&spooler, SystemTick);
  return check;
}
