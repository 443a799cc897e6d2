#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "BridgeDeviceIo.h"

// A bridge device with a scanner behind it, for the transport and protocol
// tests: it records every device call and answers as the bridge does. The
// scanner is selected by a complete wake-up (40 clock pulses after a control
// write with bit 2 clear); a scanner with two registers behind register 2
// answers only the alternate wake-up and reaches registers 2 and 25 in turn.
class FakeBridgeDevice : public BridgeDeviceIo {
 public:
  struct Call {
    uint32_t code;
    uint16_t low;
    uint16_t high;
  };
  enum class Scanner { kNormal, kTwoRegisters, kSilent };

  FakeBridgeDevice();

  HANDLE Open(const char* name, DWORD share) override;
  bool Control(HANDLE device, DWORD code, uint8_t record[8]) override;
  bool Read(HANDLE pipe, void* buffer, DWORD length, DWORD* moved, bool overlapped) override;
  bool Write(HANDLE pipe, const void* buffer, DWORD length, DWORD* moved, bool overlapped) override;
  void Close(HANDLE handle) override;

  // What exists and how the scanner behaves.
  std::set<std::string> names;
  Scanner scanner = Scanner::kNormal;
  std::array<uint8_t, 32> registers{};
  std::deque<uint8_t> imageData;   // served by bulk reads
  std::vector<uint8_t> written;    // taken by bulk writes
  int badStatuses = 0;             // control requests still to fail
  uint32_t badStatusCode = 0;      // ... of this code only (0: any)
  std::deque<int> shortTransfers;  // byte limits of the next pipe transfers

  // What happened.
  std::vector<std::string> opened;  // every name tried, in order
  std::vector<Call> calls;          // every control request that reached the device
  std::vector<uint32_t> armed;      // lengths of the arm requests
  int openHandles = 0;
  int wakeUps = 0;
  uint8_t mode = 0x02;

  // Views of the record of calls.
  std::vector<Call> CallsOf(uint32_t code) const;
  // Values written to a bridge register, in order.
  std::vector<uint8_t> WritesTo(int bridgeRegister) const;
  // Scanner register accesses seen as EPP cycles: {reg, value} for writes,
  // {reg, -1} for reads.
  std::vector<std::pair<int, int>> RegisterTraffic() const;
  void ForgetCalls();

 private:
  uint8_t ReadBridge(int reg);
  void WriteBridge(int reg, uint8_t value);
  int Paired(int address);
  void ClockBit(bool bit);

  std::set<HANDLE> handles_;
  uintptr_t next_ = 0x100;
  uint8_t data_ = 0;
  uint8_t address_ = 0;
  bool selected_ = false;
  bool alternate_ = false;
  bool second_ = false;
  std::vector<bool> bits_;
  uint32_t lastCount_ = 0;
  uint32_t armedLength_ = 0;
  uint8_t modeAtStart_ = 0x02;  // mode and address when the record of calls began
  uint8_t addressAtStart_ = 0;
};
