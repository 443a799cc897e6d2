// A ScannerPort for unit tests of the device classes: it records every call
// in order, keeps controller and front-end registers as plain latches, and
// carries a small carriage (position in steps, home sensor at step 0 and
// behind, a transport lock) so that motor operations have something to move.
// A TickClock that advances on every reading goes with it.
#pragma once

#include "ScannerPort.h"
#include "TickClock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class StepClock : public TickClock {
 public:
  uint32_t Now() override { return now += step; }
  uint32_t now = 0;
  uint32_t step = 1;
};

struct PortCall {
  std::string what;  // "w" register write, "r" read, "fe" front-end write, "block", "open", ...
  int reg = 0;
  int value = 0;
  bool operator==(const PortCall& other) const {
    return what == other.what && reg == other.reg && value == other.value;
  }
};

class RecordingPort : public ScannerPort {
 public:
  // ---- what the test sets up ----
  std::array<uint8_t, 32> regs{};
  uint8_t chipInfo = 0;  // register 10 reads it; writes to 10 set the exposure
  std::array<uint8_t, 64> frontEnd{};
  bool openFails = false;
  uint16_t errorCode = 0;
  std::set<std::pair<int, int>> answering;  // (base, port mode) pairs where a scanner answers
  // Carriage: steps from the home sensor; the sensor reads at 0 and behind.
  int carriage = 0;
  bool locked = false;
  bool motorStuck = false;  // register 5 reads busy for ever
  int stuckAfterSteps = -1;  // single steps that complete before the motor sticks
  bool vkPos = false;
  bool autoMoveRefused = false;  // automatic moves fail as when the port cannot be opened
  bool autoMoveLost = false;     // automatic moves are answered but never start
  std::function<uint8_t(int reg)> readHook;  // overrides register reads when it returns non-negative

  // ---- what the test reads back ----
  std::vector<PortCall> calls;
  std::vector<uint8_t> lastBlock;
  int lastBlockReg = -1;
  int mode = 0;
  int base = 0;
  uint32_t timeOut = 0;
  const uint8_t* switchCode = nullptr;
  bool printerCheck = false;
  int openCount = 0, closeCount = 0;

  std::vector<PortCall> Writes() const { return Filter({"w", "fe", "block"}); }
  std::vector<PortCall> Filter(std::set<std::string> kinds) const {
    std::vector<PortCall> out;
    for (const PortCall& call : calls)
      if (kinds.count(call.what)) out.push_back(call);
    return out;
  }
  bool Home() const { return carriage <= 0; }

  void SetMode(int m) override { mode = m, Log("mode", 0, m); }
  uint16_t GetMode() override { return uint16_t(mode); }
  void SetBase(int b) override { base = b, Log("base", 0, b); }
  uint16_t GetBase() override { return uint16_t(base); }
  void SetTimeOutMS(uint32_t ms) override { timeOut = ms, Log("timeout", 0, int(ms)); }
  int SetSwitchCode(const uint8_t* sequence) override { return switchCode = sequence, 1; }
  uint16_t GetErrCode() override { return errorCode; }
  uint16_t GetDMAChannel() override { return 3; }
  int Open() override {
    Log("open");
    if (openFails) return 0;
    ++openCount;
    return 1;
  }
  int Close() override { return ++closeCount, Log("close"), 1; }
  int Write1(int value) override { return Log("w1", 0, value), 1; }

  uint8_t CmdRead1(int reg) override {
    Log("r", reg);
    if (readHook) {
      const int value = readHook(reg);
      if (value >= 0) return uint8_t(value);
    }
    if (reg == 5) return uint8_t((regs[5] & 0x7F) | (motorStuck ? 0x80 : 0));  // bit 7 reads busy
    if (reg == 10) return chipInfo;
    if (reg == 9) return uint8_t(regs[9] | (Home() ? 0x80 : 0));
    return regs[reg & 31];
  }
  int CmdWrite1(int reg, int value) override {
    Log("w", reg, value & 0xFF);
    regs[reg & 31] = uint8_t(value);
    if (reg == 5 && (value & 0x80)) Step(value);
    return 1;
  }
  uint8_t Cmd2Read(int, int reg) override { return Log("fr", reg), frontEnd[reg & 63]; }
  int Cmd2Write(int, int reg, int value) override {
    frontEnd[reg & 63] = uint8_t(value);
    return Log("fe", reg, value & 0xFF), 1;
  }
  int CmdRead(int reg, void*, int length) override { return Log("blockread", reg, length), length; }
  int CmdWrite(int reg, const void* buffer, int length) override {
    lastBlockReg = reg;
    lastBlock.assign(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + length);
    return Log("block", reg, length), length;
  }
  int ReadImgInit(int, int, int, int) override { return 1; }
  int CmdReadImg(void*, int, int) override { return 0; }

  int IsScannerOn() override { return Log("ison", base, mode), answering.count({base, mode}) ? 1 : 0; }
  int IsScannerReady(int) override { return 1; }
  uint16_t IsScannerHotAndHome(int) override { return 1; }
  uint16_t IsScannerHotVKHome(int id, int a, int b) override {
    Log("hotvk", a, b);
    return id ? 1 : 0;
  }
  int MotorIsVKPos() override { return vkPos ? 2 : 0; }
  int MotorSetVKPosFlag(int on) override { return vkPos = on != 0, Log("setvk", 0, on), 1; }
  int MotorMoveAuto(int steps, int flag, int speed, int code) override {
    calls.push_back({"auto", steps, speed});
    (void)flag, (void)code;
    if (autoMoveRefused) return 0;
    if (autoMoveLost) return 1;
    vkPos = false;
    if (!locked) {
      carriage += steps;
      if (steps < 0 && carriage < 0) carriage = 0;  // the home sensor ends a move back
    }
    return 1;
  }
  int MotorIsBusy(uint32_t) override { return motorStuck ? 0x80 : 0; }
  int MotorIsHome(uint32_t) override { return Home() ? 0x80 : 0; }
  void SetPrinterCheck(bool on) override { printerCheck = on; }
  void EndBusyLock() override { Log("endbusylock"); }
  uint16_t IsButtonPushed(int x) override { return uint16_t(x); }
  int IsTQM5302() override { return 0; }
  uint16_t WaveTest(void*, int, int, int, const uint8_t*, const uint8_t*, int, int, int, int, int, int, int,
                    const uint16_t*, int, int) override {
    return 0;
  }
  uint16_t WaveTestNS(void*, int, int, int, const uint8_t*, const uint8_t*, int, int, int, int, int, int, int,
                      const uint16_t*, int, int, int) override {
    return 0;
  }

 private:
  void Log(const char* what, int reg = 0, int value = 0) { calls.push_back({what, reg, value}); }
  void Step(int value) {
    if (stuckAfterSteps == 0) motorStuck = true;
    if (motorStuck) return;
    if (stuckAfterSteps > 0) --stuckAfterSteps;
    if (!locked) carriage += (value & 0x20) ? -1 : 1;
  }
};
