/*
 * Builds and tears down the library's application object. InitInstance takes a named mutex so that
 * a second process fails to start, reads both profiles from the library's folder and fills the
 * shared UiEnvironment. It then builds the session and the scan dialog object and links them.
 * ExitInstance undoes this in reverse, unlinking the dialog before either object is destroyed. The
 * skin library is bound on demand, and the printer is moved and restored per use rather than at
 * start-up.
 */
#include "CScanUiApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DriverLayer.h"
#include "NameLists.h"
#include "ScanDialogFactory.h"
#include "ScanAreaStore.h"
#include "ScanUiIni.h"
#include "ScannerInterface.h"
#include "UiEnvironment.h"
#include "ZqStr32.h"
#include "zqoem32.h"

namespace {

constexpr char kMutexName[] = "This is Torvane's Twain UI Program";
constexpr char kSpecialFamily[] = "talvo";
constexpr int kTextProfileName = 2001, kTextPreviewCache = 2002, kTextSkinHighColour = 2003, kTextSkin256 = 2006,
              kTextSkinMissing = 2109;
constexpr int kOemProductFamily = 1000, kOemProductTitle = 1001;

std::string ModuleDirectory(HINSTANCE module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  const std::string file(path, length < MAX_PATH ? length : 0);
  return file.substr(0, file.find_last_of('\\') + 1);
}

std::string SystemDirectory() {
  char path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  return std::string(path, length < MAX_PATH ? length : 0);
}

// Eight bits per pixel or fewer counts as a palette display; the flag is handed to the skin
// binding.
bool DisplayHasPalette() {
  const HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  const int bits = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
  DeleteDC(display);
  return bits <= 8;
}

std::string OemText(int id) {
  const char* text = OEM_LoadString(id);
  return text ? text : "";
}

}  // namespace

bool CScanUiApp::InitInstance() {
  // Made owned. When another process already holds the name, CreateMutexA still returns a handle
  // with ERROR_ALREADY_EXISTS, so that handle is closed and start-up fails.
  mutex_ = CreateMutexA(nullptr, TRUE, kMutexName);
  if (!mutex_ || GetLastError() == ERROR_ALREADY_EXISTS) {
    if (mutex_) CloseHandle(mutex_);
    mutex_ = nullptr;
    return false;
  }
  driver_ = std::make_unique<DriverLayer>();
  libraryDirectory_ = ModuleDirectory(Instance());
  // Text 2001 names the profile file, which is joined to the library's folder.
  profile_ = std::make_unique<IniProfile>(libraryDirectory_ + STR_LoadString(kTextProfileName));
  oemProfile_ = std::make_unique<IniProfile>(libraryDirectory_ + "zqoem.ini");
  profileKeys_ = std::make_unique<IniAreaProfile>(*profile_);
  oemKeys_ = std::make_unique<IniAreaProfile>(*oemProfile_);
  paletteDisplay_ = DisplayHasPalette();
  RegisterWindowMessageA("get scan port");
  RegisterWindowMessageA("release scan port");
  standardLayout_ = OEM_UseStandardUI() != 0;
  productTitle_ = OemText(kOemProductTitle);
  // Compares OEM text 1000 with the special family name, ignoring case.
  specialEdition_ = lstrcmpiA(OemText(kOemProductFamily).c_str(), kSpecialFamily) == 0;
  oemGamma_ = ReadOemGamma(*oemProfile_);

  UiEnvironment& environment = ScanUiEnvironment();
  environment.resources = Instance();
  environment.standardUi = standardLayout_;
  environment.specialEdition = specialEdition_;
  environment.productTitle = productTitle_;
  // The lambda captures this, so ExitInstance clears it before the object goes away.
  environment.queryScanner = [this](ScannerFacts& facts) { return QueryScanner(facts); };

  printerPort_ = std::make_unique<PrinterPortGuard>(spooler_, *profileKeys_);
  ScanUiServices services;
  services.driver = driver_.get();
  services.platform = &platform_;
  services.scanUiIni = profileKeys_.get();
  services.oemIni = oemKeys_.get();
  services.files = &files_;
  services.libraryFolder = libraryDirectory_;
  services.systemFolder = SystemDirectory();
  services.oemGamma = oemGamma_;
  session_ = std::make_unique<ScanUiSession>(services);
  // Made after the session because the dialog's services point into the session's state.
  dialog_ = CreateScanDialogObject(*this);
  session_->SetDialog(dialog_.get());
  // The printer is moved on first use: the spooler may wait, which must not
  // happen under the loader lock.
  return true;
}

