/*
 * Builds and runs the control center's main dialog: it loads the default keys and the user's key
 * configuration, lays out the key buttons in a plain or skinned form, and then shows the state
 * that a PollEventController reports through the CenterView methods. OnInit must run its steps in
 * order, because later steps read what earlier ones fill in: the settings, the OEM attributes, the
 * key configs, the controller, the language and then the dispatcher. Window messages, commands,
 * timer ticks and messages registered by the key poller are passed on to the controller. Key
 * actions come back through the KeyActions methods and go to the CKeyActionDispatcher. The dialog
 * owns the key icons from the shell and destroys them when the settings are cancelled or replaced,
 * and when the window is destroyed.
 */
#include "CControlCenterDlg.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <set>

#include "CAppCheckList.h"
#include "CenterIni.h"
#include "CenterResources.h"
#include "DialogLayout.h"
#include "File.h"
#include "LanguageDetect.h"
#include "NimboStr.h"
#include "TempFileCleanup.h"
#include "TempFolderFiles.h"
#include "VersionText.h"
#include "zqoem32.h"
#include "ZqPoll.h"
#include "ZqPollPort.h"
#include "ZqPollProperties.h"

namespace {

// Timer id for the blinking driven by StartBlink/StopBlink; OnTimer forwards only this id to the
// controller.
constexpr UINT_PTR kBlinkTimer = 1;
constexpr int kKeyControl = IDC_KEY0;
// Indexes into messages_, one slot per message that InitPolling registers.
enum { kKeyDown, kKeyUp, kPollStatus, kPushButton };

std::string Text(int id) { return NBOSTR_LoadString(id); }

// The resource string is used as a printf format with word as its one string argument; output
// longer than 255 characters is cut off.
std::string Formatted(int formatId, const std::string& word) {
  char line[256];
  std::snprintf(line, sizeof line, Text(formatId).c_str(), word.c_str());
  return line;
}

std::string ResourceText(HINSTANCE resources, UINT id) {
  char text[128] = "";
  // When the id is missing from the resources, the text stays empty.
  LoadStringA(resources, id, text, sizeof text);
  return text;
}

Box ControlBox(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  // Converts the two screen corners to dialog client coordinates, which MoveWindow expects for
  // child windows.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return Box{r.left, r.top, r.right, r.bottom};
}

void MoveControl(HWND dialog, int id, const Box& b) {
  MoveWindow(GetDlgItem(dialog, id), b.left, b.top, b.Width(), b.Height(), TRUE);
}

void Widen(HWND dialog, int id, int by) {
  Box b = ControlBox(dialog, id);
  b.right += by;
  MoveControl(dialog, id, b);
}

// Destroys the icons of drop that keep does not hold.
void DestroyIconsNotIn(const KeyIcons& drop, const KeyIcons& keep) {
  // Gathers every icon still held by keep, so an icon shared by both sets survives; null entries
  // in drop are skipped.
  std::set<HICON> kept;
  for (const auto& icons : keep) kept.insert(icons.begin(), icons.end());
  for (const auto& icons : drop) {
    for (HICON icon : icons) {
      if (icon && !kept.count(icon)) DestroyIcon(icon);
    }
  }
}

std::string SystemLanguage() {
  // High bit set in GetVersion marks a non-NT Windows, where the language comes from the [Intl]
  // section of WIN.INI with default "enu"; otherwise it is read from the user's registry settings.
  if (GetVersion() & 0x80000000u) {
    char value[31] = "";
    GetProfileStringA("Intl", "sLanguage", "enu", value, 30);
    return value;
  }
  HKEY key = nullptr;
  char value[21] = "";
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD size = 20;
    RegQueryValueExA(key, "sLanguage", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
  }
  // Empty when the registry key cannot be opened; the value is limited to 20 bytes.
  return value;
}

}  // namespace

// ownPoll_ is created only when no poller is passed in, and poll_ then binds to it; this works
// because ownPoll_ is declared before poll_, so it is already set when poll_ is initialised.
CControlCenterDlg::CControlCenterDlg(HINSTANCE resources, const std::string& profilePath, PollPort* poll,
                                     int displayBits, KeyJobs* jobs)
    : Dialog(resources, IDD_CONTROL_CENTER),
      resources_(resources),
      profile_(profilePath),
      scanUi_(""),
      ownPoll_(poll ? nullptr : new ZqPollPort),
      poll_(poll ? *poll : *ownPoll_),
      injectedPoll_(poll != nullptr),
      displayBits_(displayBits),
      jobs_(jobs) {}

CControlCenterDlg::~CControlCenterDlg() = default;

