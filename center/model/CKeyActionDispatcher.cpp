/*
 * Carries out a key's default action in a fixed order: first a scan-dialog shortcut, then the
 * built-in copy, fax or e-mail job, and otherwise an external program. For a program it finds the
 * path through ApplicationDriver and sets the system's TWAIN default source. It writes the action
 * and scan area into scanui.ini, then reuses the program's open window or starts the program, and
 * finally drives it. The key records live in the caller's array, and the OCR lookup may rewrite
 * them.
 */
#include "CKeyActionDispatcher.h"

#include <algorithm>
#include <cstdio>

#include "CenterIni.h"
#include "ScanAreaLists.h"
#include "ScanAreaStore.h"
#include "TextCompare.h"

namespace {

namespace ini = scanui_ini;

constexpr char kCopy[] = "NboCopy";
constexpr char kFax[] = "NboFax";
constexpr char kEmail[] = "NboEmail";
// String-library ids of the start, copy and fax warnings.
constexpr int kStartWarning = 34, kCopyWarning = 38, kFaxWarning = 39;

// What a key's application is told to do in the scan dialog: preview, scan, OCR.
bool SetsScanArea(int uiAction) { return uiAction >= 0 && uiAction <= 2; }

// Builds the per-area INI key, the name followed by the area number, so AreaKey("Width", 2) is
// "Width2".
std::string AreaKey(const char* name, int area) { return name + std::to_string(area); }

}  // namespace

void CKeyActionDispatcher::Execute(int action, int language) {
  // Action numbers outside the key array are ignored without a trace.
  if (action < 0 || action >= kKeyCount) return;
  DefaultKey& key = keys_[action];
  system_.notices.Trace("Execute " + std::to_string(action) + " " + key.AppKey + "\n");
  // The short-circuit order matters. A shortcut that reached the scan dialog skips both the job
  // and the program, and a job skips the program.
  if (RunShortcut(key) || RunJob(key)) return;
  RunApplication(key, language);
}

bool CKeyActionDispatcher::RunShortcut(const DefaultKey& key) {
  // A negative value means no shortcut. When no scan dialog is open, the press falls through to
  // the job or the program.
  if (key.UiShortcut < 0) return false;
  const WindowRef dialog = FindScanUiWindow();
  if (dialog == kNoWindow) return false;
  // 0 posts preview, and 1 or 2 post scan. Any other value still counts as handled, although
  // nothing is posted.
  if (key.UiShortcut == 0) system_.windows.PostCommand(dialog, kPreviewCommand);
  if (key.UiShortcut == 1 || key.UiShortcut == 2) system_.windows.PostCommand(dialog, kScanCommand);
  return true;
}

bool CKeyActionDispatcher::RunJob(const DefaultKey& key) {
  const bool copy = EqualNoCase(key.AppKey, kCopy);
  if (copy || EqualNoCase(key.AppKey, kFax)) {
    // Copy and fax share one print job, told apart by kind. A failure shows the matching warning,
    // and the key still counts as handled.
    if (!jobs_.RunPrintJob(copy ? PrintKind::Copy : PrintKind::Fax, key.ScanMode, key.Resolution)) {
      ShowWarning(copy ? kCopyWarning : kFaxWarning, "");
    }
    return true;
  }
  if (!EqualNoCase(key.AppKey, kEmail)) return false;
  jobs_.RunMailJob();
  return true;
}

void CKeyActionDispatcher::RunApplication(DefaultKey& key, int language) {
  std::string path;
  if (!FindProgram(key, language, path)) {
    // -1 is written as the action when no program is found, replacing any earlier action value.
    WriteUiAction(-1);
    return;
  }
  // The data source and scanui.ini are written before the window search, so they are set whether
  // the program is already open or is started now.
  SetTwainDefaultSource();
  WriteUiAction(key.UiAction);
  WriteScanParams(key.UiAction, key.ScanMode, key.Resolution);
  WindowRef window = system_.windows.FindByClass(key.WindowClass);
  // An open window is reused without setup or start. A failed start ends the action, and a started
  // program whose window never shows is not driven.
  if (window == kNoWindow && !StartProgram(key, path, window)) return;
  if (window != kNoWindow) DriveProgram(key, window);
}

bool CKeyActionDispatcher::FindProgram(DefaultKey& key, int language, std::string& path) {
  // Both OCR keys may switch to the extra OCR application, which rewrites key.
  if (EqualNoCase(key.AppKey, app_keys::kTextBridge) || EqualNoCase(key.AppKey, app_keys::kYonde)) {
    return driver_.LocateOcrApplication(key, extraOcr_, language, path);
  }
  return driver_.LocateInstalled(key, path);
}

bool CKeyActionDispatcher::StartProgram(const DefaultKey& key, const std::string& path, WindowRef& window) {
  // At most one setup runs, chosen by the app key, and only on this start path; a program that is
  // already open gets none.
  if (EqualNoCase(key.AppKey, app_keys::kTextBridge)) driver_.SetupTextBridge();
  if (EqualNoCase(key.AppKey, app_keys::kUlead)) driver_.SetupUlead();
  if (EqualNoCase(key.AppKey, app_keys::kYonde)) driver_.SetupYonde();
  if (!driver_.StartApplication(path)) {
    ShowWarning(kStartWarning, path);
    system_.notices.Trace(" **** execute app fails");
    WriteUiAction(-1);
    return false;
  }
  // A window that does not appear within kWindowWaitMs still returns true, with kNoWindow, and the
  // caller then skips driving.
  window = driver_.WaitForWindow(key.WindowClass, kWindowWaitMs);
  system_.notices.Trace("execute app OK, app handle = " + std::to_string(static_cast<unsigned long long>(window)));
  return true;
}

