#pragma once

#include <cstdint>
#include <vector>

#include "Carriage.h"
#include "FrontEnd.h"
#include "Glass.h"
#include "Motor.h"
#include "ParallelPort.h"
#include "RegisterFile.h"
#include "ScanEngine.h"

// The virtual scanner: its controller registers, the port it hangs on, the
// front end, the glass and the line production. Behaviour lives in register
// hooks that each part installs; further parts (motor, keys, line tables)
// add their own hooks on the registers they own.
class ScannerModel {
 public:
  // clock: microseconds for the motor's step times; none: the steady clock.
  explicit ScannerModel(Motor::Clock clock = nullptr);
  ScannerModel(const ScannerModel&) = delete;
  ScannerModel& operator=(const ScannerModel&) = delete;

  // Registers back to their power-on values, scan stopped.
  void PowerOn();

  RegisterFile& Registers() { return registers_; }
  ParallelPort& Port() { return port_; }
  FrontEnd& AnalogFrontEnd() { return frontEnd_; }
  Glass& GlassPlate() { return glass_; }
  ScanEngine& Engine() { return engine_; }

  // The carriage (position from home, home sensor, transport lock) and the
  // motor that moves it; a scan starts where the carriage stands.
  Carriage& CarriageRail() { return carriage_; }
  Motor& Drive() { return motor_; }

  const std::vector<uint8_t>& PixelTable() const { return pixelTable_; }
  const std::vector<uint8_t>& LineTable() const { return lineTable_; }
  const std::vector<uint8_t>& CorrectionTable() const { return correction_; }
  const std::vector<uint8_t>& GammaTables() const { return gamma_; }

 private:
  void InstallImageHooks();
  void InstallIdentityHooks();
  void StartCommand(uint8_t value);
  void TakeCarriageFromScan();

  RegisterFile registers_;
  ParallelPort port_;
  FrontEnd frontEnd_;
  Glass glass_;
  ScanEngine engine_;
  Carriage carriage_;
  Motor motor_;
  bool scanMoved_ = false;  // a scan has run since the carriage last took its position
  int fillSnapshot_ = 0;
  std::vector<uint8_t> pixelTable_;
  std::vector<uint8_t> lineTable_;
  std::vector<uint8_t> correction_;
  std::vector<uint8_t> gamma_;
};