std::string CControlCenterDlg::ProgramFolder() const {
  const std::string& path = profile_.Path();
  const size_t slash = path.find_last_of("\\/");
  // Folder of the INI path, for example "C:\App\center.ini" gives "C:\App"; a bare file name gives
  // ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The order matters: SetTitle needs versionText_, the controller needs configs_ and the registered
// messages, LayoutDialog starts the controller, and CreateDispatcher needs extraOcr_, which
// depends on the language found by DetectLanguage.
bool CControlCenterDlg::OnInit() {
  LoadIcons();
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_));
  oemId_ = NBOOEM_GetOEMID();
  settings_ = CenterSettings::Load(profile_);
  BuildVersionText();
  InitPolling();
  NBOOEM_GetUIAttrib(&ui_);
  SetTitle();
  LoadDefaultKeys();
  LoadKeyConfig();
  CreateKeyButtons();
  controller_ = std::make_unique<PollEventController>(
      poll_, static_cast<CenterView&>(*this), static_cast<KeyActions&>(*this), KeySetup{&configs_, settings_.invokeApp != 0, oemId_}, settings_.enablePolling != 0);
  LayoutDialog();
  DragAcceptFiles(Handle(), TRUE);
  DetectLanguage();
  LoadExtraOcr();
  CreateDispatcher();
  CreateToolTips();
  // Trace lines reach the debug dialog only while it is open; OnDestroy clears this listener
  // before it releases debug_.
  trace_.SetListener([this](const std::string& line) {
    if (CDebugDlg* debug = DebugDialog()) debug->TraceLine(line);
  });
  return true;
}

void CControlCenterDlg::CreateDispatcher() {
  // Without injected jobs, the dialog creates its own runner, which uses this window, both INI
  // paths, the title and the MAPI entries given by UseMapi; it also cleans temporary files and
  // stops while the controller is closing.
  if (!jobs_) {
    ownJobs_ = std::make_unique<KeyJobRunner>(KeyJobSetup{resources_, Handle(), profile_.Path(), scanUi_.Path(),
                                                          ui_.Title, mapi_, [this] { DeleteTempFiles(); }, {},
                                                          [this] { return controller_->Closing(); }});
    jobs_ = ownJobs_.get();
  }
  // A null product string from the OEM library becomes an empty string.
  const char* product = OEM_LoadString(1001);
  ActionTexts texts{[](int id) { return Text(id); }, product ? product : "", ProgramFolder()};
  dispatcher_ = std::make_unique<CKeyActionDispatcher>(keys_, extraOcr_.get(), &scanUi_, actionSystem_.System(),
                                                       std::move(texts), *jobs_);
}

