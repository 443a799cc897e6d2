// The export directories of the built Duma.dll and Duma32.dll: every export at
// its documented ordinal, nothing else; and the shared section.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// duma32Only marks rows that only Duma32.dll may export; Duma.dll must not have them.
struct Export {
  int ordinal;
  const char* name;
  bool duma32Only;
};

// The table has 65 rows at ordinals 2 to 66, and no row uses ordinal 1. Eight rows are
// Duma32-only, which leaves 57 for Duma.dll.
const Export kExports[] = {
    {2, "Inportb", false}, {3, "Outportb", false}, {4, "Inportnb", false}, {5, "Outportnb", false},
    {6, "GetIoBase", false}, {7, "VxDReadForImp_Scan", false}, {8, "VxD_GetErrCode", false},
    {9, "VxD_OpenLPT", false}, {10, "VxD_CloseLPT", false}, {11, "VxD_SetTimeOutMS", false},
    {12, "VxD_SetBase", false}, {13, "VxD_SetMode", false}, {14, "VxD_GetMode", false}, {15, "VxD_GetBase", false},
    {16, "VxD_Open", false}, {17, "VxD_Close", false}, {18, "VxD_Abort", false}, {19, "VxD_Read1", false},
    {20, "VxD_Write1", false}, {21, "VxD_Read", false}, {22, "VxD_Write", false}, {23, "VxD_CmdRead1", false},
    {24, "VxD_CmdWrite1", false}, {25, "VxD_Cmd2Read", false}, {26, "VxD_Cmd2Write", false},
    {27, "VxD_CmdRead", false}, {28, "VxD_CmdWrite", false}, {29, "VxD_CmdReadImg", false},
    {30, "VxD_SetDMAChannel", false}, {31, "VxD_GetDMAChannel", false}, {32, "VxD_OpenDMA", false},
    {33, "VxD_CloseDMA", false}, {34, "VxD_IsDMAOpened", false}, {35, "VxD_QueryButtonStatus", false},
    {36, "VxD_ResetButtonStatus", false}, {37, "VxD_ReleasePortBetweenScans", false}, {38, "VxD_AcquirePort", true},
    {39, "VxD_ReleasePort", true}, {40, "VxD_SelectBitRead", true}, {41, "VxD_SelectBitWrite", true},
    {42, "VxD_OpenWithBit3Set", true}, {43, "VxD_WaveTestVxDPart", false}, {44, "VxD_CheckECP", true},
    {45, "VxD_OutportECR", true}, {46, "VxD_Wakeup8", true}, {47, "VxD_IsScannerReady", false},
    {48, "VxD_IsScannerOn", false}, {49, "VxD_SetSwitchCode", false}, {50, "VxD_IsLPTPreempted", false},
    {51, "VxD_CmdReadImgInit", false}, {52, "VxD_WaveTestVxDPartNS", false}, {53, "VxD_IsScannerHotAndHome", false},
    {54, "VxD_IsScannerHot", false}, {55, "VxD_CmdRead2", false}, {56, "VxD_IsScannerHotVKHome", false},
    {57, "VxD_Beeper", false}, {58, "VxD_SetTimeOut", false}, {59, "VxD_MotorIsVKPos", false},
    {60, "VxD_MotorSetVKPosFlag", false}, {61, "VxD_MotorMoveAuto", false}, {62, "VxD_MotorIsBusy", false},
    {63, "VxD_MotorIsHome", false}, {64, "VxD_EppFourByte", false}, {65, "VxD_IsButtonPushed", false},
    {66, "VxD_IsTQM5302", false},
};

// The library mapped as an image without running its entry point.
class MappedDll {
 public:
  // DONT_RESOLVE_DLL_REFERENCES also skips loading the DLL's imports, so only the image's own
  // headers and tables are available to read.
  explicit MappedDll(const char* file) : module_(LoadLibraryExA(file, nullptr, DONT_RESOLVE_DLL_REFERENCES)) {}
  ~MappedDll() {
    if (module_) FreeLibrary(module_);
  }
  bool Loaded() const { return module_ != nullptr; }

