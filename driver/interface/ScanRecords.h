// The records and code sets that the driver, the scan user interface, the
// TWAIN source, the key poller and the control center exchange. The records
// cross library boundaries by pointer as byte-packed blocks with no size or
// version field, so their layout is fixed here once, with asserts. Integers
// are little-endian; pointers are kept as 32-bit values so that the layout is
// the same in the host build.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The scanner-side parameters of a scan: the first 51 bytes of a ScanRequest.
struct ScanParamBlock {
  int32_t Reserved;       // kept and copied, never acted on
  int32_t ChannelSwitch;  // 0: alternative source (test pattern with StartOption)
  int32_t MotorSwitch;    // 0: lines taken with the carriage standing
  int32_t StartOption;    // sets bit 2 of the start command
  int16_t ScanMode;       // ScanMode
  int16_t Resolution;     // dots per inch, both directions
  int16_t Exposure[4];    // scanner registers 9 to 12
  int16_t Attachment;     // Attachment (paper source)
  int16_t ImgChannel;     // ImgChannel of gray and line-art scans
  uint8_t Threshold;      // line-art threshold
  int16_t AreaSeq;        // 0 single area, k the k-th of several, -1 the last
  float Left;             // scan window, inches
  float Top;
  float Right;
  float Bottom;
};

// A whole scan request: the parameter block, the post-processing part and the
// caller's line order. Always copied with 141 bytes.
struct ScanRequest {
  ScanParamBlock Param;
  int32_t Shading;
  int32_t Reserved1;
  int32_t NoColorTable;
  int32_t Invert;
  int32_t HistoEqualize;
  int32_t ToneAdjust;
  int16_t ToneA[4];  // tone set k is selected by ImgChannel k
  int16_t ToneB[4];
  int16_t ToneC[4];
  int16_t ToneD[4];  // the gamma
  int16_t ToneE[4];
  int16_t Filter;
  int16_t HTPattern;
  int16_t UserPatternSize;
  uint32_t UserPattern;  // N x N pattern bytes owned by the caller (see UserPatternField.h)
  int32_t FillEdges;
  int32_t Reserved2;
  int32_t Reserved3;
  int32_t DibOrder;  // non-zero: bottom-up rows with blue-green-red pixels
};

// The configuration of the connected scanner (or the default record).
struct ScannerCaps {
  char IniPath[128];  // INI file in use; empty when its path does not fit
  uint8_t IdRegister;  // register 2 as last read with a matching chip id
  char ModelName[21];
  char FamilyName[16];
  int16_t ScannerType;
  int16_t AdcBits;
  int16_t OpticalDPI[10];  // [0] is the base of every pixel position
  int16_t MotorDPI[10];
  int16_t PreviewDPI[5];
  int16_t ScanDPImax;
  int16_t ScanDPImin;
  int16_t ScanDPIinc;
  int16_t RGBLineDiff;
  int16_t MotorSlowNStep;
  uint8_t MotorBkCode;
  int16_t MotorFrontHome[2];  // [0] home sensor at the front; [1] its position, optical pixels
  int16_t MotorRearHome[2];   // [0] rear end known; [1] the configured home position
  int16_t WarmUpTime;         // seconds
  int16_t CalibWhitePos[5];
  int16_t CalibWhiteLeft[5];
  int16_t CalibWhiteRight[5];
  int16_t CalibHeight;
  int16_t CalibExposure[4];
  int16_t CalibRefBlack;
  int16_t CalibRefWhite[4];
  int16_t CalibRefWhiteMax;
  int16_t CalibRefWhiteMin;
  int16_t CalibBalanceErr;
  int16_t WindowLeft[5];  // scan window per paper source, optical pixels
  int16_t WindowTop[5];
  int16_t WindowRight[5];
  int16_t WindowBottom[5];
  int16_t PaperSource;
  int16_t PortBase;
  int16_t DmaChannel;
  int32_t ADFImgHFlip;
  int32_t RgbMELineOrder;
  int32_t FIFOsize;
  int32_t Reserved355;
  int32_t CanHwTrueGray;
  int32_t Reserved363;
};

#pragma pack(pop)

