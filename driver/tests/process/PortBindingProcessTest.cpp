// Loads real copies of ZqDrv32.dll from folders with and without the port
// libraries beside it, and reads the library's export table.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "TempDriverFolder.h"

namespace {

// Points a module's import of Beep at a recorder.
DWORD g_beepFrequency = 0, g_beepMs = 0;
// Each call to RecordBeep adds one to g_beeps, and the frequency and duration of the last call are
// kept, so a test can check both how many calls reached Beep and what arguments they carried.
int g_beeps = 0;
// RecordBeep has the same WINAPI calling convention and DWORD parameters as Beep, so the driver's
// call through the patched slot leaves the stack as the real function would; it returns TRUE as a
// successful Beep does.
BOOL WINAPI RecordBeep(DWORD frequency, DWORD ms) {
  g_beepFrequency = frequency;
  g_beepMs = ms;
  ++g_beeps;
  return TRUE;
}

// Patches the first by-name import called Beep in any imported library's descriptor; returns false
// if the module imports no Beep by name, so the caller can tell "not hooked" from "not called".
bool HookBeep(HMODULE module) {
  auto* base = reinterpret_cast<uint8_t*>(module);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
    // OriginalFirstThunk keeps the import names after loading, while FirstThunk has been
    // overwritten with resolved addresses; walking both in step pairs each name with its live
    // slot.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // Imports by ordinal carry no name to compare, so they are skipped.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(byName->Name), "Beep") != 0) continue;
      DWORD old = 0;
      // The import address table may be read-only once loaded, so the slot is made writable for
      // the single write and its old protection is put back afterwards.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<uintptr_t>(&RecordBeep);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      return true;
    }
  }
  return false;
}

using BeepFn = void (*)(uint32_t, uint32_t);

// SC_Beep of a driver copy loaded from the folder; the number of Beep calls.
int BeepsThrough(const TempDriverFolder& folder) {
  // Returns -1 if the copy fails to load, -2 if it lacks SC_Beep or imports no Beep, and otherwise
  // the number of Beep calls made by one SC_Beep.
  HMODULE driver = LoadLibraryA((folder / "ZqDrv32.dll").c_str());
  if (!driver) return -1;
  g_beeps = 0;
  int beeps = -2;
  auto beep = reinterpret_cast<BeepFn>(reinterpret_cast<void*>(GetProcAddress(driver, "SC_Beep")));
  if (beep && HookBeep(driver)) {
    beep(1000, 10);
    beeps = g_beeps;
  }
  // The patch lives only in this loaded image, so unloading it drops the hook as well.
  FreeLibrary(driver);
  return beeps;
}

TEST(PortBindingProcessTest, WithoutAPortLibraryTheDriverDoesNotLoad) {
  TempDriverFolder folder({"ZqDrv32.dll", "ZqStr32.dll"});
  EXPECT_EQ(LoadLibraryA((folder / "ZqDrv32.dll").c_str()), nullptr);
  // ERROR_DLL_INIT_FAILED is the loader's error when the library's initialisation routine reports
  // failure, not a missing file.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
}

TEST(PortBindingProcessTest, WithOnlyDumaTheBeepGoesThroughWindows) {
  TempDriverFolder folder({"ZqDrv32.dll", "ZqStr32.dll", "Duma.dll"});
  EXPECT_EQ(BeepsThrough(folder), 1);
  EXPECT_EQ(g_beepFrequency, 1000u);
  EXPECT_EQ(g_beepMs, 10u);
}

TEST(PortBindingProcessTest, Duma32IsTakenFirstAndDrivesTheSpeakerPorts) {
  TempDriverFolder folder({"ZqDrv32.dll", "ZqStr32.dll", "Duma.dll", "Duma32.dll"});
  // Zero calls means SC_Beep reached no Beep import when Duma32.dll sits beside Duma.dll.
  EXPECT_EQ(BeepsThrough(folder), 0);
}

TEST(PortBindingProcessTest, ExportsTheFortyEightPortCommandsUndecorated) {
  const std::string path = TempDriverFolder::BinFolder() + "ZqDrv32.dll";
  // DONT_RESOLVE_DLL_REFERENCES maps the image without running its initialisation or loading its
  // imports, so the export table can be read even without port libraries beside it.
  HMODULE driver = LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(driver, nullptr);
  auto* base = reinterpret_cast<uint8_t*>(driver);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  ASSERT_NE(dir.VirtualAddress, 0u);
  auto* exports = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  auto* names = reinterpret_cast<DWORD*>(base + exports->AddressOfNames);
  std::set<std::string> portCommands;
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    const std::string name = reinterpret_cast<char*>(base + names[i]);
    // Only the exact SC_ names are kept, so a decorated name such as one with a leading underscore
    // would not match the expected set.
    if (name.compare(0, 3, "SC_") == 0) portCommands.insert(name);
  }
  FreeLibrary(driver);
  const std::set<std::string> expected = {
      "SC_SetMode", "SC_GetMode", "SC_SetBase", "SC_GetBase", "SC_SetTimeOutMS", "SC_SetSwitchCode",
      "SC_GetErrCode", "SC_Open", "SC_Close", "SC_Abort", "SC_Read1", "SC_Write1", "SC_Read", "SC_Write",
      "SC_CmdRead1", "SC_CmdRead2", "SC_CmdWrite1", "SC_Cmd2Read", "SC_Cmd2Write", "SC_CmdRead", "SC_CmdWrite",
      "SC_ReadImgInit", "SC_CmdReadImg", "SC_IsScannerOn", "SC_IsScannerReady", "SC_IsScannerHot",
      "SC_IsScannerHotAndHome", "SC_IsScannerHotVKHome", "SC_MotorIsVKPos", "SC_MotorSetVKPosFlag",
      "SC_MotorMoveAuto", "SC_MotorIsBusy", "SC_MotorIsHome", "SC_IsButtonPushed", "SC_IsTQM5302", "SC_WaveTest",
      "SC_WaveTestNS", "SC_Beep", "SC_OpenLPT", "SC_CloseLPT", "SC_QueryButtonStatus", "SC_ResetButtonStatus",
      "SC_CanPullingLPT", "SC_SetDMAChannel", "SC_GetDMAChannel", "SC_OpenDMA", "SC_CloseDMA", "SC_IsDMAOpened",
  };
  // A set merges duplicates, so this count proves the literal list really holds 48 distinct names.
  EXPECT_EQ(expected.size(), 48u);
  EXPECT_EQ(portCommands, expected);
}

}  // namespace
