/*
 * Loads the port library from the driver's own folder and fills g_portLibrary's table by looking
 * up each entry by name. Duma32.DLL is tried first, then Duma.DLL, and beepSwitch records that the
 * second one was used. A library missing any entry is freed and counts as absent. FreePortLibrary
 * undoes the load and empties the table.
 */
#include "PortLibrary.h"

#include <windows.h>

#include <cstring>

#include "PortIo.h"

PortLibrary g_portLibrary;

namespace {

struct Binding {
  const char* name;
  void* slot;  // address of the entry's function pointer
};

// Pairs an entry's exported name with its own field, so name and slot cannot drift apart; it needs
// a local named e in scope.
#define ZQ_BIND(name) Binding{#name, &e.name}

void ClearEntries() { g_portLibrary.entries = PortLibraryEntries{}; }

bool BindEntries(HMODULE module) {
  PortLibraryEntries& e = g_portLibrary.entries;
  const Binding bindings[] = {
      ZQ_BIND(Inportb), ZQ_BIND(Outportb), ZQ_BIND(Inportnb), ZQ_BIND(Outportnb),
      ZQ_BIND(VxD_SetSwitchCode), ZQ_BIND(VxD_GetErrCode), ZQ_BIND(VxD_OpenLPT), ZQ_BIND(VxD_CloseLPT),
      ZQ_BIND(VxD_SetTimeOutMS), ZQ_BIND(VxD_SetBase), ZQ_BIND(VxD_SetMode), ZQ_BIND(VxD_GetMode),
      ZQ_BIND(VxD_GetBase), ZQ_BIND(VxD_Open), ZQ_BIND(VxD_Close), ZQ_BIND(VxD_Abort),
      ZQ_BIND(VxD_Read1), ZQ_BIND(VxD_Write1), ZQ_BIND(VxD_Read), ZQ_BIND(VxD_Write),
      ZQ_BIND(VxD_CmdRead1), ZQ_BIND(VxD_CmdRead2), ZQ_BIND(VxD_CmdWrite1), ZQ_BIND(VxD_Cmd2Read),
      ZQ_BIND(VxD_Cmd2Write), ZQ_BIND(VxD_CmdRead), ZQ_BIND(VxD_CmdWrite), ZQ_BIND(VxD_CmdReadImgInit),
      ZQ_BIND(VxD_CmdReadImg), ZQ_BIND(VxD_SetDMAChannel), ZQ_BIND(VxD_GetDMAChannel), ZQ_BIND(VxD_OpenDMA),
      ZQ_BIND(VxD_CloseDMA), ZQ_BIND(VxD_IsDMAOpened), ZQ_BIND(VxD_IsScannerOn), ZQ_BIND(VxD_IsScannerReady),
      ZQ_BIND(VxD_IsScannerHot), ZQ_BIND(VxD_IsScannerHotAndHome), ZQ_BIND(VxD_IsScannerHotVKHome),
      ZQ_BIND(VxD_MotorIsVKPos), ZQ_BIND(VxD_MotorSetVKPosFlag), ZQ_BIND(VxD_MotorMoveAuto),
      ZQ_BIND(VxD_MotorIsBusy), ZQ_BIND(VxD_MotorIsHome), ZQ_BIND(VxD_QueryButtonStatus),
      ZQ_BIND(VxD_ResetButtonStatus), ZQ_BIND(VxD_WaveTestVxDPart), ZQ_BIND(VxD_WaveTestVxDPartNS),
      ZQ_BIND(VxD_IsLPTPreempted), ZQ_BIND(VxD_ReleasePortBetweenScans), ZQ_BIND(VxD_SetTimeOut),
      ZQ_BIND(VxD_IsTQM5302), ZQ_BIND(VxD_IsButtonPushed),
  };
  static_assert(sizeof bindings / sizeof bindings[0] == 53, "the port library's 53 entries");
  // Together the asserts tie the list to the table, because a field added without a binding
  // changes the struct's size and fails the build.
  static_assert(sizeof(PortLibraryEntries) == 53 * sizeof(void*), "one binding per entry");
  for (const Binding& b : bindings) {
    FARPROC proc = GetProcAddress(module, b.name);
    if (!proc) {
      // One missing name empties the whole table, so no pointer into the library being freed stays
      // behind.
      ClearEntries();
      return false;
    }
    // memcpy stores the FARPROC into a slot of its own function-pointer type without casting
    // between unrelated function types.
    std::memcpy(b.slot, &proc, sizeof proc);
  }
  return true;
}

#undef ZQ_BIND

// A library that lacks one of the entries counts as not loaded: calling a
// missing entry would crash.
HMODULE LoadAndBind(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (module && !BindEntries(module)) {
    FreeLibrary(module);
    module = nullptr;
  }
  return module;
}

}  // namespace

bool LoadPortLibrary() {
  HMODULE self = nullptr;
  // Finds the module that holds g_portLibrary, the driver itself, without raising its reference
  // count.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&g_portLibrary), &self);
  char folder[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(self, folder, MAX_PATH);
  // A zero length means failure and MAX_PATH means the name was cut short; either way no folder is
  // known.
  if (length == 0 || length >= MAX_PATH) return false;
  char* cut = std::strrchr(folder, '\\');
  // Keeping the backslash leaves a folder prefix that the library name is appended to.
  if (cut) cut[1] = '\0';

  char path[MAX_PATH + 16];
  std::strcpy(path, folder);
  std::strcat(path, "Duma32.DLL");
  HMODULE module = LoadAndBind(path);
  bool beep = false;
  if (!module) {
    std::strcpy(path, folder);
    std::strcat(path, "Duma.DLL");
    module = LoadAndBind(path);
    beep = module != nullptr;
  }
  if (!module) return false;
  g_portLibrary.module = module;
  g_portLibrary.beepSwitch = beep;
  return true;
}

void FreePortLibrary() {
  if (!g_portLibrary.module) return;
  if (!IsBridgeMode()) g_portLibrary.entries.VxD_Close();
  FreeLibrary(static_cast<HMODULE>(g_portLibrary.module));
  g_portLibrary.module = nullptr;
  ClearEntries();
}