int CScanUiApp::ExitInstance() {
  // The environment is static and outlives this object, so the callback capturing this is cleared
  // first.
  ScanUiEnvironment().queryScanner = nullptr;
  // The session is unlinked before the dialog is destroyed, so it never holds a dangling dialog
  // pointer.
  if (session_) session_->SetDialog(nullptr);
  dialog_.reset();
  session_.reset();
  driver_.reset();
  if (mutex_) {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
    mutex_ = nullptr;
  }
  return Application::ExitInstance();
}

bool CScanUiApp::QueryScanner(ScannerFacts& facts) {
  // Waits up to kPortLockWaitMs for the port. The model is filled only when the caps are read, and
  // strnlen bounds FamilyName in case it has no terminator. Once taken, the token is given back on
  // every path.
  const PortToken token = driver_->SH_GetScanPort(kPortLockWaitMs);
  if (!token) return false;
  char mode[64] = {};
  Find_CommModeName(SH_GetConnectionMode(), mode);
  facts.connection = mode;
  ScannerCaps caps{};
  if (driver_->SH_GetScannerCaps(&caps))
    facts.model.assign(caps.FamilyName, strnlen(caps.FamilyName, sizeof caps.FamilyName));
  driver_->SH_ReleaseScanPort(token);
  return true;
}

// The value is read as at most three characters.
int16_t CScanUiApp::ReadOemGamma(const IniProfile& oem) {
  // For example "1234" is cut to "123" and gives 123, and "2.2" gives 2. A missing key reads "0"
  // and gives 0.
  const std::string text = oem.GetString(zqoem_ini::kOemSetting, zqoem_ini::kOEMGamma, "0").substr(0, 3);
  return static_cast<int16_t>(std::atoi(text.c_str()));
}

// Nothing is bound in the standard layout or when a module is already loaded. Otherwise the paths
// from texts 2006 and 2003 go to the binder with the OS family and the palette flag. On failure
// the standard layout is switched on in both this object and the environment, and a message names
// the failing path.
bool CScanUiApp::BindSkinLibrary() {
  if (standardLayout_) return true;
  if (skin_.Module()) return true;
  const std::string skin256Path = libraryDirectory_ + STR_LoadString(kTextSkin256);
  const std::string skinHighColourPath = libraryDirectory_ + STR_LoadString(kTextSkinHighColour);
  // The high bit of GetVersion is clear on the Windows NT family.
  const bool windowsNt = (GetVersion() & 0x80000000u) == 0;
  const SkinBinding binding = ::BindSkinLibrary(skin_, windowsNt, paletteDisplay_, skin256Path, skinHighColourPath);
  if (binding.bound) {
    ScanUiEnvironment().skin = skin_.Functions();
    return true;
  }
  standardLayout_ = true;
  ScanUiEnvironment().standardUi = true;
  char text[1024];
  // Text 2109 is the format string, with the failing path as its argument.
  std::snprintf(text, sizeof text, STR_LoadString(kTextSkinMissing), binding.path.c_str());
  MessageBoxA(nullptr, text, productTitle_.c_str(), MB_OK);
  return false;
}

std::string CScanUiApp::PreviewCachePath() const { return libraryDirectory_ + STR_LoadString(kTextPreviewCache); }

void CScanUiApp::MovePrinterPort() {
  if (printerPort_) printerPort_->Move();
}

void CScanUiApp::EndUse() {
  if (printerPort_) printerPort_->Restore();
  // The function table is cleared before the module is freed, so no later lookup goes through
  // pointers into a freed library.
  ScanUiEnvironment().skin = {};
  skin_.Free();
}