  // ordinal -> name of every named export.
  std::map<int, std::string> Exports() const {
    std::map<int, std::string> out;
    // RVAs are offsets from the image base, and the module handle is that base; At adds the two
    // together.
    const IMAGE_DATA_DIRECTORY& d = Nt()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* dir = At<IMAGE_EXPORT_DIRECTORY>(d.VirtualAddress);
    const auto* names = At<DWORD>(dir->AddressOfNames);
    const auto* ordinals = At<WORD>(dir->AddressOfNameOrdinals);
    // AddressOfNameOrdinals holds indexes relative to Base, so Base is added back: with Base 1, an
    // index of 6 is ordinal 7.
    for (DWORD i = 0; i < dir->NumberOfNames; ++i)
      out[static_cast<int>(dir->Base + ordinals[i])] = At<char>(names[i]);
    // An export without a name would be missing from the map. Zero entries in AddressOfFunctions
    // are unused ordinal slots, so the number of names must equal the number of functions minus
    // those gaps.
    EXPECT_EQ(dir->NumberOfNames, dir->NumberOfFunctions - CountGaps(dir)) << "an export without a name";
    return out;
  }

  const IMAGE_SECTION_HEADER* Section(const char* name) const {
    const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(Nt());
    // A section name fills 8 bytes with no NUL when all 8 are used, as in .MYSEG_F, so strnlen
    // bounds the length before the comparison.
    for (WORD i = 0; i < Nt()->FileHeader.NumberOfSections; ++i)
      if (std::string(reinterpret_cast<const char*>(s[i].Name), strnlen(reinterpret_cast<const char*>(s[i].Name), 8)) ==
          name)
        return &s[i];
    return nullptr;
  }

 private:
  template <typename T>
  const T* At(DWORD rva) const {
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(module_) + rva);
  }
  const IMAGE_NT_HEADERS* Nt() const {
    // e_lfanew in the DOS header gives the offset of the NT headers from the image base.
    return At<IMAGE_NT_HEADERS>(static_cast<DWORD>(At<IMAGE_DOS_HEADER>(0)->e_lfanew));
  }
  DWORD CountGaps(const IMAGE_EXPORT_DIRECTORY* dir) const {
    const auto* functions = At<DWORD>(dir->AddressOfFunctions);
    DWORD gaps = 0;
    // A zero address marks an ordinal between Base and the highest ordinal that has no function.
    for (DWORD i = 0; i < dir->NumberOfFunctions; ++i) gaps += functions[i] == 0;
    return gaps;
  }

  HMODULE module_;
};

TEST(ExportTableTest, EveryExportSitsAtItsOrdinal) {
  // Both builds are checked against the same table, filtered by duma32Only.
  for (bool duma32 : {false, true}) {
    const char* file = duma32 ? "Duma32.dll" : "Duma.dll";
    MappedDll dll(file);
    ASSERT_TRUE(dll.Loaded()) << file;
    std::map<int, std::string> expected;
    for (const Export& e : kExports)
      if (duma32 || !e.duma32Only) expected[e.ordinal] = e.name;
    EXPECT_EQ(expected.size(), duma32 ? 65u : 57u);
    // Comparing the two maps fails on a missing export, an extra export, or an export at a
    // different ordinal.
    EXPECT_EQ(dll.Exports(), expected) << file;
  }
}

TEST(ExportTableTest, ThePortStateSectionIsSharedBetweenProcesses) {
  for (const char* file : {"Duma.dll", "Duma32.dll"}) {
    MappedDll dll(file);
    ASSERT_TRUE(dll.Loaded()) << file;
    // Each section must be both shared and writable, so that every process loading the DLL sees
    // the same pages.
    for (const char* name : {".MYSEG_F", ".MYSEG_R"}) {
      const IMAGE_SECTION_HEADER* section = dll.Section(name);
      ASSERT_NE(section, nullptr) << file << " " << name;
      EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_SHARED) << file << " " << name;
      EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_WRITE) << file << " " << name;
    }
    // Misc.VirtualSize is the section's size in memory, which can differ from its size on disk.
    EXPECT_GE(dll.Section(".MYSEG_F")->Misc.VirtualSize, 52u) << file;
  }
}

}  // namespace
