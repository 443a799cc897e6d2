#pragma once

#include <cstdint>
#include <functional>

#include "RegisterFile.h"
#include "WakeUpDetector.h"

// The printer port the scanner hangs on, seen from the PC: the SPP data,
// status and control registers and the EPP address and data ports. The
// scanner listens on it: rising edges of data bit 7 clock wake-up bits in,
// a complete wake-up selects it, a control write with nInit low deselects it,
// and while it is selected EPP cycles reach its registers. Anyone may drive
// the data and control lines (a printer does); the port library's monitors
// watch them.
class ParallelPort {
 public:
  explicit ParallelPort(RegisterFile& registers);

  // Port access by offset from the base (DeviceContract::kPortData ...).
  uint8_t Read(int offset);
  void Write(int offset, uint8_t value);
  int ReadBlock(int offset, uint8_t* buffer, int length);
  int WriteBlock(int offset, const uint8_t* buffer, int length);

  // A printer on the same port writes to the data lines.
  void PrinterTouch();

  bool Selected() const { return selected_; }
  bool AlternateAccess() const { return alternate_; }
  // The scanner answers the alternate wake-up only (a second-generation
  // controller); normally it answers the normal one.
  void SetAnswersAlternate(bool on) { answersAlternate_ = on; }
  // An unplugged scanner ignores the port.
  void SetConnected(bool on);
  void Deselect() { selected_ = false; }

  uint8_t DataLines() const { return data_; }
  uint8_t ControlLines() const { return control_; }

 private:
  void WriteData(uint8_t value);
  void WriteControl(uint8_t value);
  uint8_t Status() const;

  RegisterFile& registers_;
  WakeUpDetector wakeUp_;
  uint8_t data_ = 0;
  uint8_t control_ = 0x04;
  uint8_t address_ = 0;
  bool selected_ = false;
  bool alternate_ = false;
  bool answersAlternate_ = false;
  bool connected_ = true;
};
