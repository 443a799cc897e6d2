// Stands in for the OCR program: window class "TextBridge96"; its scan
// command (33013) opens the scan dialog only after a while, as the real
// program does while it loads the source. At start it logs the settings the
// control center put into its registry key.
#include <windows.h>

#include <string>

#include "StandInWindow.h"

namespace {

const char kSettingsKey[] = "SOFTWARE\\Xerox\\TextBridge\\Classic 2.0\\TextBridge";
constexpr int kDialogDelayMs = 700;

std::string Setting(HKEY key, const char* name) {
  BYTE data[256] = {};
  DWORD size = sizeof data - 1, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS) return "(none)";
  if (type == REG_DWORD) return "#" + std::to_string(*reinterpret_cast<DWORD*>(data));
  return reinterpret_cast<char*>(data);
}

void LogSettings(const StandInLog& log) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    log.Line("no settings key");
    return;
  }
  for (const char* name : {"ShowMktStartUpDlg", "ShowMktUpGradeDlg", "ScannerName", "ScannerDesc", "ScannerType",
                           "UseScanner"}) {
    log.Line(std::string("setting ") + name + "=" + Setting(key, name));
  }
  RegCloseKey(key);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  StandInWindow window(instance, "TextBridge96", {{33013, "&Scan...", true}}, kDialogDelayMs);
  LogSettings(window.Log());
  if (!window.Open("TextBridge")) return 1;
  return StandInWindow::RunMessageLoop();
}