void CControlCenterDlg::BuildVersionText() {
  // Skipped when the version is not shown, so versionText_ then stays empty.
  if (!settings_.showVersion) return;
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // Any failure in reading the version resource leaves versionText_ empty.
  if (!size || !GetFileVersionInfoA(path, 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info) {
    return;
  }
  // Splits the two 32-bit fields into four 16-bit parts; for example dwFileVersionMS 0x00020001
  // gives 2 and 1.
  const std::array<int, 4> parts{static_cast<int>(HIWORD(info->dwFileVersionMS)),
                                 static_cast<int>(LOWORD(info->dwFileVersionMS)),
                                 static_cast<int>(HIWORD(info->dwFileVersionLS)),
                                 static_cast<int>(LOWORD(info->dwFileVersionLS))};
  versionText_ = ::BuildVersionText(parts, settings_.numOfVersionDigit);
}

void CControlCenterDlg::InitPolling() {
  const std::string down = ResourceText(resources_, IDS_KEY_DOWN), up = ResourceText(resources_, IDS_KEY_UP),
                    status = ResourceText(resources_, IDS_POLLING_STATUS);
  // An injected poller is not set up here. The messages are registered from the same strings, and
  // RegisterWindowMessage returns the same id for the same string, so the poller's posts match
  // messages_.
  if (!injectedPoll_) PollInitKey(down.c_str(), up.c_str(), status.c_str(), Handle());
  messages_[kKeyDown] = RegisterWindowMessageA(down.c_str());
  messages_[kKeyUp] = RegisterWindowMessageA(up.c_str());
  messages_[kPollStatus] = RegisterWindowMessageA(status.c_str());
  messages_[kPushButton] = RegisterWindowMessageA("use push button");
}

void CControlCenterDlg::SetTitle() {
  // scanui.ini beside the program receives the window title under the scan port entry.
  scanUi_ = IniProfileStore(ProgramFolder() + "\\scanui.ini");
  std::string title = ui_.Title;
  // versionPos 0 puts the version in the title; CreateStatusBar handles versionPos 1.
  if (settings_.showVersion && settings_.versionPos == 0 && !versionText_.empty()) title += " " + versionText_;
  SetWindowTextA(Handle(), title.c_str());
  scanUi_.WriteString(scanui_ini::kScanPort, scanui_ini::kScanPortControlCenter, title);
}

void CControlCenterDlg::LoadDefaultKeys() {
  DefaultKeySource source;
  source.attribute = [](int key, int attribute) {
    const char* text = NBOOEM_GetDefKeyString(key, attribute);
    return std::string(text ? text : "");
  };
  source.text = Text;
  source.oemId = oemId_;
  source.mainTitle = ui_.Title;
  source.useColorCopy = settings_.useColorCopy != 0;
  keys_ = ::LoadDefaultKeys(source);
  for (int i = 0; i < kKeyCount; ++i) {
    for (int p = 0; p < 4; ++p) {
      // Picture 0 is always loaded, picture 1 only with HasPicture2, and pictures 2 and 3 only
      // with HasPictures34; picture p is requested as image 5 + p.
      const bool wanted = p == 0 || (p == 1 && keys_[i].HasPicture2) || (p >= 2 && keys_[i].HasPictures34);
      if (!wanted) continue;
      pictures_[i].picture[p] = std::make_unique<CKeyImage>(NBOOEM_GetDefKeyImg(i, 5 + p), displayBits_);
      pictures_[i].picture[p]->Prepare();
    }
    pictures_[i].icon = static_cast<HICON>(NBOOEM_GetDefKeyImg(i, 9));
  }
}

// One shell lookup per application gives its name and its icon; the names
// are asked for in the order of the keys' lists.
void CControlCenterDlg::LoadKeyConfig() {
  // The shell lookup appends each icon in call order. The vector is then cut per key by the number
  // of paths. For example, with two paths on key 0 and one on key 1, icons 0 and 1 go to key 0 and
  // icon 2 goes to key 1.
  std::vector<HICON> icons;
  KeyConfigEnvironment env{File::Exists, [&](const std::string& path) {
                             const SHFILEINFOA info = shellInfo_(path);
                             icons.push_back(info.hIcon);
                             return std::string(info.szDisplayName);
                           }};
  configs_ = ::LoadKeyConfig(profile_, env);
  auto next = icons.begin();
  for (int i = 0; i < kKeyCount; ++i) {
    configIcons_[i].assign(next, next + static_cast<std::ptrdiff_t>(configs_[i].paths.size()));
    next += static_cast<std::ptrdiff_t>(configs_[i].paths.size());
  }
}

std::unique_ptr<CKeyButton> CControlCenterDlg::MakeKeyButton(int key) const {
  // CurAct below kKeyCount selects a default key's action, possibly another key's; a higher value
  // selects extra application CurAct - kKeyCount.
  const int a = configs_[key].CurAct;
  const int record = a < kKeyCount ? a : key;
  const KeyPictures& p = pictures_[record];
  // Pictures 1 and 2 always come from the record of the chosen action. Pictures 3 and 4 default to
  // the key's own and are replaced by the record's for a default action; an extra application adds
  // its shell icon instead.
  KeyButtonPictures pictures{p.picture[0].get(), p.picture[1].get(), pictures_[key].picture[2].get(),
                             pictures_[key].picture[3].get(), nullptr};
  if (a < kKeyCount) {
    pictures.picture3 = p.picture[2].get();
    pictures.picture4 = p.picture[3].get();
  } else {
    pictures.icon = configIcons_[key][a - kKeyCount];
  }
  // The low byte of KeyGrey gives all three colour channels.
  const BYTE grey = static_cast<BYTE>(ui_.KeyGrey & 0xFF);
  return std::make_unique<CKeyButton>(pictures, a >= kKeyCount, keys_[record].Transparent != 0,
                                      keys_[record].Framed != 0, RGB(grey, grey, grey));
}

void CControlCenterDlg::CreateKeyButtons() {
  for (int i = 0; i < kKeyCount; ++i) {
    buttons_[i] = MakeKeyButton(i);
    // Each button draws the dialog control IDC_KEY0 + i.
    buttons_[i]->Attach(Item(kKeyControl + i));
  }
}

void CControlCenterDlg::LoadIcons() {
  auto icon = [this](int id, int size) {
    return static_cast<HICON>(LoadImageA(resources_, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
  };
  iconBig_ = icon(IDI_CENTER, 32);
  iconSmall_ = icon(IDI_CENTER, 16);
  iconOn_ = icon(IDI_POLL_ON, 16);
  iconOff_ = icon(IDI_POLL_OFF, 16);
}

void CControlCenterDlg::LayoutDialog() {
  // forcedLayout_ is -1 unless ForceLayout was called; 1 means plain and 0 means skinned.
  plain_ = forcedLayout_ >= 0 ? forcedLayout_ == 1 : ui_.PlainLayout != 0;
  if (plain_) {
    LayoutPlain();
  } else {
    LayoutSkinned();
  }
  CreateStatusBar();
  // Starting the controller after the layout and status bar lets its first state reach existing
  // controls.
  controller_->Start();
}

void CControlCenterDlg::LayoutPlain() {
  SetDlgItemTextA(Handle(), IDC_HELP_BUTTON, Text(75).c_str());
  ShowWindow(Item(IDC_POLL_SWITCH), SW_HIDE);
  SetDlgItemTextA(Handle(), IDC_SETTINGS, Text(10).c_str());
  const std::string on = Formatted(19, Text(64)), off = Formatted(20, Text(64));
  SetDlgItemTextA(Handle(), IDC_POLL_ON, on.c_str());
  SetDlgItemTextA(Handle(), IDC_POLL_OFF, off.c_str());
  // The dialog font is selected so the measured widths match the radio buttons' text; the old
  // object is restored before the DC is released.
  const HDC dc = GetDC(Handle());
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  SIZE onSize{}, offSize{};
  GetTextExtentPoint32A(dc, on.c_str(), static_cast<int>(on.size()), &onSize);
  GetTextExtentPoint32A(dc, off.c_str(), static_cast<int>(off.size()), &offSize);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  // The extra width is computed from the check mark width, both text widths and the current radio
  // width; when it is positive, the radios, group, help and settings controls and the window all
  // grow by it.
  const int widen = RadioWidening(GetSystemMetrics(SM_CXMENUCHECK), onSize.cx, offSize.cx,
                                  ControlBox(Handle(), IDC_POLL_ON).Width());
  if (widen > 0) {
    for (int id : {IDC_POLL_ON, IDC_POLL_OFF, IDC_GROUP, IDC_HELP_BUTTON, IDC_SETTINGS}) Widen(Handle(), id, widen);
    RECT w{};
    GetWindowRect(Handle(), &w);
    SetWindowPos(Handle(), nullptr, 0, 0, w.right - w.left + widen, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER);
  }
  // Key size comes from key 0's first picture, or 0 x 0 when that picture is absent.
  const SIZE key = pictures_[0].picture[0] ? pictures_[0].picture[0]->Size() : SIZE{0, 0};
  const auto boxes = PlaceKeyButtons(ControlBox(Handle(), IDC_LINE_LEFT), ControlBox(Handle(), IDC_LINE_RIGHT),
                                     ControlBox(Handle(), IDC_LINE_BOTTOM), key.cx, key.cy);
  for (int i = 0; i < kKeyCount; ++i) MoveControl(Handle(), kKeyControl + i, boxes[i]);
  // The guide lines only serve as reference boxes for placing the keys and are hidden afterwards.
  for (int id : {IDC_LINE_TOP, IDC_LINE_LEFT, IDC_LINE_RIGHT, IDC_LINE_BOTTOM}) ShowWindow(Item(id), SW_HIDE);
}

void CControlCenterDlg::LayoutSkinned() {
  for (int id : {IDC_POLL_ON, IDC_POLL_OFF, IDC_HELP_BUTTON}) ShowWindow(Item(id), SW_HIDE);
  // The five-key edition changes the switch placement and draws the polling switch without a
  // frame.
  const bool fiveKeys = oemId_ == kFiveKeyEdition;
  const SkinnedSwitches s =
      PlaceSkinnedSwitches(ControlBox(Handle(), IDC_GROUP), ControlBox(Handle(), IDC_HELP_BUTTON), fiveKeys);
  MoveControl(Handle(), IDC_POLL_SWITCH, s.pollingSwitch);
  MoveControl(Handle(), IDC_SETTINGS, s.settings);
  if (!s.settingsVisible) ShowWindow(Item(IDC_SETTINGS), SW_HIDE);
  ShowWindow(Item(IDC_GROUP), SW_HIDE);
  for (int id : {IDC_POLL_SWITCH, IDC_SETTINGS}) {
    const LONG_PTR style = GetWindowLongPtrA(Item(id), GWL_STYLE);
    // Owner-draw style makes these buttons send WM_DRAWITEM, which OnDrawItem passes to the
    // CKeyButton objects.
    SetWindowLongPtrA(Item(id), GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
  }
  for (int b = 0; b < 3; ++b) {
    banners_[b] = std::make_unique<CKeyImage>(NBOOEM_GetBmpRes(700 + b), displayBits_);
    banners_[b]->Prepare();
  }
  // Banner 0 stands for polling on and banner 1 for off, matching ShowPollingSwitch; banner 2 is
  // the settings button.
  const CKeyImage* shown = banners_[settings_.enablePolling ? 0 : 1].get();
  switchButton_ = std::make_unique<CKeyButton>(KeyButtonPictures{shown}, false, true, !fiveKeys, RGB(255, 255, 255));
  switchButton_->Attach(Item(IDC_POLL_SWITCH));
  settingsButton_ =
      std::make_unique<CKeyButton>(KeyButtonPictures{banners_[2].get()}, false, true, true, RGB(255, 255, 255));
  settingsButton_->Attach(Item(IDC_SETTINGS));
}

void CControlCenterDlg::CreateStatusBar() {
  const bool withVersion = settings_.showVersion && settings_.versionPos == 1;
  statusBar_ = std::make_unique<CScanStatusBar>(false, resources_);
  // If creation fails, statusBar_ is null, so HasStatusBar is false and ShowPollState does
  // nothing.
  if (!statusBar_->Create(Handle(), withVersion ? versionText_ : "")) {
    statusBar_.reset();
    return;
  }
  statusBar_->SetText(Text(14));
  RECT w{};
  GetWindowRect(Handle(), &w);
  // The window grows by the bar's height, and the WM_SIZE lets the bar fit itself to the new
  // client area.
  SetWindowPos(Handle(), nullptr, 0, 0, w.right - w.left, w.bottom - w.top + statusBar_->Height(),
               SWP_NOMOVE | SWP_NOZORDER);
  SendMessageA(statusBar_->Handle(), WM_SIZE, 0, 0);
}

void CControlCenterDlg::DetectLanguage() { language_ = ::DetectLanguage(SystemLanguage(), settings_.langTest); }

void CControlCenterDlg::LoadExtraOcr() {
  // Other languages leave extraOcr_ null, and the dispatcher then receives a null pointer.
  if (language_ != kJapanese) return;
  auto field = [](int n) {
    const char* text = NBOOEM_GetExtraOCR(0, n);
    return std::string(text ? text : "");
  };
  // The OEM fields are passed in the order 0, 1, 3, 2.
  extraOcr_ = std::make_unique<ExtraOcrApp>(ExtraOcrApp{field(0), field(1), field(3), field(2)});
}

void CControlCenterDlg::CreateToolTips() {
  // When the tooltip window cannot be created, no tooltips are added and the dialog works without
  // them.
  toolTip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, resources_, nullptr);
  if (!toolTip_) return;
  for (int id : {1004, 1005, 1006, 1007, 1008, 1009, IDC_POLL_SWITCH, IDC_SETTINGS}) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // TTF_IDISHWND makes uId the control's window, and TTF_SUBCLASS lets the tooltip see the
    // control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Item(id));
    // The callback text makes the tooltip ask by TTN_GETDISPINFOA each time, so the text follows
    // the current key actions and polling state.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void CControlCenterDlg::ToolTipText(NMTTDISPINFOA& info) const {
  // idFrom holds the control's window because of TTF_IDISHWND.
  const int id = GetDlgCtrlID(reinterpret_cast<HWND>(info.hdr.idFrom));
  std::string text;
  if (id >= kKeyControl && id < kKeyControl + kKeyCount) {
    const KeyActionConfig& c = configs_[id - kKeyControl];
    text = c.CurAct < kKeyCount ? keys_[c.CurAct].Label : c.names[c.CurAct - kKeyCount];
  } else if (!plain_ && id == IDC_POLL_SWITCH) {
    // The switch and settings tips apply only in the skinned layout; other tools get an empty
    // text.
    text = Formatted(controller_->PollingOn() ? 9 : 8, ui_.Title);
  } else if (!plain_ && id == IDC_SETTINGS) {
    text = Text(10);
  }
  // szText is a fixed buffer, so long texts are cut and always terminated.
  std::strncpy(info.szText, text.c_str(), sizeof info.szText - 1);
  info.szText[sizeof info.szText - 1] = '\0';
  info.lpszText = info.szText;
}

bool CControlCenterDlg::OnCommand(int id, int code, HWND control) {
  // Only clicks are handled; any other notification code goes to default handling.
  if (code != BN_CLICKED) return false;
  if (id >= kKeyControl && id < kKeyControl + kKeyCount) {
    controller_->OnKeyButton(id - kKeyControl);
  } else if (id == IDC_POLL_SWITCH) {
    controller_->TogglePolling();
  } else if (id == IDC_POLL_ON || id == IDC_POLL_OFF) {
    controller_->SetPolling(id == IDC_POLL_ON);
  } else if (id == IDC_SETTINGS) {
    OnSettings();
  } else if (id == IDC_HELP_BUTTON) {
    help_->ShowTopic(Handle(), kMainDialogHelp);
  } else if (id == IDOK) {
    // Only IDOK reaches the base class; every other click, including IDCANCEL, is consumed here.
    return Dialog::OnCommand(id, code, control);
  }
  return true;  // Cancel (Escape) is ignored
}

bool CControlCenterDlg::OnRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const int w = static_cast<int>(wParam);
  if (message == messages_[kPushButton]) {
    controller_->OnPushButton(w);
  } else if (message == messages_[kKeyDown]) {
    controller_->OnKeyDown(w);
    if (CDebugDlg* debug = DebugDialog()) debug->ShowKey(w);
  } else if (message == messages_[kKeyUp]) {
    controller_->OnKeyUp();
  } else if (message == messages_[kPollStatus]) {
    controller_->OnPollStatus(w, static_cast<long>(lParam));
  } else {
    return false;
  }
  if (CDebugDlg* debug = DebugDialog()) debug->Refresh();
  return true;
}

bool CControlCenterDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Ids of 0xC000 and above are the range RegisterWindowMessage returns; they reach the controller
  // only after OnInit has created it.
  if (controller_ && message >= 0xC000 && OnRegisteredMessage(message, wParam, lParam)) return false;
  switch (message) {
    case WM_DRAWITEM: return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case kTrayCallback: OnTrayNotify(lParam); return true;
    case kTrayMenu: OnTrayMenu(); return true;
    case WM_CLOSE: OnClose(); return true;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(); return true;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return true;
    case WM_HELP: help_->ShowTopic(Handle(), kMainDialogHelp); return true;
    case WM_QUERYDRAGICON: result = reinterpret_cast<LRESULT>(iconBig_); return true;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are used by the system, so the command is masked. Minimize
      // hides the window, and a left click on the tray icon shows it again.
      if ((wParam & 0xFFF0) == SC_CLOSE) OnClose();
      else if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(Handle(), SW_HIDE);
      else return false;
      return true;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
      const bool background = message == WM_PALETTECHANGED;
      // A palette change caused by this window is ignored, so realising the palette does not cause
      // a loop.
      if (background && reinterpret_cast<HWND>(wParam) == Handle()) return false;
      bool changed = false;
      // The result is true when at least one key button realised its palette.
      for (auto& button : buttons_) changed |= button && button->RealizeOwnPalette(background);
      result = changed;
      return true;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code != TTN_GETDISPINFOA) return false;
      ToolTipText(*reinterpret_cast<NMTTDISPINFOA*>(lParam));
      return true;
    }
    default: return false;
  }
}

