// The key table of scanui.ini, the profile that the scan user interface and
// the control center share, and the keys the interface reads from zqoem.ini:
// section and key names with their defaults and limits, in one place. An
// area or setting number is appended to a key name in decimal, without a
// separator (`RectWidth` + 3 is "RectWidth3").
#pragma once

#include <string>

namespace scanui_ini {

// Section main_control.
inline constexpr char kMainControl[] = "main_control";
inline constexpr char kUITitle[] = "UITitle";                        // the product title, written at dialog start
inline constexpr int kUITitleLength = 49;                            // characters read at most
inline constexpr char kIsSettingOn[] = "IsSettingOn";                // 0/1, default 0
inline constexpr char kScanQuality[] = "ScanQuality";                // ScanQuality, default 0
inline constexpr char kEnableQuality[] = "EnableQuality";            // 0/1, default the scanner's capability 1016
inline constexpr char kIsGermany[] = "IsGermany";                    // default 0; non-zero: minimum scan time
inline constexpr char kAutoEdge[] = "AutoEdge";                      // 0/1, default 1
inline constexpr char kShowPreviewProcess[] = "ShowPreviewProcess";  // 0/1, default 0
inline constexpr char kPreviewYPos[] = "PreviewYPos";                // thousandths of an inch, 3.0..205.0
inline constexpr char kModelName[] = "ModelName";                    // string
inline constexpr char kCurTwainAppHnd[] = "CurTwainAppHnd";          // window handle in decimal
// The port a printer had before the library moved it to "FILE:", kept until
// it is moved back, so that a process that died leaves it to the next.
inline constexpr char kMovedPrinter[] = "MovedPrinter";
inline constexpr char kMovedPrinterPort[] = "MovedPrinterPort";

inline constexpr int kScanQualityDefault = 0;
inline constexpr int kIsSettingOnDefault = 0;
inline constexpr int kIsGermanyDefault = 0;
inline constexpr int kAutoEdgeDefault = 1;
inline constexpr int kShowPreviewProcessDefault = 0;

// Section control_center.
inline constexpr char kControlCenter[] = "control_center";
inline constexpr char kUIAct[] = "UIAct";  // -1 none, 0 preview, 1 preview then scan, 2 scan
inline constexpr int kUIActNone = -1;
inline constexpr int kUIActPreview = 0;
inline constexpr int kUIActPreviewThenScan = 1;
inline constexpr int kUIActScan = 2;

// Section scan_rect (format of the lists: ScanRectCodec).
inline constexpr char kScanRect[] = "scan_rect";
inline constexpr char kRectCount[] = "RectCount";      // default 1, 1..100
inline constexpr char kActiveRect[] = "ActiveRect";    // default 0, 0..RectCount-1
inline constexpr char kRectZoom[] = "RectZoom";        // default 1, 1..8
inline constexpr char kRectWidth[] = "RectWidth";      // + n, default 100
inline constexpr char kRectHeight[] = "RectHeight";    // + n, default 100
inline constexpr char kRectXOffset[] = "RectXOffset";  // + n, default 20
inline constexpr char kRectYOffset[] = "RectYOffset";  // + n, default 20
inline constexpr char kScanParam[] = "ScanParam";      // + n
inline constexpr char kScanPost[] = "ScanPost";        // + n
inline constexpr int kRectCountDefault = 1;
inline constexpr int kActiveRectDefault = 0;
inline constexpr int kRectZoomDefault = 1, kRectZoomMax = 8;
inline constexpr int kRectWidthDefault = 100, kRectHeightDefault = 100;
inline constexpr int kRectXOffsetDefault = 20, kRectYOffsetDefault = 20;

// Section advance_setting.
inline constexpr char kAdvanceSetting[] = "advance_setting";
inline constexpr char kImgChannel[] = "ImgChannel";  // default 1
inline constexpr char kGammaState[] = "GammaState";  // default 2
inline constexpr int kImgChannelDefault = 1;
inline constexpr int kGammaStateDefault = 2;

// Section user_define: the saved settings (format: SavedSettingList).
inline constexpr char kUserDefine[] = "user_define";
inline constexpr char kTotal[] = "Total";
inline constexpr char kNames[] = "Names";
inline constexpr char kCount[] = "Count";            // + n
inline constexpr char kScanParams[] = "ScanParams";  // + n
inline constexpr char kScanPosts[] = "ScanPosts";    // + n

// Section ScanPort.
inline constexpr char kScanPort[] = "ScanPort";
inline constexpr char kScanPortControlCenter[] = "ControlCenter";  // the control center's title

// A key with its number appended.
inline std::string Numbered(const char* key, int n) { return key + std::to_string(n); }

}  // namespace scanui_ini

// Section "OEM Setting" of zqoem.ini beside the library.
namespace zqoem_ini {

inline constexpr char kOemSetting[] = "OEM Setting";
inline constexpr char kOEMGamma[] = "OEMGamma";              // at most 3 characters, decimal; absent: 0
inline constexpr char kDefScanQuality[] = "DefScanQuality";  // default 5; -1: take ScanQuality of scanui.ini
inline constexpr char kDelayAllLang[] = "DelayAllLang";      // default 0; non-zero: minimum scan time
inline constexpr int kDefScanQualityDefault = 5;
inline constexpr int kDelayAllLangDefault = 0;

}  // namespace zqoem_ini
