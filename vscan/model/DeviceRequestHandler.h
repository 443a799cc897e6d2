#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ScannerModel.h"

// The kernel port driver's side of every device request, acting on the
// model: it drives the port as the kernel driver does (wake-up sequences, EPP
// address and data cycles), holds the port for the user that opened it and
// keeps each user's settings and error code. Requests arrive one at a time
// with the caller's buffers already moved (PipeProtocol): `dataIn` holds the
// bytes the device reads, in plan order; the device's bytes for the caller
// come back in `dataOut`.
class DeviceRequestHandler {
 public:
  struct Request {
    uint32_t function = 0;
    std::vector<uint8_t> record;
    uint32_t replySize = 0;
    std::vector<uint8_t> dataIn;
    uint32_t dataOutSize = 0;
  };
  struct Reply {
    bool ok = true;
    std::vector<uint8_t> reply;
    std::vector<uint8_t> dataOut;
  };

  // Faults a test can ask for.
  struct Faults {
    int shortReads = 0;        // image reads still to cut short
    int shortReadBytes = 0;    // ... to at most this many bytes
    bool pauseAfterCut = false; // the read after each cut one brings nothing
    bool paused = false;        // the next image read brings nothing
    int failures = 0;          // device calls still to fail
    uint32_t failFunction = 0; // ... of this function only (0: any)
    int stallMs = 0;           // the next request of stallFunction waits this long first
    uint32_t stallFunction = 0;
  };

  using Clock = std::function<uint32_t()>;            // milliseconds
  using Sleep = std::function<void(uint32_t ms)>;

  explicit DeviceRequestHandler(ScannerModel& model);

  // A user (one open device handle) comes and goes; a user that goes while
  // holding the port releases it.
  int Connect();
  void Disconnect(int user);

  Reply Handle(int user, const Request& request);

  Faults& InjectedFaults() { return faults_; }
  int PortHolder() const { return holder_; }
  uint16_t ErrorCode(int user) const;
  void SetClock(Clock clock, Sleep sleep);

 private:
  struct User {
    uint16_t error = 0;
    int mode = 3;
    uint16_t base = 0x378;
    uint32_t timeoutMs = 2000;
    uint16_t dmaChannel = 0xFFFF;
    bool haveSwitchCode = false;
    std::array<uint8_t, 10> first{};
    std::array<uint8_t, 10> second{};
  };
  class Record;

  bool Dispatch(User& user, int id, const Request& request, const Record& r, uint32_t& value,
                std::vector<uint8_t>& out);
  bool Configure(User& user, uint32_t function, const Record& r, uint32_t& value);
  bool PortRequest(uint32_t function, const Record& r, const Request& request, uint32_t& value,
                   std::vector<uint8_t>& out);
  bool ScannerRequest(User& user, int id, const Request& request, const Record& r, uint32_t& value,
                      std::vector<uint8_t>& out);
  bool StatusRequest(User& user, int id, uint32_t function, const Record& r, uint32_t& value,
                     std::vector<uint8_t>& out);

  // Runs op with the scanner selected for this user: the user's own hold, or
  // a wake-up and release around op when nobody holds the port. Returns false
  // (error code set) when the port is another user's or no scanner answers.
  bool WithScanner(User& user, int id, const std::function<void()>& op);
  bool Select(User& user);
  void Deselect();
  bool Open(User& user, int id);
  bool PortAnswers(const User& user) const;

  uint8_t RegRead(int reg);
  void RegWrite(int reg, uint8_t value);
  int ReadImage(uint8_t* buffer, int length, uint32_t wait, User& user);
  uint32_t WaveTest(const Request& request, const Record& r, bool ns, std::vector<uint8_t>& out);
  void MotorMoveAuto(int16_t steps, uint32_t flag, int16_t speed, uint32_t code);
  uint32_t WaitRegisterBit(int reg, uint8_t bit, bool whileSet, uint32_t ms);
  bool TakeFault(uint32_t function);

  ScannerModel& model_;
  std::map<int, User> users_;
  int nextUser_ = 1;
  int holder_ = 0;
  Faults faults_;
  Clock clock_;
  Sleep sleep_;
};
