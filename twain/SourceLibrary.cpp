#include "SourceLibrary.h"

#include "IniProfile.h"
#include "SourceIdentity.h"
#include "zqoem32.h"

#include <string>

namespace {

HMODULE sourceModule = nullptr;
SourceLibrary* library = nullptr;
// The timer that retries freeing the scan user interface, while one runs.
UINT_PTR releaseRetry = 0;
constexpr UINT kReleaseRetryMs = 50;

std::string OemText(int id) {
  const char* text = OEM_LoadString(id);
  return text ? text : "";
}

TW_IDENTITY IdentityAtLoad() { return MakeSourceIdentity(OemText(1000), OemText(1001), OemText(1003)); }

// Section TWAIN of zqoem.ini in the Windows folder.
BufferLimits LimitsFromIni() {
  char folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return BufferLimits{};
  const IniProfile ini(std::string(folder) + "\\zqoem.ini");
  const BufferLimits defaults;
  return ClampedLimits(ini.GetInt("TWAIN", "TW_BUF_FRAC", defaults.frac),
                       ini.GetInt("TWAIN", "TW_BUF_MAX_MB", defaults.maxMb),
                       ini.GetInt("TWAIN", "TW_BUF_MIN_KB", defaults.minKb));
}

void StopReleaseRetries() {
  if (releaseRetry) KillTimer(nullptr, releaseRetry);
  releaseRetry = 0;
}

void CALLBACK RetryUiRelease(HWND, UINT, UINT_PTR, DWORD) { const SourceCall call(SourceCall::kRetry); }

// The timer's procedure is code of this library, which must then outlive any
// manager's unloading.
void ReleaseUiLater() {
  if (releaseRetry) return;
  library->windows.KeepLoaded();
  releaseRetry = SetTimer(nullptr, 0, kReleaseRetryMs, RetryUiRelease);
}

}  // namespace

SourceLibrary::SourceLibrary(HMODULE instance)
    : ui(instance), windows(instance), source(ui, windows, memory, LimitsFromIni(), IdentityAtLoad()) {}

// Made on first use rather than at load: it reads the OEM texts and the
// Windows folder's zqoem.ini, which DllMain leaves alone.
TwainSource& Source() {
  if (!library) library = new SourceLibrary(sourceModule);
  return library->source;
}

SourceCall::SourceCall(Caller caller) : caller_(caller) {}

// Every call but the retry timer's runs inside an entry of the source, which
// counts them; a retry dispatched inside an entry leaves its try to the end
// of that entry's call.
SourceCall::~SourceCall() {
  if (!library || library->source.EntriesRunning() > 0) return;
  // Opened again meanwhile, the interface serves the new session.
  const bool inUse = library->source.Session().InState(4, 7);
  // The dialog's call back returns into the interface's code.
  if (!inUse && library->ui.Loaded() && (caller_ == kScanDialog || !library->ui.Release()))
    ReleaseUiLater();
  else
    StopReleaseRetries();
}

// Freed by the source manager; at process exit the libraries go anyway. The
// scan user interface was freed when the source closed; one still loaded
// (the source was never closed) stays, as nothing may be freed here.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    sourceModule = instance;
  } else if (reason == DLL_PROCESS_DETACH && !reserved) {
    delete library;
    library = nullptr;
  }
  return TRUE;
}
