/*
 * Locates, prepares, starts and drives other programs for the key actions, reaching the desktop
 * only through the ActionSystem ports. Locating reads a program's path from the registry or an INI
 * file and trims it with ProgramPathOf. The setup methods write the settings each program reads
 * before it starts, and StartApplication launches it and pauses. Window searches and the command
 * script then poll with the clock, whose Wait also dispatches messages. A false Wait ends any
 * search or script early.
 */
#include "ApplicationDriver.h"

#include <cstdio>

#include "CommandScript.h"
#include "LanguageDetect.h"
#include "TextCompare.h"

namespace {

// Byte limit for each path read from the registry or an INI file.
constexpr size_t kPathBytes = 260;
constexpr char kPhotoBaseKey[] = "SOFTWARE\\ArcSoft\\PhotoBase";
constexpr char kTextBridgeKey[] = "SOFTWARE\\Xerox\\TextBridge\\Classic 2.0\\TextBridge";
constexpr char kYondeIni[] = "yondeqel.ini";
// String-library id of the "please install" warning, whose %s receives the program caption or
// captions.
constexpr int kInstallWarning = 32;

// Window refs appear in the trace as decimal numbers.
std::string Number(WindowRef window) { return std::to_string(static_cast<unsigned long long>(window)); }

}  // namespace

// For example, the value ' "C:\Prog\a.exe" /s' yields C:\Prog\a.exe: the text between the first
// quote and the next one is kept, or everything after the opening quote when no closing quote
// exists. An unquoted value keeps its inner blanks and arguments, so 'C:\x.exe -a ' becomes
// 'C:\x.exe -a'. An empty or all-blank value gives "".
std::string ProgramPathOf(const std::string& value) {
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  if (value[first] == '"') {
    const size_t close = value.find('"', first + 1);
    return value.substr(first + 1, close == std::string::npos ? std::string::npos : close - first - 1);
  }
  // find_last_not_of cannot fail here, because a non-blank character exists at first.
  return value.substr(first, value.find_last_not_of(" \t") + 1 - first);
}

std::string ApplicationDriver::InWindowsFolder(const std::string& name) {
  return system_.files.WindowsFolder() + "\\" + name;
}

// An empty path counts as not installed without asking the file system.
bool ApplicationDriver::Installed(const std::string& path) { return !path.empty() && system_.files.FileExists(path); }

std::string ApplicationDriver::LocateApplication(const std::string& appKey) {
  SystemRegistry& registry = system_.registry;
  std::optional<std::string> value;
  // There are three lookups. pstudio reads AppPathName under the first product subkey of its
  // vendor key. yonde reads ProgramExe from an INI file in the Windows folder. Any other key reads
  // the default value of App Paths\<key>.exe, so ipe reads App Paths\ipe.exe.
  if (EqualNoCase(appKey, app_keys::kPhotoStudio)) {
    if (const auto product = registry.FirstSubkey(RegistryRoot::LocalMachine, kPhotoBaseKey)) {
      value = registry.ReadText(RegistryRoot::LocalMachine, std::string(kPhotoBaseKey) + "\\" + *product + "\\App1",
                                "AppPathName", kPathBytes);
    }
  } else if (EqualNoCase(appKey, app_keys::kYonde)) {
    value = system_.files.ReadIni(InWindowsFolder(kYondeIni), "General", "ProgramExe", kPathBytes);
  } else {
    value = registry.ReadText(RegistryRoot::LocalMachine, std::string(kAppPathsKey) + appKey + ".exe", "", kPathBytes);
  }
  // A missing registry key, subkey or value leaves value empty and gives "".
  return value ? ProgramPathOf(*value) : std::string();
}

bool ApplicationDriver::LocateInstalled(const DefaultKey& record, std::string& path) {
  path = LocateApplication(record.AppKey);
  if (Installed(path)) return true;
  // The warning names the key's caption, so the user sees which program is missing.
  ShowWarning(system_.notices, texts_, kInstallWarning, record.Caption);
  return false;
}

