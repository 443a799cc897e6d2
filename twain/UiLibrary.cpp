/*
 * Loads the scan interface library from the source module's own folder on first use and binds each
 * exported function by name into f_. Every wrapper below calls Bound() first and returns 0,
 * nullptr or nothing when the library or any one function is missing. Bound() tries only while no
 * module is held, so a failed bind stays failed until Release() drops the module. Release() closes
 * the interface, gives back the source's reference and then checks whether the image is still
 * mapped before clearing the bindings.
 */
#include "UiLibrary.h"

#include <string>

namespace {

// The folder of a module with its trailing backslash.
std::string ModuleFolder(HMODULE module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // Empty when the call fails or the path was cut at MAX_PATH, which shows as a length equal to
  // the buffer size.
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  // With no backslash, find_last_of gives npos, npos + 1 wraps to 0 and the folder comes back
  // empty, which Bound() treats as failure.
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace

UiLibrary::UiLibrary(HMODULE source) : source_(source) {}

bool UiLibrary::Bound() {
  // While a module is held, the stored outcome is returned without loading or binding again.
  if (module_) return bound_;
  const std::string folder = ModuleFolder(source_);
  if (folder.empty()) return false;
  // Its own libraries come from the same folder before the application's.
  module_ = LoadLibraryExA((folder + "zqui32.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  bound_ = module_ && Bind();
  return bound_;
}

// A session without the dialog never closed it: the call also puts the
// printer port back.
bool UiLibrary::Release() {
  if (!module_) return true;
  // CloseUI only when bound, since f_ holds no usable pointer otherwise.
  if (bound_) f_.CloseUI();
  const HMODULE base = module_;
  FreeLibrary(module_);
  HMODULE kept = nullptr;
  // Looking the handle up by the freed base address succeeds only while the image is still mapped;
  // without GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT the call adds a reference, and that
  // reference is the one kept in module_ while f_ and bound_ stay as they were.
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(base), &kept)) {
    module_ = kept;
    return false;
  }
  module_ = nullptr;
  f_ = {};
  bound_ = false;
  return true;
}

template <typename Function>
bool UiLibrary::BindOne(Function& slot, const char* name) {
  slot = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  return slot != nullptr;
}

bool UiLibrary::Bind() {
  // Single & rather than && so every slot is looked up even after one fails; the result is true
  // only when all fourteen names were found.
  return BindOne(f_.GetConnectStatus, "UI_GetConnectStatus") & BindOne(f_.GetScannerCaps, "UI_GetScannerCaps") &
         BindOne(f_.GetDefScanStruct, "UI_GetDefScanStruct") &
         BindOne(f_.ResetControlCenterAction, "UI_ResetControlCenterAction") &
         BindOne(f_.CreateUI, "UI_CreateUI") & BindOne(f_.CloseUI, "UI_CloseUI") &
         BindOne(f_.SetQualityMode, "UI_SetQualityMode") & BindOne(f_.StartScanSession, "UI_StartScanSession") &
         BindOne(f_.ScanInit, "UI_ScanInit") & BindOne(f_.Scan, "UI_Scan") & BindOne(f_.ScanEnd, "UI_ScanEnd") &
         BindOne(f_.EndScanSession, "UI_EndScanSession") & BindOne(f_.IsScannerReady, "UI_IsScannerReady") &
         BindOne(f_.DisplayErrorMsg, "UI_DisplayErrorMsg");
}

int UiLibrary::GetConnectStatus() { return Bound() ? f_.GetConnectStatus() : 0; }
int UiLibrary::GetScannerCaps(ScannerCaps* caps) { return Bound() ? f_.GetScannerCaps(caps) : 0; }
int UiLibrary::GetDefScanStruct(ScanRequest* request) { return Bound() ? f_.GetDefScanStruct(request) : 0; }

void UiLibrary::ResetControlCenterAction() {
  if (Bound()) f_.ResetControlCenterAction();
}

void* UiLibrary::CreateUI(void* parent, int preset) {
  return Bound() ? f_.CreateUI(static_cast<HWND>(parent), preset) : nullptr;
}

int UiLibrary::CloseUI() { return Bound() ? f_.CloseUI() : 0; }

void UiLibrary::SetQualityMode(int16_t quality) {
  if (Bound()) f_.SetQualityMode(quality);
}

int UiLibrary::StartScanSession(int16_t* areaCount) { return Bound() ? f_.StartScanSession(areaCount) : 0; }

int UiLibrary::ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                        int16_t area) {
  // The cast of lineBytes to int* below depends on this equal size.
  static_assert(sizeof(int) == sizeof(int32_t));
  return Bound() ? f_.ScanInit(uiShown, request, header, reinterpret_cast<int*>(lineBytes), area) : 0;
}

int16_t UiLibrary::Scan(uint8_t* buffer, int lines, int* stopped) {
  return Bound() ? f_.Scan(buffer, lines, stopped) : 0;
}

int UiLibrary::ScanEnd() { return Bound() ? f_.ScanEnd() : 0; }
int UiLibrary::EndScanSession() { return Bound() ? f_.EndScanSession() : 0; }
int UiLibrary::IsScannerReady() { return Bound() ? f_.IsScannerReady() : 0; }
int UiLibrary::DisplayErrorMsg(int16_t textId) { return Bound() ? f_.DisplayErrorMsg(textId) : 0; }
