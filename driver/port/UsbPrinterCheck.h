#pragma once

#include <cstdint>
#include <string>

// Whether the default printer sits on a USB port and has jobs waiting: the
// bridge is not opened then. The default printer's names are read at most
// once a minute. Only the model that shares its bridge with a printer
// switches the check on.
class UsbPrinterCheck {
 public:
  // The spooler calls the check needs.
  class Spooler {
   public:
    virtual ~Spooler() = default;
    // The default printer's name and port name; false when none is set.
    virtual bool DefaultPrinter(std::string* name, std::string* port) = 0;
    // Jobs queued on the printer; 0 also when it cannot be opened.
    virtual int JobCount(const std::string& name) = 0;
  };
  using TickFn = uint32_t (*)();

  static constexpr uint32_t kRefreshMs = 60000;

  UsbPrinterCheck(Spooler* spooler, TickFn tick) : spooler_(spooler), tick_(tick) {}

  void Enable(bool on) { enabled_ = on; }
  bool IsUsbPrinterBusy();

 private:
  void Refresh();

  Spooler* spooler_;
  TickFn tick_;
  bool enabled_ = false;
  bool read_ = false;
  uint32_t readTick_ = 0;
  std::string name_;
  std::string port_;
};

// The process's check, over the system's spooler and tick count.
UsbPrinterCheck& TheUsbPrinterCheck();