bool ApplicationDriver::LocateOcrApplication(DefaultKey& record, const ExtraOcrApp* extra, int language,
                                             std::string& path) {
  // Only the Japanese interface with an extra application configured tries the alternative; every
  // other case is the plain lookup with its own warning.
  if (language != kJapanese || !extra) return LocateInstalled(record, path);
  const std::string extraPath = LocateApplication(extra->AppKey);
  // The extra application wins whenever it is installed. The caller's record is rewritten in
  // place, so the setup, window class, script and caption used by the rest of the action follow
  // the extra application.
  if (Installed(extraPath)) {
    record.AppKey = extra->AppKey;
    record.WindowClass = extra->WindowClass;
    record.CommandScript = extra->CommandScript;
    record.Caption = extra->Caption;
    path = extraPath;
    return true;
  }
  const std::string ownPath = LocateApplication(record.AppKey);
  // Reaching here, the extra application is not installed. If both keys resolve to the same path
  // (for example both "" when neither is registered), the own program failed too, so only its
  // caption is named. Otherwise both captions are named, joined by a comma, as in "A,B".
  const bool same = EqualNoCase(ownPath, extraPath);
  if (!same && Installed(ownPath)) {
    path = ownPath;
    return true;
  }
  ShowWarning(system_.notices, texts_, kInstallWarning, same ? record.Caption : record.Caption + "," + extra->Caption);
  return false;
}

void ApplicationDriver::SetupTextBridge() {
  SystemRegistry& registry = system_.registry;
  const RegistryRoot user = RegistryRoot::CurrentUser;
  // Without the key nothing is written at all.
  if (!registry.KeyExists(user, kTextBridgeKey)) return;
  // The two Show values are zeroed even when no product name is known. The scanner values need the
  // name and are written only then.
  registry.WriteNumber(user, kTextBridgeKey, "ShowMktStartUpDlg", 0);
  registry.WriteNumber(user, kTextBridgeKey, "ShowMktUpGradeDlg", 0);
  if (texts_.productName.empty()) return;
  registry.WriteText(user, kTextBridgeKey, "ScannerDesc", texts_.productName);
  registry.WriteText(user, kTextBridgeKey, "ScannerName", texts_.productName);
  registry.WriteText(user, kTextBridgeKey, "ScannerType", "TWAIN");
  registry.WriteNumber(user, kTextBridgeKey, "UseScanner", 1);
}

void ApplicationDriver::SetupUlead() {
  // The DS entry is the product name wrapped in single quotes.
  system_.files.WriteIni(InWindowsFolder("Ulead32.ini"), "TWAIN", "DS", "'" + texts_.productName + "'");
  // The byte belongs to the editor's own file: a shorter file is left as it is.
  constexpr uint64_t kOffset = 2028;
  const std::string config = InWindowsFolder("ulead.dat\\ipe.cfg");
  const auto size = system_.files.FileSize(config);
  // The size check keeps the write inside the file: with kOffset 2028 the file needs at least 2029
  // bytes. An unknown size skips the write too.
  if (size && *size > kOffset) system_.files.WriteByteAt(config, kOffset, 0);
}

void ApplicationDriver::SetupYonde() { system_.files.WriteIni(InWindowsFolder(kYondeIni), "Options", "NotTwainUI", "0"); }

bool ApplicationDriver::StartApplication(const std::string& path) {
  if (!system_.launcher.Start(path)) return false;
  // The Wait result is ignored, so the start counts as done even if the pause is cut short.
  system_.clock.Wait(kStartPauseMs);
  return true;
}

// Asks before every wait, so a window already present returns at once. The elapsed time uses
// unsigned subtraction, which stays correct when the millisecond counter wraps. With 10000 ms and
// 50 ms steps there are about 200 tries, fewer when find itself is slow.
WindowRef ApplicationDriver::PollFor(const std::function<WindowRef()>& find, int milliseconds) {
  const uint32_t start = system_.clock.NowMs();
  for (;;) {
    const WindowRef window = find();
    if (window != kNoWindow) return window;
    if (system_.clock.NowMs() - start >= static_cast<uint32_t>(milliseconds)) return kNoWindow;
    // A false Wait means the program is quitting, so the search gives up without a window.
    if (!system_.clock.Wait(kSearchStepMs)) return kNoWindow;
  }
}

WindowRef ApplicationDriver::WaitForWindow(const std::string& windowClass, int milliseconds) {
  return PollFor([&] { return system_.windows.FindByClass(windowClass); }, milliseconds);
}

