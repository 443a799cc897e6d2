// The keys of zqdrv.ini and of the model INI files with their defaults. A
// model section is named after the model; the family sections map chip ids
// to model names. Keys whose default depends on other values say so.
#pragma once

#include "ModelIni.h"

namespace ModelKeys {

constexpr char kDriverIniName[] = "zqdrv.ini";
constexpr char kControlSection[] = "Control";
constexpr IntKey CanLogFile{"CanLogFile", 0};

// Selects the model INI file: any value but -1 (absent) makes it the file in use.
constexpr IntKey ScannerType{"ScannerType", -1};

constexpr ListKey OpticalDPI{"OpticalDPI", "300 0"};
constexpr ListKey MotorDPI{"MotorDPI", "300 150 0"};
constexpr ListKey PreviewDPI{"PreviewDPI", "50 50 50 50 50"};
constexpr IntKey ScanDPImax{"ScanDPImax", 300};
constexpr IntKey ScanDPImin{"ScanDPImin", 50};
constexpr IntKey ScanDPIinc{"ScanDPIinc", 1};
// MotorSlowNStep: the capability record takes its first number (default 1);
// the scanning path reads two, for colour and for the other modes.
constexpr ListKey MotorSlowNStep{"MotorSlowNStep", "1"};
constexpr ListKey MotorSlowNStepScan{"MotorSlowNStep", "6 6"};
// Motor codes of colour, gray and line-sequential colour, line art; the
// capability record keeps the first back code.
constexpr ListKey MotorBkCode{"MotorBkCode", "0 0 0 0"};
constexpr ListKey MotorFwCode{"MotorFwCode", "0 0 0 0"};
constexpr ListKey MotorFrontHome{"MotorFrontHome", "1 -150"};
constexpr ListKey MotorRearHome{"MotorRearHome", "0 0"};
constexpr IntKey WarmUpTime{"WarmUpTime", 0};
constexpr ListKey CalibWhitePos{"CalibWhitePos", "-50"};
constexpr ListKey CalibWhiteLeft{"CalibWhiteLeft", "0"};
constexpr ListKey CalibWhiteRight{"CalibWhiteRight", "2550"};
constexpr IntKey CalibHeight{"CalibHeight", 30};
constexpr ListKey CalibExposure{"CalibExposure", "10 130 140 100"};
constexpr IntKey CalibRefBlack{"CalibRefBlack", 0};
constexpr ListKey CalibRefWhite{"CalibRefWhite", "235 235 245 245"};
constexpr IntKey CalibRefWhiteMax{"CalibRefWhiteMax", 130};
constexpr IntKey CalibRefWhiteMin{"CalibRefWhiteMin", 120};
constexpr IntKey CalibBalanceErr{"CalibBalanceErr", 10};
// Scan windows per paper source: left top right bottom.
constexpr ListKey Window[5] = {
    {"Window0", "0 0 2550 3300"}, {"Window1", "100 100 2000 2000"}, {"Window2", ""}, {"Window3", ""}, {"Window4", ""}};
constexpr IntKey PaperSource{"PaperSource", 0};
constexpr IntKey ADFImgHFlip{"ADFImgHFlip", 0};
constexpr IntKey RgbMELineOrder{"RgbMELineOrder", 1};
constexpr IntKey FIFOsize{"FIFOsize", 0};
constexpr IntKey CanHwTrueGray{"CanHwTrueGray", 0};
constexpr char OpticalWPixel[] = "OpticalWPixel";  // default WindowRight[0]
constexpr char OpticalPixel0[] = "OpticalPixel0";  // default WindowLeft[0]
constexpr IntKey LERnline{"LERnline", 0};
constexpr IntKey LERhomepos{"LERhomepos", 0};
constexpr IntKey RGBLineDiff{"RGBLineDiff", -1};  // -1: keep the chip's value
constexpr IntKey WaitNByte{"WaitNByte", 64};
constexpr ListKey MotorMaxSpeed{"MotorMaxSpeed", "0 100"};

// Line acquisition.
constexpr char GrayExposure[] = "GrayExposure";  // default: the request's exposure of its channel
constexpr IntKey DNLine{"DNLine", 0};
constexpr IntKey AutoPreviewPos{"AutoPreviewPos", 30};
constexpr IntKey AutoPreviewBlack{"AutoPreviewBlack", 60};

// The scan session: calibrations that also take the shading, the colour
// correction's gamma and highlight in thousandths, the preview's tone factor
// and the black level of the automatic area and deskew.
constexpr IntKey BkCalibMax{"BkCalibMax", 0};
constexpr IntKey Gamma{"Gamma", 1000};
constexpr IntKey HLight{"HLight", 1000};
constexpr IntKey PreviewFactor{"PreviewFactor", 0};
constexpr IntKey AutoEdgeBlack{"AutoEdgeBlack", 30};

// The home-edge measurement (MotorAutoLER).
constexpr IntKey LERbkpos{"LERbkpos", 15};
constexpr IntKey LERwtpos{"LERwtpos", 100};
constexpr IntKey LERpos{"LERpos", 156};
constexpr IntKey LERmaxerr{"LERmaxerr", 100};
constexpr IntKey LERCover{"LERCover", 150};
constexpr IntKey LERSSlope{"LERSSlope", 0};

// The optical keys' wave tests.
constexpr IntKey WaveTestDPI{"WaveTestDPI", 150};
constexpr ListKey VKeyCenter{"VKeyCenter", "279 422 573 714 867 1003"};

// Written by the reset: when the lamp will be warm, and the black calibration switch.
constexpr char tmmax[] = "tmmax";
constexpr IntKey CheckLock{"CheckLock", 0};
constexpr IntKey BlackCalib{"BlackCalib", 0};
constexpr IntKey EPPDelay{"EPPDelay", 0};
constexpr IntKey FIFOfull{"FIFOfull", 0};
constexpr IntKey FIFOEmpty{"FIFOEmpty", 0};

// Motor; defaults that depend on the optics are computed where they are read.
constexpr char MotorTmout[] = "MotorTmout";
constexpr char HomeOverNLine[] = "HomeOverNLine";
constexpr char HomeBkShort[] = "HomeBkShort";
constexpr char HomeToWall[] = "HomeToWall";
constexpr char VKPos1[] = "VKPos1";  // default MotorFrontHome[1]
constexpr char VKpos2[] = "VKpos2";  // default MotorFrontHome[1] + 70

// Front end: register lists per sensor type, and the warm values of the LM9820.
constexpr const char* LM9801REG[4] = {"LM9801REG", "LM9801REG1", "LM9801REG2", "LM9801REG3"};
constexpr const char* LM9820REG[4] = {"LM9820REG0", "LM9820REG1", "LM9820REG2", "LM9820REG3"};
constexpr const char* WF8143REG[4] = {"WF8143REG0", "WF8143REG1", "WF8143REG2", "WF8143REG3"};
constexpr size_t kLM9801Chars = 30;
constexpr size_t kWF8143Chars = 80;
// Written by the calibration: black offsets and gains, red, green, blue.
constexpr ListKey BkOffset{"BkOffset", ""};
constexpr ListKey VGA{"VGA", ""};
constexpr ListKey HwGamma[3] = {{"HwGamma1", "0 0 0 0 0"}, {"HwGamma2", "0 0 0 0 0"}, {"HwGamma3", "0 0 0 0 0"}};

// The key of a capability id (ScannerCapabilityId), or null for ids without one.
const char* CapabilityKey(int id);

}  // namespace ModelKeys
