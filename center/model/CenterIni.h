// The key table of the control center's INI file: section and key names and
// their defaults, in one place.
#pragma once

#include "ScanUiIni.h"  // the keys of scanui.ini

namespace center_ini {

inline constexpr char kControlCenter[] = "ControlCenter";
inline constexpr char kEnablePolling[] = "EnablePolling";
inline constexpr char kInvokeApp[] = "InvokeApp";
inline constexpr char kUseColorCopy[] = "UseColorCopy";
inline constexpr char kShowVersion[] = "ShowVersion";
inline constexpr char kVersionPos[] = "VersionPos";
inline constexpr char kNumOfVersionDigit[] = "NumOfVersionDigit";
inline constexpr char kDebug[] = "Debug";
inline constexpr char kLangTest[] = "LangTest";
inline constexpr char kNoMoreSppMsg[] = "NoMoreSppMsg";

inline constexpr char kKeyAttrib[] = "KeyAttrib";  // + key number
inline constexpr char kCurAct[] = "CurAct";
inline constexpr char kExtraActCount[] = "ExtraActCount";
inline constexpr char kExtraAct[] = "ExtraAct";  // + entry number

inline constexpr char kTempFile[] = "TempFile";
inline constexpr char kTemp[] = "temp";  // + entry number

inline constexpr char kMail[] = "Mail";
inline constexpr char kMapi[] = "MAPI";

// The settings dialog's page switch, which has no control of its own.
inline constexpr char kShowKeyPage[] = "ShowKeyPage";

inline constexpr int kEnablePollingDefault = 1;
inline constexpr int kInvokeAppDefault = 1;
inline constexpr int kNumOfVersionDigitDefault = 2;

}  // namespace center_ini

// Keys of the copy, fax and e-mail jobs.
namespace center_ini {

inline constexpr char kPrinterDriver[] = "PrinterDriver";
inline constexpr char kFaxDriver[] = "FaxDriver";
inline constexpr char kWaitForPrinter[] = "WaitForPrinter";
inline constexpr char kEmaiIndex[] = "EmaiIndex";

inline constexpr int kWaitForPrinterDefault = 15000;
// A printer's buffer takes seconds, not minutes; polling stays off meanwhile.
inline constexpr int kWaitForPrinterMax = 120000;
inline constexpr int kCopyScanQuality = 5;

}  // namespace center_ini
