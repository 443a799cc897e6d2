// The key table of the control center's INI file: section and key names and
// their defaults, in one place.
#pragma once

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

// Keys of scanui.ini that the control center writes.
inline constexpr char kScanPort[] = "ScanPort";
inline constexpr char kScanPortControlCenter[] = "ControlCenter";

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
inline constexpr char kMainControl[] = "main_control";  // of scanui.ini
inline constexpr char kScanQuality[] = "ScanQuality";

inline constexpr int kWaitForPrinterDefault = 15000;
inline constexpr int kCopyScanQuality = 5;

}  // namespace center_ini

// Keys of scanui.ini that the key actions read and write.
namespace scanui_ini {

inline constexpr char kControlCenter[] = "control_center";
inline constexpr char kUiAct[] = "UIAct";
inline constexpr char kMainControl[] = "main_control";
inline constexpr char kUiTitle[] = "UITitle";
inline constexpr char kAutoEdge[] = "AutoEdge";
inline constexpr char kPreviewYPos[] = "PreviewYPos";
inline constexpr char kScanRect[] = "scan_rect";
inline constexpr char kRectCount[] = "RectCount";
inline constexpr char kActiveRect[] = "ActiveRect";
// The area's keys, each followed by the area number.
inline constexpr char kRectWidth[] = "RectWidth";
inline constexpr char kRectHeight[] = "RectHeight";
inline constexpr char kRectXOffset[] = "RectXOffset";
inline constexpr char kRectYOffset[] = "RectYOffset";
inline constexpr char kScanParam[] = "ScanParam";
inline constexpr char kScanPost[] = "ScanPost";

inline constexpr int kUiTitleLength = 49;

}  // namespace scanui_ini
