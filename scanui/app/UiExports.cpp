// The scan user-interface functions: the UI_ family that the TWAIN source
// drives and EXE_ShowScanDlg, over the application object's session and
// dialog. Plain C, the caller cleans the stack.
#include <windows.h>

#include "BmpRecords.h"
#include "CScanUiApp.h"
#include "zqui32.h"
#include "ScanRecords.h"
#include "ScanUiIni.h"
#include "Window.h"

namespace {

// Set in DllMain on attach and cleared on detach. The exports dereference it without a check, so
// they work only between those two points.
CScanUiApp* app = nullptr;

ScanUiSession& Session() { return app->Session(); }

}  // namespace

extern "C" {

int __cdecl UI_GetConnectStatus(void) {
  // The printer is moved on entry, not in InitInstance, because the spooler may wait and that must
  // not happen under the loader lock.
  app->MovePrinterPort();
  return Session().GetConnectStatus();
}

int __cdecl UI_GetScannerCaps(ScannerCaps* caps) { return Session().GetScannerCaps(caps); }
int __cdecl UI_GetDefScanStruct(ScanRequest* request) { return Session().GetDefScanStruct(request); }

HWND __cdecl UI_CreateUI(HWND parent, int preset) {
  // The parent handle is saved as a decimal number in the main control section before the dialog
  // is made.
  app->ProfileKeys().WriteString(scanui_ini::kMainControl, scanui_ini::kCurTwainAppHnd,
                                 std::to_string(reinterpret_cast<uintptr_t>(parent)));
  app->MovePrinterPort();
  ScanDialogLink* dialog = app->Dialog();
  // No window is made without a dialog object or when the skin bind fails; BindSkinLibrary has
  // already shown that failure.
  if (!dialog || !app->BindSkinLibrary()) return nullptr;
  return static_cast<HWND>(dialog->CreateUI(parent, preset));
}

int __cdecl UI_StartScanSession(short* areaCount) { return Session().StartScanSession(areaCount); }

int __cdecl UI_GetScanInfo(int fromArea, ScanRequest* request, BmpInfoHeader* header, int* lineBytes, short area) {
  // The int pointer is reinterpreted as int32_t*, which relies on int being 32 bits, as it is on
  // Windows.
  return Session().GetScanInfo(fromArea, request, header, reinterpret_cast<int32_t*>(lineBytes), area);
}

int __cdecl UI_ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int* lineBytes, short area) {
  return Session().ScanInit(uiShown, request, header, reinterpret_cast<int32_t*>(lineBytes), area);
}

short __cdecl UI_Scan(BYTE* buffer, int lines, int* stopped) { return Session().Scan(buffer, lines, stopped); }
int __cdecl UI_ScanEnd(void) { return Session().ScanEnd(); }
int __cdecl UI_EndScanSession(void) { return Session().EndScanSession(); }

int __cdecl UI_CloseUI(void) {
  ScanDialogLink* dialog = app->Dialog();
  // The steps run in order: the window is destroyed, the session forgets it, then the printer is
  // restored and the skin library freed. The result is 0 when there is no dialog object.
  const int result = dialog ? dialog->DestroyUI() : 0;
  Session().ForgetDialogWindow();
  app->EndUse();
  return result;
}

int __cdecl UI_IsScannerReady(void) { return Session().IsScannerReady(); }
int __cdecl UI_DisplayErrorMsg(short textId) { return Session().DisplayErrorMsg(textId); }
void __cdecl UI_SetQualityMode(short quality) { Session().SetQualityMode(quality); }
void __cdecl UI_ResetControlCenterAction(void) { Session().ResetControlCenterAction(); }

void __cdecl EXE_ShowScanDlg(void) {
  // The stand-alone flag is on only for this run. A failed skin bind still runs the dialog, now in
  // the standard layout.
  app->SetStandAlone(true);
  app->MovePrinterPort();
  if (ScanDialogLink* dialog = app->Dialog()) {
    app->BindSkinLibrary();
    dialog->RunModal();
    Session().ForgetDialogWindow();
  }
  app->EndUse();
  app->SetStandAlone(false);
}

}  // extern "C"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Thread notifications are turned off. The object is made and destroyed here under the loader
    // lock, which is why printer and skin work is left to the exports.
    DisableThreadLibraryCalls(instance);
    app = new CScanUiApp;
    if (app->OnDllMain(instance, reason)) return TRUE;
    delete app;
    app = nullptr;
    return FALSE;
  }
  // reserved is non-null when the process is ending, and then class unregistering is skipped.
  if (reason == DLL_PROCESS_DETACH && app) {
    app->OnDllMain(instance, reason);
    delete app;
    app = nullptr;
    // The classes go with the code of their window procedure.
    if (!reserved) Window::UnregisterWindowClasses();
  }
  return TRUE;
}
