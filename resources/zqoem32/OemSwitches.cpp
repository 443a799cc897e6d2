// The five display switches, as read when the library was loaded.
#include "COemApp.h"
#include "zqoem32.h"

extern "C" int __cdecl OEM_UseStandardUI(void) { return TheOemApp().Switch(kStandardUi); }
extern "C" int __cdecl OEM_ShowScanProgress(void) { return TheOemApp().Switch(kScanProgress); }
extern "C" int __cdecl OEM_ShowCompanyName(void) { return TheOemApp().Switch(kCompanyName); }
extern "C" int __cdecl OEM_ShowWebAddress(void) { return TheOemApp().Switch(kWebSite); }
extern "C" int __cdecl OEM_ShowCopyRight(void) { return TheOemApp().Switch(kCopyRight); }