bool CControlCenterDlg::OnDrawItem(const DRAWITEMSTRUCT& item) {
  const int id = static_cast<int>(item.CtlID);
  if (id >= kKeyControl && id < kKeyControl + kKeyCount && buttons_[id - kKeyControl]) {
    buttons_[id - kKeyControl]->DrawItem(item);
  } else if (id == IDC_POLL_SWITCH && switchButton_) {
    switchButton_->DrawItem(item);
  } else if (id == IDC_SETTINGS && settingsButton_) {
    settingsButton_->DrawItem(item);
  } else if (statusBar_ && item.hwndItem == statusBar_->Handle()) {
    statusBar_->DrawItem(item);
  } else {
    return false;
  }
  return true;
}

void CControlCenterDlg::OnTimer(UINT_PTR id) {
  if (id == kBlinkTimer) controller_->OnBlinkTick();
}

// During a key action the close waits for the action, which it cancels.
void CControlCenterDlg::OnClose() {
  // Without a controller the dialog closes at once; otherwise it closes only when RequestClose
  // agrees.
  if (!controller_ || controller_->RequestClose()) Close(IDOK);
}

void CControlCenterDlg::OnTrayNotify(LPARAM event) {
  if (event == WM_LBUTTONDOWN) {
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
  } else if (event == WM_RBUTTONDOWN) {
    // The menu is posted instead of opened here, so it is built after the tray notification
    // returns.
    PostMessageA(Handle(), kTrayMenu, 0, 0);
  }
}