static_assert(sizeof(ScanParamBlock) == 51, "ScanParamBlock is 51 bytes");
static_assert(offsetof(ScanParamBlock, ScanMode) == 16, "ScanMode at 16");
static_assert(offsetof(ScanParamBlock, Exposure) == 20, "Exposure at 20");
static_assert(offsetof(ScanParamBlock, Attachment) == 28, "Attachment at 28");
static_assert(offsetof(ScanParamBlock, ImgChannel) == 30, "ImgChannel at 30");
static_assert(offsetof(ScanParamBlock, Threshold) == 32, "Threshold at 32");
static_assert(offsetof(ScanParamBlock, AreaSeq) == 33, "AreaSeq at 33");
static_assert(offsetof(ScanParamBlock, Left) == 35, "Left at 35");
static_assert(offsetof(ScanParamBlock, Bottom) == 47, "Bottom at 47");

static_assert(sizeof(ScanRequest) == 141, "ScanRequest is 141 bytes");
static_assert(offsetof(ScanRequest, Shading) == 51, "Shading at 51");
static_assert(offsetof(ScanRequest, ToneA) == 75, "ToneA at 75");
static_assert(offsetof(ScanRequest, ToneE) == 107, "ToneE at 107");
static_assert(offsetof(ScanRequest, Filter) == 115, "Filter at 115");
static_assert(offsetof(ScanRequest, UserPattern) == 121, "UserPattern at 121");
static_assert(sizeof(ScanRequest::UserPattern) == 4, "UserPattern is a 32-bit field");
static_assert(offsetof(ScanRequest, FillEdges) == 125, "FillEdges at 125");
static_assert(offsetof(ScanRequest, DibOrder) == 137, "DibOrder at 137");

static_assert(sizeof(ScannerCaps) == 367, "ScannerCaps is 367 bytes");
static_assert(offsetof(ScannerCaps, IdRegister) == 128, "IdRegister at 128");
static_assert(offsetof(ScannerCaps, ModelName) == 129, "ModelName at 129");
static_assert(offsetof(ScannerCaps, FamilyName) == 150, "FamilyName at 150");
static_assert(offsetof(ScannerCaps, OpticalDPI) == 170, "OpticalDPI at 170");
static_assert(offsetof(ScannerCaps, MotorDPI) == 190, "MotorDPI at 190");
static_assert(offsetof(ScannerCaps, ScanDPImax) == 220, "ScanDPImax at 220");
static_assert(offsetof(ScannerCaps, MotorBkCode) == 230, "MotorBkCode at 230");
static_assert(offsetof(ScannerCaps, MotorFrontHome) == 231, "MotorFrontHome at 231");
static_assert(offsetof(ScannerCaps, MotorRearHome) == 235, "MotorRearHome at 235");
static_assert(offsetof(ScannerCaps, CalibExposure) == 273, "CalibExposure at 273");
static_assert(offsetof(ScannerCaps, WindowLeft) == 297, "WindowLeft at 297");
static_assert(offsetof(ScannerCaps, WindowBottom) == 327, "WindowBottom at 327");
static_assert(offsetof(ScannerCaps, PaperSource) == 337, "PaperSource at 337");
static_assert(offsetof(ScannerCaps, FIFOsize) == 351, "FIFOsize at 351");
static_assert(offsetof(ScannerCaps, CanHwTrueGray) == 359, "CanHwTrueGray at 359");

// Image type (ScanParamBlock::ScanMode).
enum ScanMode : int16_t {
  kScanColour = 0,    // 24 bits per pixel
  kScanGray = 1,      // 8 bits per pixel
  kScanLineArt = 2,   // 1 bit per pixel by Threshold
  kScanHalftone = 3,  // 1 bit per pixel from a gray scan
};

// Channel of gray and line-art scans; also selects the tone set.
enum ImgChannel : int16_t {
  kChannelLuminance = 0,  // true gray
  kChannelRed = 1,
  kChannelGreen = 2,
  kChannelBlue = 3,
};

// Paper source 0 to 4; indexes PreviewDPI and the scan windows.
enum Attachment : int16_t {
  kSourceFlatbed = 0,
  kSourceFeeder = 1,
};
constexpr int kAttachmentCount = 5;

// Compression of the scanner's line stream.
enum ScanQuality : int16_t {
  kQualityNone = 0,
  kQualityLossless = 1,
  kQualityLossy1 = 2,
  kQualityLossy2 = 3,
  kQualityLossy3 = 4,
  kQualityLossy4 = 5,
  kQualityQ5 = 6,  // named only: the line decoder has no level for 6 and 7
  kQualityQ6 = 7,
  kQualityQ7 = 8,  // the codes are the pixels
};

