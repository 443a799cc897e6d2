/*
 * Starts the control center as a single instance guarded by a named mutex, and otherwise brings
 * the running copy's window to the front. The first instance derives its profile from the program
 * path, then detects and binds MAPI, which reads that profile, so the order matters, and runs the
 * main dialog modally. InitInstance returns false even after the dialog, and ExitInstance frees
 * the MAPI library and releases and closes the mutex.
 */
#include "CControlCenterApp.h"

#include "CControlCenterDlg.h"
#include "CenterIni.h"
#include "CenterResources.h"
#include "CenterSettings.h"
#include "IniProfile.h"
#include "NimboOem.h"

namespace {

const char kMutexName[] = "This is Torvane's Control Center Program";

std::string ProgramPath() {
  char path[MAX_PATH + 1] = "";
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

std::optional<std::string> RegistryMapiValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Messaging Subsystem", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  char value[8] = "";
  // One byte is kept back so the buffer stays terminated; a value needing more than 7 bytes with
  // its terminator fails the read and gives nullopt.
  DWORD size = sizeof value - 1, type = 0;
  const LONG read = RegQueryValueExA(key, "MAPI", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::string(value);
}

}  // namespace

bool CControlCenterApp::InitInstance() {
  // GetLastError must be read straight after CreateMutexA, where ERROR_ALREADY_EXISTS means
  // another copy made the mutex first.
  mutex_ = CreateMutexA(nullptr, TRUE, kMutexName);
  if (!mutex_) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    const HWND first = FindWindowA(nullptr, NBOOEM_GetMainTitle());
    if (first) SetForegroundWindow(first);
    CloseHandle(mutex_);
    mutex_ = nullptr;
    return false;
  }
  SetProfileName();
  mapiAvailable_ = IsMapiInstalled() && LoadMapi();
  CControlCenterDlg dialog(Instance(), profile_);
  dialog.UseMapi(mapiAvailable_ ? &mapi_ : nullptr);
  dialog.DoModal(nullptr);
  return false;
}

int CControlCenterApp::ExitInstance() {
  if (mapiModule_) FreeLibrary(mapiModule_);
  mapiModule_ = nullptr;
  if (mutex_) {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  mutex_ = nullptr;
  return 0;
}

void CControlCenterApp::SetProfileName() { profile_ = ProfileNameFor(ProgramPath()); }

bool CControlCenterApp::IsMapiInstalled() const {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  MapiEnvironment env;
  env.versionKnown = GetVersionExA(&version) != FALSE;
  env.major = static_cast<int>(version.dwMajorVersion);
  env.minor = static_cast<int>(version.dwMinorVersion);
  env.iniSwitch = IniProfile(profile_).GetInt(center_ini::kMail, center_ini::kMapi, 0);
  env.registryValue = RegistryMapiValue();
  return ::IsMapiInstalled(env);
}

bool CControlCenterApp::LoadMapi() {
  char folder[MAX_PATH] = "";
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  // Loads MAPI32.DLL by its full system-directory path; the n >= MAX_PATH test above rejects a
  // folder name that did not fit.
  mapiModule_ = LoadLibraryA((std::string(folder, n) + "\\MAPI32.DLL").c_str());
  if (!mapiModule_) return false;
  return BindMapi([this](const char* name) { return reinterpret_cast<void*>(GetProcAddress(mapiModule_, name)); },
                  mapi_);
}