void CControlCenterDlg::OnTrayMenu() {
  if (!controller_->CanUseControls()) return;
  const bool on = controller_->PollingOn();
  const bool skinned = IsWindowVisible(Item(IDC_POLL_SWITCH)) != FALSE;
  // The item's id is sent through OnCommand: a skinned click toggles, and a plain click sets the
  // opposite of the current state.
  const int id = skinned ? IDC_POLL_SWITCH : on ? IDC_POLL_OFF : IDC_POLL_ON;
  const std::string text = Formatted(19, Text(skinned ? 67 : 64));
  const HMENU menu = CreatePopupMenu();
  const UINT grayed = controller_->PollingLocked() ? MF_GRAYED : 0;
  AppendMenuA(menu, MF_STRING | (on ? MF_CHECKED : 0) | grayed, id, text.c_str());
  POINT cursor{};
  GetCursorPos(&cursor);
  // Bringing the window to the foreground lets the popup close when the user clicks elsewhere.
  SetForegroundWindow(Handle());
  // The menu opens two menu heights above the cursor.
  TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y - 2 * GetSystemMetrics(SM_CYMENU), 0,
                 Handle(), nullptr);
  DestroyMenu(menu);
}

void CControlCenterDlg::OnSettings() {
  if (controller_->CanUseControls()) RunSettings();
}

