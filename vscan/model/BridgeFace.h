#pragma once

#include <cstdint>

#include "ScannerModel.h"

// The scanner as it hangs on the PV8630 USB-to-parallel bridge: the bridge's
// control requests (8-byte records) and its two bulk pipes, on the same
// printer port and register file as the parallel face. Bridge registers 0 to
// 5 mirror the port: 0 data (in the selected and block modes the EPP data
// port), 1 EPP address, 2 control, 3 the bridge mode (0x02 idle, 0x12
// selected, 0x16 block transfer), 4 status, 5 a plain latch. Bulk transfers
// move EPP data cycles at the latched address once armed, in block mode only.
class BridgeFace {
 public:
  static constexpr int kRegisters = 6;

  // Faults a test can ask for.
  struct Faults {
    int badStatuses = 0;        // control requests still to answer with a bad status
    uint32_t badStatusCode = 0; // ... of this control code only (0: any)
    int shortReads = 0;         // bulk reads still to cut short
    int shortBytes = 0;         // ... to at most this many bytes
  };

  explicit BridgeFace(ScannerModel& model) : model_(model) {}

  // One control request: the record comes in and goes back out.
  void Control(uint32_t code, uint8_t record[8]);
  // Bulk pipes: bytes moved, at most the armed count.
  int BulkRead(uint8_t* buffer, int length);
  int BulkWrite(const uint8_t* buffer, int length);

  uint8_t Register(int reg) const { return reg >= 0 && reg < kRegisters ? registers_[reg] : 0; }
  uint8_t Mode() const { return registers_[3]; }
  uint32_t LastCount() const { return lastCount_; }
  Faults& InjectedFaults() { return faults_; }
  // Power cycle of the bridge: idle, nothing armed.
  void Reset();

 private:
  uint8_t ReadRegister(int reg);
  void WriteRegister(int reg, uint8_t value);
  bool EppMode() const;
  int PairedRegister();
  uint8_t EppRead();
  void EppWrite(uint8_t value);
  int Transfer(bool read, uint8_t* in, const uint8_t* out, int length);
  bool TakeBadStatus(uint32_t code);

  ScannerModel& model_;
  uint8_t registers_[kRegisters] = {0, 0, 0x04, 0x02, 0, 0};
  uint8_t address_ = 0;
  bool secondOfPair_ = false;
  int armedRead_ = 0;
  int armedWrite_ = 0;
  uint32_t lastCount_ = 0;
  Faults faults_;
};
