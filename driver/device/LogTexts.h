// The texts the scanner object writes to the driver log, in one table.
#pragma once

namespace LogTexts {

// Holds, in one namespace, the fixed texts that the scanner object appends to the driver log, as
// null-terminated constant arrays. The eight texts from the port-busy one through the three
// no-memory ones end in a carriage return and line feed, so each can be written as a whole line.
constexpr char kPortBusy[] = "Cmd_Open()::LPT Busy\r\n";
constexpr char kOpenFailed[] = "Cmd_Open()::Fail\r\n";
constexpr char kNoScanner[] = "IsScannerOn()::No Scanner\r\n";
constexpr char kNotInList[] = "ConnectScanner()::Scanner not in INI List\r\n";
constexpr char kBadOptics[] = "LoadConfig()::Bad OpticalDPI or MotorDPI\r\n";
constexpr char kLM9800NoMemory[] = "InitLM9800()::No memory\r\n";
constexpr char kLM9820NoMemory[] = "InitNS8=9820()::No memory\r\n";
constexpr char kWF8143NoMemory[] = "InitWF8143()::No memory\r\n";
// From here on the motor and scan-step texts carry no line end of their own.
constexpr char kHomeMotorBusy[] = "MotorMoveToHomeSensor():: motor ready";
constexpr char kMoveMotorBusy[] = "MotorMove():: motor ready";
constexpr char kScanInitStart[] = "ScanInit()::start";
constexpr char kScanInitReturn[] = "ScanInit()::return";
constexpr char kScanInit2Return[] = "ScanInit2()::return";
constexpr char kScanBlockStart[] = "ScanImgBlock()::start";
constexpr char kScanBlockReturn[] = "ScanImgBlock()::return";

}  // namespace LogTexts
