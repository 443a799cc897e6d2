#pragma once

#include <cstdint>
#include <vector>

#include "FrontEnd.h"
#include "Glass.h"
#include "ParallelPort.h"
#include "RegisterFile.h"
#include "ScanEngine.h"

// The virtual scanner: its controller registers, the port it hangs on, the
// front end, the glass and the line production. Behaviour lives in register
// hooks that each part installs; further parts (motor, keys, line tables)
// add their own hooks on the registers they own.
class ScannerModel {
 public:
  ScannerModel();
  ScannerModel(const ScannerModel&) = delete;
  ScannerModel& operator=(const ScannerModel&) = delete;

  // Registers back to their power-on values, scan stopped.
  void PowerOn();

  RegisterFile& Registers() { return registers_; }
  ParallelPort& Port() { return port_; }
  FrontEnd& AnalogFrontEnd() { return frontEnd_; }
  Glass& GlassPlate() { return glass_; }
  ScanEngine& Engine() { return engine_; }

  // Carriage position in optical lines from home; a scan starts there.
  int CarriageLine() const { return carriageLine_; }
  void SetCarriageLine(int line) { carriageLine_ = line; }

  const std::vector<uint8_t>& PixelTable() const { return pixelTable_; }
  const std::vector<uint8_t>& LineTable() const { return lineTable_; }

 private:
  void InstallImageHooks();
  void InstallIdentityHooks();
  void StartCommand(uint8_t value);

  RegisterFile registers_;
  ParallelPort port_;
  FrontEnd frontEnd_;
  Glass glass_;
  ScanEngine engine_;
  int carriageLine_ = 0;
  int fillSnapshot_ = 0;
  std::vector<uint8_t> pixelTable_;
  std::vector<uint8_t> lineTable_;
};
