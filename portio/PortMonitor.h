#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "PortSharedState.h"

// Watches the printer port for users other than the scanner traffic of any
// process (a printer), and brackets every request so that the monitors of
// all processes tell that traffic apart. One per process; the processes meet
// in the shared state and two named mutexes.
class PortMonitor {
 public:
  struct PortIo {
    std::function<int(int port)> in;              // -1 without a device
    std::function<void(int port, int value)> out;
  };
  PortMonitor(SharedPortState& shared, SharedBracketOwners& owners, int ringSize, PortIo io);
  ~PortMonitor();
  PortMonitor(const PortMonitor&) = delete;
  PortMonitor& operator=(const PortMonitor&) = delete;

  // Mutexes, slot, base probe and, with timer, the 1 ms tick on this thread.
  void Start(bool timer);
  void Stop();
  // The device came (the scanner was plugged in): probe the base again and
  // take a fresh first sample, so that the port's first real values are not
  // taken for a printer.
  void DeviceArrived();

  int IsPortBusy(bool fresh);
  void EnterPortIo(int mode);
  void LeavePortIo(int mode);
  void Poll();
  void Tick(UINT_PTR timerId);

  int Slot() const { return slot_; }
  bool SlotClaimed() const { return claimed_; }
  int Base() const { return base_; }
  bool Busy() const { return busy_; }
  int RingCount() const { return count_; }

  // Takes back the brackets and slots of processes that ended inside a
  // bracket or without unloading. Returns the brackets taken back.
  int RecoverAbandoned();

 private:
  class Lock;
  void ProbeBase();
  void ClearTouched();
  void TrackDepth(int delta);
  static bool ProcessAlive(uint32_t pid);

  SharedPortState& shared_;
  SharedBracketOwners& owners_;
  PortIo io_;
  HANDLE scanMutex_ = nullptr;
  HANDLE afterScanMutex_ = nullptr;
  int slot_ = 0;
  bool claimed_ = false;
  int owner_ = -1;  // this process's entry in owners_
  int base_ = 0x378;
  UINT_PTR timer_ = 0;

  std::vector<uint8_t> ring_;
  size_t index_ = 0;
  int count_ = 0;
  bool busy_ = false;
  int lastData_ = 0, lastStatus_ = 0, lastControl_ = 0;
  bool firstPoll_ = true;
  bool burst_ = true;
  uint8_t savedData_ = 0x00;
  uint8_t savedControl_ = 0x04;
  DWORD bracketSeenSince_ = 0;  // tick at which io_in_progress was first seen raised, 0 when not
  DWORD lastRecovery_ = 0;
};