// Scanner register 17 for a quality code: 0 for raw lines, else 0x80 + (q - 1).
constexpr uint8_t QualityRegister(int quality) {
  return quality == 0 ? 0 : uint8_t(0x80 + (quality - 1));
}
// Line decoder quality for a code; -1 means uncompressed.
constexpr int QualityDecoderLevel(int quality) { return quality - 1; }
// Codes that the line decoder can serve.
constexpr bool IsDecodableQuality(int quality) {
  return (quality >= kQualityNone && quality <= kQualityLossy4) || quality == kQualityQ7;
}

// Connection mode (SH_GetConnectionMode; -1 without a connection).
enum CommMode : int16_t {
  kCommAuto = 0,
  kCommEcp = 1,
  kCommSpp = 2,
  kCommLpt = 3,
  kCommEpp = 4,
  kCommUsb = 5,
  kCommScsi = 6,
  kComm1394 = 7,
};
constexpr int kPortModeUsbBridge = 4;

// Port modes (SC_SetMode) tried for a connection mode, in order, ended by -1.
// AUTO tries the USB bridge first where it is allowed; ECP, SCSI and 1394 are
// refused (an empty list).
struct PortModeList {
  int modes[4];
};
constexpr PortModeList PortModesOf(int commMode) {
  switch (commMode) {
    case kCommAuto: return {{4, 3, 2, -1}};
    case kCommSpp: return {{1, -1, -1, -1}};
    case kCommLpt: return {{2, -1, -1, -1}};
    case kCommEpp: return {{3, -1, -1, -1}};
    case kCommUsb: return {{4, -1, -1, -1}};
    default: return {{-1, -1, -1, -1}};
  }
}
// Connection mode read back from a port mode: port mode + 1 for 0 to 4.
constexpr int CommModeOfPortMode(int portMode) {
  return portMode >= 0 && portMode <= 4 ? portMode + 1 : portMode;
}

// Argument of SH_CanScanner: one integer key of the model section (2000 and
// 2001: section Control). Ids without a key read 0.
enum ScannerCapabilityId : int32_t {
  kCanExposure = 1000,
  kCanImgChannel = 1002,
  kCanPaperOn = 1003,
  kCanPaperReady = 1004,
  kCanPaperOut = 1005,
  kCanCoverOpened = 1006,
  kCanHwScaling = 1007,
  kCanHwRgbAlign = 1008,
  kCanHwPGA = 1010,
  kCanSwCalibBlack = 1012,
  kCanCalibEveryScan = 1013,
  kCanHwMotorHome = 1014,
  kCanPullingLPT = 1015,
  kCanRIC = 1016,
  kCanScannerPause = 1017,
  kCanRGBCorrect = 1018,
  kCanLogFile = 2000,
  kCanMsgTimeMeter = 2001,
};

// The scanner object's error word (SH_GetErrCode).
enum DeviceError : int16_t {
  kErrNone = 0,
  kErrPortBusy = 1,
  kErrNoScanner = 2,
  kErrNoMemory = 3,
  kErrMotorNotReady = 6,
  kErrHomeNotReached = 7,
  kErrCarriageLocked = 8,
};

// The scan session's error word (SS_GetErrCode).
enum SessionError : int16_t {
  kSessionOk = 0,
  kSessionDeviceFailed = -1,
  kSessionNoMemory = 1,
  kSessionFileFailed = 2,
  kSessionReserved = 3,  // never set by the driver
};

// Bytes per line of the scan output information: unpadded bytes for the bit
// count (0 for any other), rounded up to a multiple of 4.
constexpr int32_t ScanLineBytes(int32_t width, int32_t bitCount) {
  int32_t bytes = 0;
  switch (bitCount) {
    case 1: bytes = (width - 1) / 8 + 1; break;
    case 4: bytes = (width - 1) / 2 + 1; break;
    case 8: bytes = width; break;
    case 16: bytes = 2 * width; break;
    case 24: bytes = 3 * width; break;
    case 32: bytes = 4 * width; break;
    default: return 0;
  }
  return (bytes + 3) & ~3;
}
