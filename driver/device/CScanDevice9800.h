// CScanDevice9800: the scanner object of the LM9800/LM9801 chip family (class
// section "KV07"). It probes the printer port, identifies and configures the
// scanner, resets it with its lamp and transport-lock bookkeeping, drives the
// motor register by register and sets up the LM9801 front end. It adds the
// last thirteen operations of the family's virtual table.
#pragma once

#include "CScanDevice.h"

class CScanDevice9800 : public CScanDevice {
 public:
  CScanDevice9800(const char* iniPath, ScannerPort& port, TickClock& clock);

  int ResetScanner(int hot, int force) override;
  int ChangeScannerComm(int mode, int allowUsb) override;
  int GetConnectionMode() override;
  int GetConnectionBase() override;
  int ConnectScanner(int force) override;
  int OpenScanner() override;
  int CalcExpTime(int value, int flag) override;
  int IsScannerOn(int mode, int base) override;
  int IsScannerReady() override;
  int IsScannerHot() override;
  int IsScannerHotAndHome() override;
  int IsScannerHotVKHome() override;
  int IsCarriageLocked() override;
  int IsButtonPushed(int key) override;
  int MotorIsBusy(int ms) override;
  int MotorOff(int hold) override;
  int MotorMoveVKHome(int wait, int force) override;
  int MotorMove(int lines, int autoMove, int half, int speed, int wait) override;
  int MotorIsHome(int ms) override;
  int CisLEDon(int red, int green, int blue) override;
  int LoadConfig() override;
  int MotorMoveToHomeSensor(int lines, int back, int wait) override;
  int SetLamp(int on) override;
  int ADFIsPaperReady(int16_t* a, int16_t* b) override;
  int MotorAutoLER() override;
  int Calibrate(const int16_t* exposure, int source, int chipOnly) override;
  int XFerTest(int lines, int width, int pattern, const int16_t* exposure, int ignored) override;
  int FIFOTest(int reg, int count, int ignored) override;
  int WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) override;
  int StartScan(int channelSwitch, int motorSwitch, int startOption) override;
  int ReadLines(uint8_t* buffer, int lines, int lineBytes) override;
  int StopScan() override;
  // Where the home-edge scan finds the carriage's home (16-bit), -1 when it cannot scan.
  int MeasureHomeEdge(int lines, int start, int end, int offset);

  // ---- added by this class, in slot order ----
  virtual void Reserved57();
  // Front-end set-up; stored: use the black offsets kept in the object.
  virtual int InitChip(int hot, int stored);
  virtual int MotorMoveAuto(int lines, int half, int speed);
  virtual int MotorStep(int lines, int half, int speed);
  // Reads the chip id and the sensor and front-end kind; the port is held by the caller.
  virtual int ReadChipId();
  virtual int ProgramScan(int frontEndCode, int pga, int reg3, int reg5, int backCode, int forwardCode,
                          int scanQuality, const int16_t* exposure, int reg13, int reg4, int width,
                          int tableCount);
  virtual int CalibrateGain(const int16_t* exposure, const int16_t* refWhite, uint8_t* buffer, int lines,
                            int left, int right);
  virtual int CalibrateOffset(const int16_t* exposure, const int16_t* refWhite, uint8_t* buffer, int lines,
                              int left, int right);
  virtual int CalibrateBkOffset(const int16_t* exposure, uint8_t* buffer, int left, int right);
  virtual int DownloadHwGamma(int identity);
  // Writes the gains (and the control byte) to the front end; the port is held.
  virtual int WriteGainOffset();
  virtual int GainToCode(double value, double reference);
  virtual double OffsetToCode(double value, double reference);

  // The longest automatic move: register 15 holds bits 8 to 13 of the count.
  static constexpr int kMaxAutoSteps = 0x3FFF;

 protected:
  // ProgramScan of both classes; is9820 adds compression, registers 16,
  // 17, 22, 25 and the front-end channel.
  int WriteScanRegisters(bool is9820, int frontEndCode, int pga, int reg3, int reg5, int backCode, int forwardCode,
                         int scanQuality, const int16_t* exposure, int reg13, int reg4, int width, int tableCount);
  // A calibration scan of `lines` three-plane lines of the whole sensor
  // (kind: whose motor codes, -1 none); lines read.
  int ScanCalibrationLines(const int16_t* exposure, int pga, int reg3, int reg5, int kind, uint8_t* buffer,
                           int lines);

  // Steps toward the home sensor (port held); true when it was met. Sets no error.
  bool SensorSteps(int steps);
  // As SensorSteps, with error 7 when the sensor was not met.
  int StepToSensor(int steps);
  // Single steps; done counts the steps that completed. 0 when a step stuck.
  int StepMotor(int lines, int half, int speed, int& done);
  // After a step pulse: whether the motor reported the step finished in time.
  bool StepDone();
  // The sensor-type part of ReadChipId shared by both chip families.
  void SetSensorType(int type);
  // Writes zeros to the controller's per-pixel table (register 8), after the
  // gains; the port is held. False (error 3, log) without memory.
  bool ClearPixelTable(size_t bytes, const char* noMemoryLog);
  void SetMotorPos(int lines);

 private:
  int InitLM9800(int hot);
};