// Walks the parsed tokens in order, carrying state between them. m posts a menu command to the
// main window and keeps its id for a later d. d waits for the dialog that command opened,
// reposting it when repost is set. c and b click a control of that dialog, and w waits. Letters
// whose window or dialog is missing are skipped. Every token is traced, and the script stops after
// any token whose wait ended early.
void ApplicationDriver::RunCommandScript(WindowRef window, const std::string& script, bool repost) {
  DesktopWindows& windows = system_.windows;
  int menuId = 0;
  WindowRef dialog = kNoWindow;
  for (const ScriptToken& token : ParseCommandScript(script)) {
    bool goOn = true;
    switch (token.letter) {
      case 'm':
        if (window != kNoWindow) {
          windows.BringToTop(window);
          windows.PostCommand(window, token.number & 0xFFFF);
          Trace(" post menu command");
        }
        menuId = token.number;
        break;
      case 'd':
        if (window != kNoWindow) {
          // menuId is still 0 when no m came before, so a repost would then send command 0.
          dialog = FindTwainDialog(window, menuId, kDialogWaitMs, repost);
          Trace(dialog != kNoWindow ? " find dialog box" : " cannot find  dialog box");
        }
        break;
      case 'c':
      case 'b':
        if (dialog != kNoWindow) goOn = ClickControl(dialog, token.number);
        break;
      case 'w':
        goOn = system_.clock.Wait(token.number);
        break;
      default:
        break;
    }
    // The 96 bytes hold the fixed text plus the letter and any int.
    char line[96];
    std::snprintf(line, sizeof line, "command = %c, action id = %d\n", token.letter, token.number);
    Trace(line);
    // The trace comes first, so the token that stopped the script still appears in it.
    if (!goOn) return;
  }
}

// A missing or disabled control is passed over with true, so the script goes on. A posted click is
// followed by kClickPauseMs, and an early end of that pause stops the script.
bool ApplicationDriver::ClickControl(WindowRef dialog, int controlId) {
  DesktopWindows& windows = system_.windows;
  const WindowRef control = windows.Child(dialog, controlId);
  if (control == kNoWindow || !windows.IsEnabled(control)) return true;
  windows.PostClick(control, 10, 10, false);
  return system_.clock.Wait(kClickPauseMs);
}

// The dialog counts as found once the main window's last active popup differs from the window
// itself. A first check can succeed at once. Otherwise, every kDialogStepMs, the command is
// reposted if asked and the popup is checked again, until milliseconds pass or the program quits.
// With 20000 ms that is about 100 tries.
WindowRef ApplicationDriver::FindTwainDialog(WindowRef window, int menuId, int milliseconds, bool repost) {
  DesktopWindows& windows = system_.windows;
  Trace("before GetLastActivePopUP");
  const uint32_t start = system_.clock.NowMs();
  WindowRef popup = windows.LastActivePopup(window);
  Trace("after GetLastActivePopUP");
  if (popup != window) {
    Trace("hDlg != hParent, seem to get dlg at first try");
    return popup;
  }
  // A time of zero or less skips the loop and gives kNoWindow.
  while (popup == window && milliseconds > 0) {
    if (repost) {
      windows.PostCommand(window, menuId & 0xFFFF);
      Trace("hparent = " + Number(window) + ", id = " + std::to_string(menuId) + " hDlg = " + Number(popup) + "\n");
    }
    if (!system_.clock.Wait(kDialogStepMs)) break;
    popup = windows.LastActivePopup(window);
    // The time is checked after the popup is read again, so a dialog that appears during the last
    // step is still returned.
    if (system_.clock.NowMs() - start >= static_cast<uint32_t>(milliseconds)) break;
  }
  return popup != window ? popup : kNoWindow;
}

// Takes the first descendant whose text is "Verify Toolbar", ignoring case, then the first of its
// own descendants titled exactly "Main Toolbar". Only that first match is searched, so a later
// Verify Toolbar is never tried. Texts are cut at 99 characters before comparing.
WindowRef ApplicationDriver::FindMainToolbar(WindowRef window) {
  DesktopWindows& windows = system_.windows;
  for (WindowRef child : windows.Descendants(window)) {
    if (!EqualNoCase(windows.Text(child, 99), "Verify Toolbar")) continue;
    for (WindowRef inner : windows.Descendants(child)) {
      if (windows.Text(inner, 99) == "Main Toolbar") return inner;
    }
    return kNoWindow;
  }
  return kNoWindow;
}

void ApplicationDriver::ClickVerifyToolbar(WindowRef window) {
  // The window is activated once before polling. The click goes to (20, 20) with the left-button
  // state set, and nothing happens when the toolbar does not appear within kToolbarWaitMs.
  system_.windows.Activate(window);
  const WindowRef toolbar = PollFor([&] { return FindMainToolbar(window); }, kToolbarWaitMs);
  if (toolbar != kNoWindow) system_.windows.PostClick(toolbar, 20, 20, true);
}
