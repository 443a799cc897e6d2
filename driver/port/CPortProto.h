#pragma once

#include <cstdint>

#include "CPortProtoBase.h"
#include "PortWaits.h"

// The scanner's parallel-port protocol spoken by the driver itself when the
// scanner hangs on the USB bridge (port mode 4): the wake-up that selects the
// scanner, the register test that tells its two register-access variants
// apart, and register accesses as EPP address and data cycles.
class CPortProto : public CPortProtoBase {
 public:
  static constexpr int kSequenceLength = 10;
  static constexpr uint32_t kBusyLockMs = 2000;
  static constexpr uint16_t kUsbBase = 0x378;

  void SetBase(uint16_t base) override;
  int Open() override;
  int Close() override;
  int Read(uint8_t* buffer, int length) override;
  uint8_t Read1() override;
  int Write(const uint8_t* buffer, int length) override;
  int Write1(uint8_t value) override;
  int CmdRead(uint8_t reg, uint8_t* buffer, int length) override;
  uint8_t Cmd2Read(uint8_t bank, uint8_t reg) override;
  uint8_t CmdRead1(uint8_t reg) override;
  uint16_t CmdRead2(uint8_t reg) override;
  int CmdWrite(uint8_t reg, const uint8_t* buffer, int length) override;
  int Cmd2Write(uint8_t bank, uint8_t reg, uint8_t value) override;
  int CmdWrite1(uint8_t reg, uint8_t value) override;
  virtual uint8_t RawRegisterRead(uint8_t reg);
  virtual int RawRegisterWrite(uint8_t reg, uint8_t value);
  virtual int ReleaseBridge();

  int Select();
  void SendSelectSequence();
  int RegisterTest();

  // The scanner's own wake-up sequence (the copy made by SC_SetSwitchCode).
  void SetSwitchCode(const uint8_t* sequence);
  const uint8_t* SwitchCode() const { return firstSequence_; }
  // Whether the sequence is that of the USB-attached model.
  bool IsUsbModelSequence() const;
  bool Alternate() const { return alternate_ != 0; }
  bool BusyLocked();
  void EndBusyLock() { busy_ = false; }
  // The tick count the busy lock runs on.
  void SetTickSource(uint32_t (*tick)()) { tick_ = tick; }
  uint8_t Seed() const { return seed_; }
  void SetSeed(uint8_t seed) { seed_ = seed; }

 private:
  bool OpenRefused() const;
  void StartBusyLock();
  void Clock(uint8_t a, bool leaveHigh);

  uint16_t eppAddressPort_ = 0;
  uint16_t eppDataPort_ = 0;
  int32_t alternate_ = 0;

  uint32_t (*tick_)() = PortWaits::Now;
  uint8_t firstSequence_[kSequenceLength] = {};
  uint8_t seed_ = 0;
  bool busy_ = false;
  uint32_t busyStart_ = 0;
};

// The process's protocol object.
CPortProto& ThePortProto();
