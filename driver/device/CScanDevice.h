// CScanDevice: the scanner object's base class. It declares every operation
// of the class family in the order of the virtual table (the LM9800 family
// class adds the last thirteen) and gives each a default; it holds the
// object's fields: the error word, the chip id, the embedded capability
// record, the model configuration, the carriage position and the buffers.
// Every scanner access goes through a ScannerPort; every wait is a busy loop
// on a TickClock.
#pragma once

#include "ModelIni.h"
#include "ModelKeys.h"
#include "PortWaits.h"
#include "ScanRecords.h"
#include "ScanState.h"
#include "ScannerPort.h"
#include "TickClock.h"

#include <cstdint>
#include <string>
#include <vector>

class CDib;

// Results of IsCarriageLocked.
enum CarriageLockState {
  kCarriageUnknown = -1,  // the test could not run (motor busy, port failure)
  kCarriageFree = 0,
  kCarriageLocked = 1,
};

class CScanDevice {
 public:
  // iniPath: the path of zqdrv.ini. A path of any length is kept; the
  // capability record's 128-byte IniPath holds it only when it fits.
  CScanDevice(const char* iniPath, ScannerPort& port, TickClock& clock);
  CScanDevice(const CScanDevice&) = delete;
  CScanDevice& operator=(const CScanDevice&) = delete;

