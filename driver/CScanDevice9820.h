// CScanDevice9820: the scanner object of the LM9820 chip family (class
// section "TQM5301"), the one the scanner interface creates. Its chip id
// sits in register 10; its front end is an LM9820 or a WF8143; its motor runs
// counted moves through the port command and keeps a virtual-key position.
#pragma once

#include "CScanDevice9800.h"

class CScanDevice9820 : public CScanDevice9800 {
 public:
  CScanDevice9820(const char* iniPath, ScannerPort& port, TickClock& clock);

  int ResetScanner(int hot, int force) override;
  int MotorSetVKPosFlag(int on) override;
  int MotorIsVKPos() override;
  int MotorMoveToHomeSensor(int lines, int back, int wait) override;
  int InitChip(int hot, int stored) override;
  int MotorMoveAuto(int lines, int half, int speed) override;
  int ReadChipId() override;
  int DownloadHwGamma(int identity) override;
  int WriteGainOffset() override;
  int GainToCode(double value, double reference) override;
  double OffsetToCode(double value, double reference) override;

 private:
  int InitLM9820(int hot, int stored);
  int InitWF8143(int hot);
};
