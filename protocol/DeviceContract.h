#pragma once

// What the scanner's documents leave to the device, decided once here: the
// driver and the virtual scanner include this header where both must agree.

#include <cstdint>

namespace DeviceContract {

// ---- Wake-up (select) sequences --------------------------------------------
// Ten bytes each. On the wire only "byte != 0" counts: it becomes bit 0 of the
// data port, clocked in by bit 7 (see the bridge face in vscan/README.md).

// The device classes' own sequences, handed to SC_SetSwitchCode.
constexpr uint8_t kSelectSeq9800[10] = {0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x01};
constexpr uint8_t kSelectSeq9820[10] = {0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x5A, 0x00, 0xA5};

// The fixed second sequence, sent after the class's own.
constexpr uint8_t kSecondWakeUp[10] = {0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01};

// The last three bytes of a sequence that marks the USB-attached model: only
// a sequence ending in them may be used through the USB bridge.
constexpr uint8_t kUsbModelPattern[3] = {0x5A, 0x00, 0xA5};
// The alternate wake-up inverts the bits of the first sequence's bytes 7 to 9
// (counted from 0), the three bytes of the pattern.
constexpr int kAlternateFirstByte = 7;

// ---- USB bridge face -------------------------------------------------------
// The bridge device and its pipes. A real device is opened first; without one
// the same names under \\.\pipe\ reach the virtual scanner's server.
constexpr char kBridgeDeviceName[] = "\\\\.\\PV8630000";  // last digit 0 to 9
constexpr char kBridgePipePrefix[] = "\\\\.\\pipe\\";        // replaces "\\.\"
constexpr char kBridgeReadPipeSuffix[] = "\\PIPE01";
constexpr char kBridgeWritePipeSuffix[] = "\\PIPE00";

// Messages on the server's pipes, little-endian, back to back:
// device pipe: request {uint32 control code, 8-byte record} -> reply {8-byte record}
// read pipe:   request {uint32 n} -> reply {uint32 moved, moved bytes}
// write pipe:  request {uint32 n, n bytes} -> reply {uint32 moved}
constexpr int kBridgeRecordSize = 8;
constexpr uint32_t kBridgeMaxPipeTransfer = 0xFFFF;

// Control codes of the bridge device.
constexpr uint32_t kBridgeReadRegister = 0x220168;
constexpr uint32_t kBridgeWriteRegister = 0x22016C;
constexpr uint32_t kBridgeArmRead = 0x220170;
constexpr uint32_t kBridgeArmWrite = 0x220174;
constexpr uint32_t kBridgeReset = 0x220194;
constexpr uint32_t kBridgeLastCount = 0x220198;

// Bridge register 3, the bridge mode.
constexpr uint8_t kBridgeModeIdle = 0x02;
constexpr uint8_t kBridgeModeSelected = 0x12;
constexpr uint8_t kBridgeModeBlock = 0x16;

// ---- Port device requests (the kernel port driver's face) ------------------
// Driver functions of the port device. A request code is the Windows control
// code with device type 0x9C40, buffered transfer and read access.
enum Function : uint32_t {
  kInportb = 0x900,
  kOutportb = 0x901,
  kInportnb = 0x902,
  kOutportnb = 0x903,
  kReadForImpScan = 0x905,
  kQueryButtonStatus = 0x906,
  kResetButtonStatus = 0x907,
  kGetErrCode = 0x908,
  kOpenLPT = 0x909,
  kCloseLPT = 0x90A,
  kSetTimeOutMS = 0x90B,
  kSetBase = 0x90C,
  kSetMode = 0x90D,
  kGetMode = 0x90E,
  kGetBase = 0x90F,
  kOpen = 0x910,
  kClose = 0x911,
  kAbort = 0x912,
  kRead1 = 0x913,
  kWrite1 = 0x914,
  kRead = 0x915,
  kWrite = 0x916,
  kCmdRead1 = 0x917,
  kCmdWrite1 = 0x918,
  kCmd2Read = 0x919,
  kCmd2Write = 0x91A,
  kCmdRead = 0x91B,
  kCmdWrite = 0x91C,
  kCmdReadImg = 0x91D,
  kSetDMAChannel = 0x91E,
  kGetDMAChannel = 0x91F,
  kOpenDMA = 0x920,
  kCloseDMA = 0x921,
  kIsDMAOpened = 0x922,
  kReleasePortBetweenScans = 0x923,
  kAcquirePort = 0x924,
  kReleasePort = 0x925,
  kSelectBitRead = 0x926,
  kSelectBitWrite = 0x927,
  kOpenWithBit3Set = 0x928,
  kWaveTest = 0x929,
  kCheckECP = 0x92A,
  kOutportECR = 0x92B,
  kWakeup8 = 0x92C,
  kIsScannerReady = 0x92D,
  kIsScannerOn = 0x92E,
  kSetSwitchCode = 0x92F,
  kIsLPTPreempted = 0x930,
  kWaveTestNS = 0x931,
  kIsScannerHotAndHome = 0x932,
  kIsScannerHot = 0x933,
  kCmdRead2 = 0x934,
  kIsScannerHotVKHome = 0x935,
  kBeeper = 0x936,
  kSetTimeOut = 0x937,
  kMotorIsVKPos = 0x938,
  kMotorSetVKPosFlag = 0x939,
  kMotorMoveAuto = 0x93A,
  kMotorIsBusy = 0x93B,
  kMotorIsHome = 0x93C,
  kEppFourByte = 0x93D,
  kIsButtonPushed = 0x93E,
  kIsTQM5302 = 0x93F,
};

constexpr uint32_t kFirstFunction = 0x900;
constexpr uint32_t kLastFunction = 0x93F;

constexpr uint32_t RequestCode(uint32_t function) { return 0x9C406400u + 4u * (function - kFirstFunction); }
constexpr uint32_t FunctionOf(uint32_t code) { return (code - 0x9C406400u) / 4u + kFirstFunction; }
static_assert(RequestCode(kInportb) == 0x9C406400u, "request code rule");
static_assert(RequestCode(kCmdReadImg) == 0x9C406474u, "request code rule");
static_assert(RequestCode(kIsTQM5302) == 0x9C4064FCu, "request code rule");

// Device paths of the kernel port drivers and the virtual scanner's pipes.
constexpr const char* kNtDevicePath = "\\\\.\\DumaDevDV";
constexpr const char* kW95DevicePath = "\\\\.\\Rendlo.vxd";
constexpr const char* kNtPipePath = "\\\\.\\pipe\\DumaDevDV";
constexpr const char* kW95PipePath = "\\\\.\\pipe\\Rendlo";
constexpr const char* kControlPipePath = "\\\\.\\pipe\\VirtualScannerControl";

// Error codes kept by the device and read with the error-code request.
enum ErrorCode : uint16_t {
  kErrNone = 0,
  kErrPortBusy = 1,    // another user holds the printer port
  kErrNoScanner = 2,   // no scanner answered the wake-up sequences
  kErrTimeOut = 3,     // the scanner did not deliver within the time-out
  kErrNotHeld = 4,     // close without a successful open by this user
};

// The scanner hangs on the first printer port and answers in the port
// transfer modes 1 to 3 (SPP, bidirectional, EPP).
constexpr uint16_t kScannerPortBase = 0x378;
constexpr int kFirstScannerMode = 1;
constexpr int kLastScannerMode = 3;
constexpr int kInitialMode = 3;

// Printer-port registers, as offsets from the base: SPP data, status and
// control, the EPP address and data ports, the extended control register.
constexpr int kPortData = 0;
constexpr int kPortStatus = 1;
constexpr int kPortControl = 2;
constexpr int kPortEppAddress = 3;
constexpr int kPortEppData = 4;
constexpr int kPortEcr = 0x402;
// Status bit 3 reads 0 while the scanner is selected.
constexpr uint8_t kStatusNotSelected = 0x08;
// A control write with bit 2 clear (nInit low) deselects the scanner.
constexpr uint8_t kControlInit = 0x04;
// Data-port bit 7 clocks a wake-up bit (bit 0) into the scanner on its rising edge.
constexpr uint8_t kWakeUpClock = 0x80;

// Scanner controller registers reached by the register requests.
namespace reg {
constexpr int kImageData = 1;   // block reads of register 1 drain the line buffer
constexpr int kIdLamp = 2;      // low 7 bits chip id, bit 7 lamp warm; 0 lamp off
constexpr int kFillLow = 3;     // read: line-buffer fill level bits 0-7
constexpr int kFillMiddle = 4;  // read: bits 8-15; write: start command
constexpr int kFillHigh = 5;    // read: bit 0 = bit 16, bit 7 motor running; write: motor
constexpr int kPixelTable = 6;  // block write: one byte per sensor pixel, non-zero keeps it
constexpr int kLineTable = 7;   // block write: one byte per motor line
constexpr int kCorrection = 8;  // block write: per-pixel correction, three planes of one byte per sensor pixel
constexpr int kHomeSize = 9;    // read: bit 7 carriage home, bit 6 128 KiB line buffer
constexpr int kChipInfo = 10;   // read: chip id bits, sensor type, front end
constexpr int kThreshold = 13;
constexpr int kQuality = 17;    // 0x80 + level: compressed lines; 0: raw
constexpr int kGammaTables = 21;  // block write: three gamma tables of equal size, red, green, blue
constexpr int kCount = 32;
}  // namespace reg

// Register 4 start command: bit 0 runs the scan, bit 5 stops and clears it.
constexpr uint8_t kStartRun = 0x01;
constexpr uint8_t kStartStop = 0x20;
constexpr uint8_t kStartOption = 0x04;  // with register 3 bit 7: the counting test pattern
constexpr uint8_t kModeMask = 0xC0;     // 0x80 colour (three planes), 0x40 line art, 0 gray
constexpr uint8_t kModeColour = 0x80;
constexpr uint8_t kModeLineArt = 0x40;
constexpr uint8_t kQualityOn = 0x80;

// The virtual scanner: a 9820-class controller, chip id 0x21, LM9820 front
// end, contact sensor. Register 10 reads 0xA1; register 2 reads 0x21 at power
// on and 0xA1 once the driver marks the lamp warm (a latch: the driver writes it).
constexpr uint8_t kChipId = 0x21;
constexpr uint8_t kChipInfoValue = 0xA1;
constexpr uint8_t kLampBit = 0x80;
constexpr int kLineBufferSize = 0x20000;

// Optics: 600 dpi across 8.5 inches, carriage travel 11.7 inches.
constexpr int kOpticalDpi = 600;
constexpr int kSensorPixels = 5100;
constexpr int kGlassLines = 7020;

}  // namespace DeviceContract