void CControlCenterDlg::RunSettings() {
  // Prevents a second sheet, whether opened by the settings button or by a key action through
  // OpenSettings.
  if (settingsOpen_) return;
  WorkingKeyConfigs work;
  work.configs = configs_;
  // The sheet edits copies of the configs and icons, so the dialog's state changes only on OK.
  KeyIcons icons = configIcons_;
  SettingsSheetData data;
  data.keyPage = KeyPageData{&keys_, {}, &work, &icons, oemId_};
  for (int i = 0; i < kKeyCount; ++i) data.keyPage.keyIcons[i] = DefaultKeyIcon(i);
  data.profile = &profile_;
  data.plainLayout = plain_;
  data.printers = printers_;
  data.help = help_.get();
  settingsOpen_ = true;
  const bool ok = CSettingsSheet(resources_, data).DoModal(Handle()) == IDOK;
  settingsOpen_ = false;
  if (ok) {
    TakeKeyConfigs(work, icons);
  } else {
    // On cancel, only the icons the sheet added are destroyed; icons still held by configIcons_
    // are kept.
    DestroyIconsNotIn(icons, configIcons_);
  }
}

void CControlCenterDlg::TakeKeyConfigs(const WorkingKeyConfigs& work, const KeyIcons& icons) {
  // Old icons that the accepted set no longer holds are destroyed before the new set is adopted.
  DestroyIconsNotIn(configIcons_, icons);
  configs_ = work.configs;
  configIcons_ = icons;
  for (int i = 0; i < kKeyCount; ++i) {
    // Only keys the sheet marked as changed get a new button, but every config is saved.
    if (!work.changed[i]) continue;
    buttons_[i] = MakeKeyButton(i);
    buttons_[i]->Attach(Item(kKeyControl + i));
    InvalidateRect(Item(kKeyControl + i), nullptr, FALSE);
  }
  SaveKeyConfig(profile_, configs_);
}