  // ---- the virtual operations, in slot order ----
  virtual ~CScanDevice();
  virtual int ResetScanner(int hot, int force);
  virtual int ChangeScannerComm(int mode, int allowUsb);
  virtual int GetConnectionMode();
  virtual int GetConnectionBase();
  virtual int ConnectScanner(int force);
  virtual int OpenScanner();
  virtual int CanScanner(int id);
  virtual int CalcExpTime(int value, int flag);
  virtual int GetPreviewExp();
  virtual int IsScannerOn(int mode, int base);
  virtual int IsScannerReady();
  virtual int IsScannerHot();
  virtual int IsScannerHotAndHome();
  virtual int IsScannerHotVKHome();
  virtual int IsCarriageLocked();
  virtual int IsButtonPushed(int key);
  virtual int IsTQM5302();
  virtual int GetAttachment(int16_t* list);
  virtual int ADFIsPaperReady(int16_t* a, int16_t* b);
  virtual int ADFLoadPage();
  virtual int ADFFeedLine(int lines);
  virtual int ADFFeedOutPage();
  virtual int MotorIsBusy(int ms);
  virtual int MotorOff(int hold);
  virtual int MotorMoveHome(int ignored, int back, int wait);
  virtual int MotorMoveVKHome(int wait, int force);
  virtual int MotorMove(int lines, int autoMove, int half, int speed, int wait);
  virtual int MotorMoveTo(int position, int autoMove, int half, int speed, int wait);
  virtual int MotorIsHome(int ms);
  virtual int MotorAutoLER();
  virtual int MotorSetVKPosFlag(int on);
  virtual int MotorIsVKPos();
  virtual int DownLoadGamma(int a, int b);
  virtual int Calibrate(const int16_t* exposure, int source, int chipOnly);
  virtual int CisLEDon(int red, int green, int blue);
  virtual int SelfTest();
  virtual int XFerTest(int lines, int width, int pattern, const int16_t* exposure, int ignored);
  virtual int FIFOTest(int reg, int count, int ignored);
  virtual int WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines);
  virtual int KeyWaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines);
  virtual void PreWaveTest(int keyPixels, const ScanParamBlock* block);
  virtual void EndWaveTest();
  virtual int LoadConfig();
  virtual int MotorMoveToHomeSensor(int lines, int back, int wait);
  virtual void SetColourMode(int mode);
  virtual void ChooseResolution(int dpi);
  virtual int GetRGBLineDiff(int dpi);
  virtual void Reserved49();
  virtual int SetupScan(CDib* bitmap);
  virtual int SetLamp(int on);
  virtual int StartScan(int channelSwitch, int motorSwitch, int startOption);
  virtual int ReadLines(uint8_t* buffer, int lines, int lineBytes);
  virtual int StopScan();
  virtual int GetLineOrder();
  virtual int PrepareScan(int x, int width);

  // ---- for the scanner interface ----
  int16_t ErrCode() const { return errCode; }
  // Returns the error word and clears it.
  int16_t TakeErrCode();
  int16_t ChipId() const { return chipId; }
  const ScannerCaps& Caps() const { return caps; }
  // The INI file in use, whole (the record's IniPath may be empty).
  const std::string& IniFile() const { return iniFile; }
  int16_t MotorPos() const { return motorPos; }
  void SetQuality(int16_t value) { quality = value; }

  // ---- the scan: set-up, blocks of lines, end ----
  int ScanInit(const ScanParamBlock* block, CDib* bitmap, int32_t* bottomUp);
  int ScanImgBlock(uint8_t* buffer, int lines);
  int ScanEnd();
  // A block failed and ended the scan: no later block brings lines.
  bool ScanFailed() const { return scan.failed; }
  void FreeScanBuffer();
  // The exposure of the last Calibrate.
  const int16_t* LastCalibExposure() const { return calibExposure; }

  // Appends text to the log of the INI file in use, or with reset starts it
  // afresh; only while CanLogFile (section Control) is set there.
  void WriteLog(const char* text, int reset);

 protected:
  // Opens the port; a failed open sets the error word (1 port busy, 2
  // otherwise) and writes the log line.
  bool OpenPort();

  // Holds the port from construction to destruction, opened by OpenPort.
  class PortHold {
   public:
    explicit PortHold(CScanDevice& device);
    ~PortHold();
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;
    bool Held() const { return held_; }

   private:
    CScanDevice& device_;
    bool held_;
  };

  // The model section of the INI file in use, and section Control.
  ModelIni Model() const { return ModelIni(iniFile, caps.ModelName); }
  ModelIni Control() const { return ModelIni(iniFile, ModelKeys::kControlSection); }

  void SetIniFile(const std::string& path);
  void SetError(int16_t code) { errCode = code; }
  uint8_t ChipIdByte() const { return uint8_t(chipId); }

  // Busy wait of ms milliseconds on the clock.
  void WaitMs(uint32_t ms);
  uint32_t Elapsed(uint32_t since) { return clock.Now() - since; }
  // Asks `done` until it answers true or ms milliseconds have passed on the
  // device's clock, once more after the limit (PortWaits::Poll).
  template <typename Done>
  bool PollFor(uint32_t ms, Done done) {
    const uint32_t start = clock.Now();
    return PortWaits::Poll([&] { return Elapsed(start) >= ms; }, done);
  }

  // Scan registers back to idle: register 3 := 0, register 4 := 0x20 then 0,
  // register 5 := 0x40 (with bit 0 = hwPga). The port is held by the caller.
  void RegisterReset();

  // Motor settings of the model section.
  int MotorTimeoutMs();
  // A motor key whose default depends on the base resolution.
  int OpticsKey(const char* key, int at300, int otherwise);

  // Line acquisition, calibration and tests.
  void TryLineSequential();
  int SlowSteps();
  bool BuildScanMasks(int x0);
  int SequentialLeadLines() const;
  int AllocScanBuffer();
  int ScanInit2();
  int ReadRealigned(uint8_t* buffer, int lines);
  // Whether the scanner still answers on the port the scan holds.
  bool ScannerAnswers();
  // Not started, no start-up line read, no failure.
  void ResetScanProgress();
  bool OpenScanPort();
  void MotorCodes(int kind, int& back, int& forward);
  void WaitForLamp();
  void WriteDebugPicture(const char* name, const uint8_t* rows, int width, int height, int dpi);
  static bool CountingRuns(const uint8_t* data, int width, int runs);

  // Optical lines that a move of `lines` motor steps covers.
  int StepsToOpticalLines(int lines, int half) const;

  ScannerPort& port;
  TickClock& clock;

  // Fields of the scanner object.
  int16_t errCode = 0;
  int16_t chipId = -2;
  ScannerCaps caps{};
  std::string driverIni;  // zqdrv.ini, as given at construction
  std::string iniFile;    // the INI file in use
  int16_t opticalWPixel = 0;
  int16_t opticalPixel0 = 0;
  int16_t homeLine = 0;
  uint8_t motorSpeed = 0;
  int32_t hwScaling = 0;
  int32_t hwRgbAlign = 0;
  int32_t hwPga = 0;
  // The paper source and exposure of the last Calibrate.
  int16_t calibSource = 0;
  int16_t calibExposure[4] = {};
  // The running scan.
  ScanParamBlock param{};
  int16_t quality = 0;
  int16_t colourMode = 0;
  int32_t lineOrder = 0;
  // Carriage position in optical lines below the top of the glass.
  int16_t motorPos = 0;
  ScanState scan;  // the scan buffer is its realignment store
  // The line buffer; the per-line table starts lineTable bytes into it.
  std::vector<uint8_t> lineBuffer;
  size_t lineTable = 0;
  uint8_t selectSeq[10] = {};
  char familySection[10] = {};
  int16_t sensorType = 0;
  int32_t isCis = 0;
  int32_t frontEnd = 0;
  int16_t waitNByte = 0;
  // Front end.
  int16_t blackOffset[3] = {};
  int16_t feControl = 0;
  int16_t gain[3] = {};
  int16_t maxCode = 0;

  static int32_t logLine;  // shared by every scanner object
};
