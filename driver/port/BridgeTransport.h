#pragma once

#include <cstdint>

#include "BridgeDeviceIo.h"

// The driver's transport to the PV8630 USB-to-parallel bridge: parallel-port
// offsets mapped to bridge registers, single accesses as control requests,
// block transfers through the pipes, and the failure flag that tells the port
// protocol that data may have been lost. Every operation opens the device and
// closes it right after, so no handle stays open between operations.
class BridgeTransport {
 public:
  enum RequestKind { kControlRetry, kResetRetry, kTransferRetry, kRequestKinds };

  static constexpr int kMaxChunk = 0xFFFF;
  static constexpr int kPortOffsets = 7;

  explicit BridgeTransport(BridgeDeviceIo* io) : io_(io) {}
  BridgeDeviceIo* DeviceIo() const { return io_; }
  void SetDeviceIo(BridgeDeviceIo* io) { io_ = io; }

  bool OpenBridgeDevice();
  void CloseBridgeDevice();

  // Port offset (port number - 0x378) 0 to 6; other offsets read 0 and write nothing.
  uint8_t BridgeReadPort(int offset);
  void BridgeWritePort(int offset, uint8_t value);
  // 0x02 (idle) or 0x12 (selected) into bridge register 3, remembered as the
  // mode that a failed request puts back.
  void SetBridgeMode(uint8_t mode);
  bool BridgeReset();
  uint32_t CountRequest();
  // Moves length bytes in chunks of at most 0xFFFF with bridge register 3 at
  // 0x16 around them. False when the device cannot be opened or a chunk stays
  // short after its one recovery (the failure flag is then set).
  bool BridgeBulkTransfer(bool read, int length, uint8_t* buffer);

  // Device present, bridge reset, mode 0x02; decides the Windows 95 switch.
  bool OpenCheck();

  bool Failed() const { return failure_; }
  void ClearFailure() { failure_ = false; }
  bool IsWindows95() const { return win95_; }
  void SetWindows95(bool on) { win95_ = on; }
  int Retries(RequestKind kind) const { return retries_[kind]; }

 private:
  enum class Mode { kIdle, kSelected, kBlock };
  struct Reply {
    bool opened = false;
    uint32_t status = 1;
    uint8_t record[8] = {};
  };

  Reply Request(uint32_t code, uint16_t low, uint16_t high);
  uint8_t ControlRequest(uint32_t code, uint16_t low, uint16_t high, bool restoring);
  void Repair(bool restoring);
  void WriteModeRegister(uint8_t value);
  void RestoreMode();
  DWORD PipeTransfer(bool read, uint8_t* buffer, DWORD length);
  bool TransferChunk(bool read, uint8_t* buffer, int length);
  void Arm(bool read, int length);

  BridgeDeviceIo* io_;
  HANDLE device_ = INVALID_HANDLE_VALUE;
  HANDLE readPipe_ = INVALID_HANDLE_VALUE;
  HANDLE writePipe_ = INVALID_HANDLE_VALUE;
  bool open_ = false;
  bool failure_ = false;
  bool win95_ = false;
  Mode lastMode_ = Mode::kIdle;
  int retries_[kRequestKinds] = {};
};

// The process's transport, over the system's device calls.
BridgeTransport& TheBridge();
