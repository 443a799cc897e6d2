#include "SourceWindows.h"

namespace {

using DsmEntryFn = TW_UINT16(WINAPI*)(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF);

}  // namespace

SourceWindows::~SourceWindows() { DestroyProgress(); }

bool SourceWindows::IsDialogMessage(void* window, const void* event) {
  return window && event && ::IsDialogMessageA(static_cast<HWND>(window), static_cast<MSG*>(const_cast<void*>(event)));
}

void SourceWindows::ShowWindow(void* window, bool show) {
  if (window) ::ShowWindow(static_cast<HWND>(window), show ? SW_SHOW : SW_HIDE);
}

// The source manager is loaded by name for each notice: it is the one the
// application already holds.
void SourceWindows::Notify(TW_IDENTITY* source, TW_IDENTITY* app, TW_UINT16 message) {
  HMODULE manager = LoadLibraryA("TWAIN_32.DLL");
  if (!manager) return;
  auto entry = reinterpret_cast<DsmEntryFn>(reinterpret_cast<void*>(GetProcAddress(manager, "DSM_Entry")));
  if (entry) entry(source, app, DG_CONTROL, DAT_NULL, message, nullptr);
  FreeLibrary(manager);
}

void SourceWindows::CreateProgress(void* owner) {
  DestroyProgress();
  progress_ = std::make_unique<ProgressDialog>(resources_);
  HWND window = progress_->CreateModeless(static_cast<HWND>(owner));
  if (!window) {
    progress_.reset();
    return;
  }
  ::ShowWindow(window, SW_SHOW);
}

void SourceWindows::SetProgress(int percent) {
  if (progress_) progress_->SetPercent(percent);
}

// The progress window takes its keyboard messages (Escape cancels); a
// WM_QUIT stays queued for the application.
bool SourceWindows::PumpProgress() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (progress_ && progress_->Handle() && ::IsDialogMessageA(progress_->Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return progress_ && progress_->Cancelled();
}

void SourceWindows::DestroyProgress() {
  if (!progress_) return;
  progress_->Close(0);
  progress_.reset();
}

// The library is pinned rather than held: a reference that its own code
// released could be the last one, and that code would return into freed
// memory. The resources' instance is the library's base address.
void SourceWindows::KeepLoaded() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(resources_), &self);
}