void CControlCenterDlg::OnLButtonDblClk() {
  // The debug dialog opens only when the INI's debug value is nonzero.
  if (!profile_.GetInt(center_ini::kControlCenter, center_ini::kDebug, 0)) return;
  OpenDebugDialog();
}

void CControlCenterDlg::OpenDebugDialog() {
  // Any earlier debug dialog is released, so each double-click creates a new one.
  debug_.reset();
  if (!debugPoll_) {
    ownDebugPoll_ = std::make_unique<ZqPollProperties>();
    debugPoll_ = ownDebugPoll_.get();
  }
  InvokeAppSwitch invokeApp{[this] { return controller_->InvokeApp(); },
                            [this](bool on) {
                              controller_->SetInvokeApp(on);
                              settings_.invokeApp = on ? 1 : 0;
                            }};
  debug_ = std::make_unique<CDebugDlg>(resources_, *debugPoll_, std::move(invokeApp));
  if (!debug_->CreateModeless(Handle())) {
    debug_.reset();
    return;
  }
  RECT work{}, window{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(debug_->Handle(), &window);
  // Places the dialog at the bottom-right corner of the work area, keeping its size.
  SetWindowPos(debug_->Handle(), nullptr, work.right - (window.right - window.left),
               work.bottom - (window.bottom - window.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  SetDlgItemTextA(debug_->Handle(), IDC_LANGUAGE, LanguageName(language_));
}

void CControlCenterDlg::OnDropFiles(HDROP drop) {
  char path[MAX_PATH + 1] = "";
  POINT point{};
  // Only the first dropped file is used. DragFinish runs on every path, so the drop handle is
  // always released.
  const bool got = DragQueryFileA(drop, 0, path, MAX_PATH) > 0 && DragQueryPoint(drop, &point);
  DragFinish(drop);
  if (!got) return;
  // The drop point is in client coordinates, as ChildWindowFromPointEx expects; hidden controls
  // are skipped.
  const HWND child = ChildWindowFromPointEx(Handle(), point, CWP_SKIPINVISIBLE);
  const int id = child ? GetDlgCtrlID(child) : 0;
  if (id >= kKeyControl && id < kKeyControl + kKeyCount) AddDroppedApplication(path, id);
}

void CControlCenterDlg::AddDroppedApplication(const std::string& path, int controlId) {
  const int key = controlId - kKeyControl;
  // Drops on a non-key control, empty or overlong paths, and keys that CanAddApplication refuses
  // change nothing.
  if (key < 0 || key >= kKeyCount || path.empty() || path.size() > MAX_PATH || !configs_[key].CanAddApplication()) {
    return;
  }
  const SHFILEINFOA info = ShellInfo(path);
  KeyActionConfig& c = configs_[key];
  c.paths.push_back(path);
  c.names.push_back(info.szDisplayName);
  configIcons_[key].push_back(info.hIcon);
  // Selects the new entry as the key's action; for example, with one path the value becomes 6.
  c.CurAct = static_cast<int>(c.paths.size()) + 5;
  buttons_[key] = MakeKeyButton(key);
  buttons_[key]->Attach(Item(controlId));
  InvalidateRect(Item(controlId), nullptr, FALSE);
  SaveKeyConfig(profile_, configs_);
}

void CControlCenterDlg::DeleteTempFiles() {
  TempFolderFiles files;
  const std::string folder = files.TempFolder();
  // Nothing is deleted when no temporary folder is found.
  if (folder.empty()) return;
  ::DeleteTempFiles(profile_, folder, [&files](const std::string& path) { return files.Delete(path); });
}

void CControlCenterDlg::OnDestroy() {
  // The controller is shut down and the dispatcher released before the resources they might still
  // use are freed.
  controller_->Shutdown();
  dispatcher_.reset();
  if (statusBar_) statusBar_->Destroy();
  for (auto& icons : configIcons_) {
    for (HICON icon : icons) DestroyIcon(icon);
    icons.clear();
  }
  NBOOEM_FreeAllBmpRes();
  DeleteTempFiles();
  waiting_.reset();
  for (HICON icon : {iconBig_, iconSmall_, iconOn_, iconOff_}) DestroyIcon(icon);
  // The listener is cleared before debug_ is released, so no trace line reaches a destroyed
  // dialog.
  trace_.SetListener(nullptr);
  debug_.reset();
}

bool CControlCenterDlg::HasStatusBar() const { return statusBar_ && statusBar_->Handle(); }

void CControlCenterDlg::ShowPollState(int state, int textId) {
  if (!HasStatusBar()) return;
  // A textId of 0 clears the status text.
  statusBar_->SetText(textId ? Text(textId) : "");
  statusBar_->SetState(state);
}

// Ticks every 500 ms; OnTimer passes each one to the controller's OnBlinkTick.
void CControlCenterDlg::StartBlink() { StartTimer(kBlinkTimer, 500); }

void CControlCenterDlg::StopBlink() { StopTimer(kBlinkTimer); }

void CControlCenterDlg::SetTrayIcon(int iconId) {
  tray_.Show(Handle(), iconId == kTrayIconOn ? iconOn_ : iconOff_, ui_.Title);
  trace_.Line("tray " + std::to_string(iconId) + "\n");
}

void CControlCenterDlg::RemoveTrayIcon() { tray_.Remove(); }

void CControlCenterDlg::ShowWaiting(bool show) {
  if (!show) {
    // Hiding closes the modeless dialog and releases it; showing creates a new one each time.
    if (waiting_) waiting_->Close(0);
    waiting_.reset();
    return;
  }
  waiting_ = std::make_unique<CScanningDlg>(resources_, Text(87));
  if (waiting_->CreateModeless(Handle())) ShowWindow(waiting_->Handle(), SW_SHOW);
}

void CControlCenterDlg::RunEppAdvice() {
  CNoticeDlg advice(resources_, Text(88), Text(89));
  // A negative result from DoModal writes nothing; otherwise the check box state is saved, and
  // NoMoreSppMsg reads it back.
  if (advice.DoModal(Handle()) < 0) return;
  profile_.WriteInt(center_ini::kControlCenter, center_ini::kNoMoreSppMsg, advice.Checked() ? 1 : 0);
}

bool CControlCenterDlg::NoMoreSppMsg() const {
  return profile_.GetInt(center_ini::kControlCenter, center_ini::kNoMoreSppMsg, 0) != 0;
}

void CControlCenterDlg::ShowPollingSwitch(bool on) {
  const bool locked = controller_ && controller_->PollingLocked();
  if (plain_) {
    // In the plain layout, a locked polling state leaves both radios unchecked.
    CheckDlgButton(Handle(), IDC_POLL_ON, on && !locked ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Handle(), IDC_POLL_OFF, !on && !locked ? BST_CHECKED : BST_UNCHECKED);
  } else if (switchButton_) {
    CheckDlgButton(Handle(), IDC_POLL_SWITCH, on ? BST_CHECKED : BST_UNCHECKED);
    // The skinned switch shows banner 0 when polling is on and banner 1 when it is off.
    switchButton_->SetImages(banners_[on ? 0 : 1].get(), nullptr, nullptr, false);
  }
}

void CControlCenterDlg::EnableControls(bool pollingSwitch, bool settings) {
  for (int id : {IDC_POLL_SWITCH, IDC_POLL_ON, IDC_POLL_OFF}) EnableWindow(Item(id), pollingSwitch);
  EnableWindow(Item(IDC_SETTINGS), settings);
}

// Waits on the action system's clock and returns its result.
bool CControlCenterDlg::PumpFor(int milliseconds) { return actionSystem_.Clock().Wait(milliseconds); }

void CControlCenterDlg::Trace(const std::string& line) { trace_.Line(line); }

void CControlCenterDlg::SaveSettings() {
  // Stores the current polling state, so the next start uses it as enablePolling.
  settings_.enablePolling = controller_->PollingOn();
  settings_.Save(profile_);
}

void CControlCenterDlg::EndProgram() { Close(IDOK); }

void CControlCenterDlg::Execute(int action) {
  // Actions before CreateDispatcher has run are ignored; the detected language goes with each
  // action.
  if (dispatcher_) dispatcher_->Execute(action, language_);
}

void CControlCenterDlg::OpenApplication(const std::string& path) {
  ShellExecuteA(Handle(), "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The five-key edition's settings key: the key action itself opens them.
void CControlCenterDlg::OpenSettings() { RunSettings(); }