void CKeyActionDispatcher::DriveProgram(const DefaultKey& key, WindowRef window) {
  // kTextBridgeToolbar gets a toolbar click instead of a script. kUlead's script runs without
  // reposting the menu command while it waits for the dialog.
  if (EqualNoCase(key.AppKey, app_keys::kTextBridgeToolbar)) {
    driver_.ClickVerifyToolbar(window);
    return;
  }
  driver_.RunCommandScript(window, key.CommandScript, !EqualNoCase(key.AppKey, app_keys::kUlead));
}

WindowRef CKeyActionDispatcher::FindScanUiWindow() {
  if (!scanUi_) return kNoWindow;
  // The title is cut to kUITitleLength characters before the exact-title search. A missing or
  // empty title means no dialog.
  const std::string title = scanUi_->GetString(ini::kMainControl, ini::kUITitle, "").substr(0, ini::kUITitleLength);
  return title.empty() ? kNoWindow : system_.windows.FindByTitle(title);
}

void CKeyActionDispatcher::WriteUiAction(int uiAction) {
  if (scanUi_) scanUi_->WriteInt(ini::kControlCenter, ini::kUIAct, uiAction);
}

int CKeyActionDispatcher::ActiveArea() {
  // The area the scan dialog will make active: its count and index limits.
  const int count = std::clamp(scanUi_->GetInt(ini::kScanRect, ini::kRectCount, 1), 1, kMaxScanAreas);
  // The count is clamped to 1..kMaxScanAreas and the index to 0..count-1. For example, with a
  // count of 3 and an ActiveRect of 5, area 2 is used. Only WriteScanParams calls this, after
  // checking scanUi_.
  return std::clamp(scanUi_->GetInt(ini::kScanRect, ini::kActiveRect, 0), 0, count - 1);
}

void CKeyActionDispatcher::WriteScanParams(int uiAction, int scanMode, int resolution) {
  // Only preview, scan and OCR actions rewrite the area; any other action leaves scanui.ini's area
  // as it is.
  if (!scanUi_ || !SetsScanArea(uiAction)) return;
  scanUi_->WriteInt(ini::kMainControl, ini::kAutoEdge, 1);
  scanUi_->WriteInt(ini::kMainControl, ini::kPreviewYPos, 203863);
  const int n = ActiveArea();
  scanUi_->WriteInt(ini::kScanRect, AreaKey(ini::kRectWidth, n), 143);
  scanUi_->WriteInt(ini::kScanRect, AreaKey(ini::kRectHeight, n), 200);
  scanUi_->WriteInt(ini::kScanRect, AreaKey(ini::kRectXOffset, n), 0);
  scanUi_->WriteInt(ini::kScanRect, AreaKey(ini::kRectYOffset, n), 0);
  SetUiScanParams(n, scanMode, resolution, 0.0f, 0.0f, 8.29f, 11.70f);
}

void CKeyActionDispatcher::SetUiScanParams(int area, int scanMode, int resolution, float left, float top, float right,
                                           float bottom) {
  if (!scanUi_) return;
  const std::string paramKey = AreaKey(ini::kScanParam, area), postKey = AreaKey(ini::kScanPost, area);
  // The stored strings are decoded, using the library defaults when they are absent. Only mode,
  // resolution and bounds are replaced, and both strings are written back, so the area's other
  // parameters are kept.
  ScanRequest request =
      scan_area_lists::Decode(scanUi_->GetString(ini::kScanRect, paramKey, scan_area_lists::kDefaultScanParam),
                              scanUi_->GetString(ini::kScanRect, postKey, scan_area_lists::kDefaultScanPost));
  request.Param.ScanMode = static_cast<int16_t>(scanMode);
  request.Param.Resolution = static_cast<int16_t>(resolution);
  request.Param.Left = left;
  request.Param.Top = top;
  request.Param.Right = right;
  request.Param.Bottom = bottom;
  scanUi_->WriteString(ini::kScanRect, paramKey, scan_area_lists::EncodeScanParam(request));
  scanUi_->WriteString(ini::kScanRect, postKey, scan_area_lists::EncodeScanPost(request));
  char line[80];
  // The 80 bytes hold the fixed text and two ints.
  std::snprintf(line, sizeof line, "set ui param to, ScanMode= %d, DPI= %d\n", scanMode, resolution);
  system_.notices.Trace(line);
}

void CKeyActionDispatcher::SetTwainDefaultSource() {
  // RunApplication calls this before the program is started or driven, naming zqtw32.ds in the
  // program folder under the system profile's Twain section.
  system_.files.WriteSystemIni("Twain", "Default Source", texts_.programFolder + "\\zqtw32.ds");
}

void CKeyActionDispatcher::ShowWarning(int textId, const std::string& argument) {
  ::ShowWarning(system_.notices, texts_, textId, argument);
}
