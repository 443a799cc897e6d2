// The OEM branding library: the edition's product texts, splash and About
// pictures, program icon, model display names and five display switches.
// Texts come back as copies in the library's rings or buffers (see each
// export); pictures are the library's own packed DIBs, never freed by the
// caller. The switches are read from section "OEM Setting" of zqoem.ini
// beside the library when it is loaded and written back when it is unloaded.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct AutoRunInfo {
  int32_t Flags[6];       // 1 exactly when the text is "TRUE" (any case)
  int32_t Unfilled;       // left as the caller set it
  uint16_t Lists[4][4];   // four comma-separated lists of four numbers
};
#pragma pack(pop)
static_assert(sizeof(AutoRunInfo) == 60);
static_assert(offsetof(AutoRunInfo, Unfilled) == 24 && offsetof(AutoRunInfo, Lists) == 28);

extern "C" {
// OEM text 1000 (product family), 1001 (product name), 1002, 1003 (version),
// 1004 (web address), 1006, 2018-2029: a copy in the 4096-byte ring (1003:
// the version buffer); an empty text where the string is absent; null for
// any other id.
const char* __cdecl OEM_LoadString(int id);
// OEM picture 2000 (splash), 2001-2003 (About button states 0-2) and the
// other ids 2004-2017 of other editions; null when absent.
const void* __cdecl OEM_GetBmpRes(int id);
void __cdecl OEM_FreeBmpRes(int id);
// 3000: the program icon; any other id is the icon resource id itself.
HICON __cdecl OEM_GetIconRes(int id);
// The company name, a copy in its own 256-byte ring.
const char* __cdecl OEM_GetCompanyName(void);
// The display name of the model key from section "model_list", "Scanner"
// when it has none or the key is null; in a 40-byte buffer rewritten by each
// call.
const char* __cdecl OEM_GetOEMModelName(const char* modelKey);
// Key "ver" of section "version", "0.00" when absent; in a 40-byte buffer.
const char* __cdecl OEM_GetDriverVersion(void);
int __cdecl OEM_UseStandardUI(void);
int __cdecl OEM_ShowScanProgress(void);
int __cdecl OEM_ShowCompanyName(void);
int __cdecl OEM_ShowWebAddress(void);
int __cdecl OEM_ShowCopyRight(void);
// Fills the caller's record; nothing for a null pointer.
void __cdecl OEM_GetAutoRunInfo(AutoRunInfo* info);
}

using OEM_LoadStringFn = const char*(__cdecl*)(int);
using OEM_GetBmpResFn = const void*(__cdecl*)(int);
using OEM_FreeBmpResFn = void(__cdecl*)(int);
using OEM_GetIconResFn = HICON(__cdecl*)(int);
using OEM_GetCompanyNameFn = const char*(__cdecl*)(void);
using OEM_GetOEMModelNameFn = const char*(__cdecl*)(const char*);
using OEM_GetDriverVersionFn = const char*(__cdecl*)(void);
using OEM_SwitchFn = int(__cdecl*)(void);
using OEM_GetAutoRunInfoFn = void(__cdecl*)(AutoRunInfo*);
