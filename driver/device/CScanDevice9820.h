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
  void SetColourMode(int mode) override;
  int GetLineOrder() override;
  int ProgramScan(int frontEndCode, int pga, int reg3, int reg5, int backCode, int forwardCode, int scanQuality,
                  const int16_t* exposure, int reg13, int reg4, int width, int tableCount) override;
  int CalibrateGain(const int16_t* exposure, const int16_t* refWhite, uint8_t* buffer, int lines, int left,
                    int right) override;
  int CalibrateBkOffset(const int16_t* exposure, uint8_t* buffer, int left, int right) override;
  int WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) override;
  int KeyWaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) override;
  void PreWaveTest(int keyPixels, const ScanParamBlock* block) override;
  void EndWaveTest() override;

 protected:
  WaveKeyState keys;

 private:
  int InitLM9820(int hot, int stored);
  int InitWF8143(int hot);
};
