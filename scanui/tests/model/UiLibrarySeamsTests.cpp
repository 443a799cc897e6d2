// The decisions of the library's start-up and first use: the colour profile
// copy, the special printer's port and the skin library's binding.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ColorProfileInstaller.h"
#include "PrinterPortSwitch.h"
#include "ScanUiIni.h"
#include "SessionFakes.h"
#include "SkinLibraryBinding.h"

namespace {

// A file-system double: folders and files exist only if listed, and every copy is recorded instead
// of done.
class FakeFiles : public ProfileFileSystem {
 public:
  std::set<std::string> folders;
  std::map<std::string, std::optional<uint64_t>> files;  // none: exists but does not open
  std::vector<std::pair<std::string, std::string>> copies;

  bool DirectoryExists(const std::string& path) override { return folders.count(path) != 0; }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  // Missing and unopenable files both give no time, so FileExists is what separates the two cases.
  std::optional<uint64_t> CreationTime(const std::string& path) override {
    const auto it = files.find(path);
    return it == files.end() ? std::nullopt : it->second;
  }
  // Always succeeds, so the result of a test depends only on the installer's decisions.
  bool CopyOver(const std::string& from, const std::string& to) override {
    copies.emplace_back(from, to);
    return true;
  }
};

// The profile is copied only when the target is missing or strictly older than the source, as with
// 99 against 100. An equal or newer target counts as up to date, and a file that exists but gives
// no time makes the result unreadable.
TEST(ColorProfileInstallerTest, CopyTable) {
  const std::string source = "C:\\lib\\ZQScan6000.icm", target = "C:\\win\\system32\\color\\ZQScan6000.icm";
  struct Case {
    const char* name;
    bool folder;
    std::optional<std::optional<uint64_t>> sourceTime, targetTime;  // outer none: no file
    ProfileInstall expect;
  } cases[] = {
      {"no colour folder", false, {{100}}, {}, ProfileInstall::kNoFolder},
      {"no profile beside the library", true, {}, {}, ProfileInstall::kNoSource},
      {"target missing", true, {{100}}, {}, ProfileInstall::kCopied},
      {"target older", true, {{100}}, {{99}}, ProfileInstall::kCopied},
      {"target newer", true, {{100}}, {{101}}, ProfileInstall::kUpToDate},
      {"target as old", true, {{100}}, {{100}}, ProfileInstall::kUpToDate},
      {"source unreadable", true, {std::optional<uint64_t>()}, {}, ProfileInstall::kUnreadable},
      {"target unreadable", true, {{100}}, {std::optional<uint64_t>()}, ProfileInstall::kUnreadable},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    if (c.folder) files.folders.insert("C:\\win\\system32\\color");
    // Outer empty means no file is entered at all; an empty inner value enters a file that exists
    // but does not open.
    if (c.sourceTime) files.files[source] = *c.sourceTime;
    if (c.targetTime) files.files[target] = *c.targetTime;
    // The target is the system folder plus "color", then the model key with ".icm"; the source
    // sits in the library folder.
    EXPECT_EQ(InstallColorProfile(files, "ZQScan6000", "C:\\lib\\", "C:\\win\\system32"), c.expect) << c.name;
    const bool copied = c.expect == ProfileInstall::kCopied;
    // Exactly one copy is made, and only for the copied result.
    EXPECT_EQ(files.copies.size(), copied ? 1u : 0u) << c.name;
    if (copied) {
      EXPECT_EQ(files.copies[0], std::make_pair(source, target)) << c.name;
    }
  }
}

// The source file is made present for each key, so the refusal comes from the key itself and no
// copy is tried. Refused keys include an empty one and keys holding separators, a drive colon or a
// double dot.
TEST(ColorProfileInstallerTest, ModelKeysThatAreNotFileNamesAreRefused) {
  for (const char* key : {"", "..\\..\\evil", "a/b", "C:x", "sub\\model", "x..y"}) {
    FakeFiles files;
    files.folders.insert("C:\\sys\\color");
    files.files[std::string("C:\\lib\\") + key + ".icm"] = 1;
    EXPECT_EQ(InstallColorProfile(files, key, "C:\\lib", "C:\\sys"), ProfileInstall::kBadModelKey) << key;
    EXPECT_TRUE(files.copies.empty()) << key;
  }
  EXPECT_TRUE(IsSafeModelKey("ZQScan6000"));
}

// A spooler double holding a list of printers whose ports can be set in memory.
class FakeSpooler : public Spooler {
 public:
  std::vector<PrinterEntry> printers;
  bool writesFail = false;
  std::vector<std::string> writes;
  std::vector<PrinterEntry> LocalPrinters() override { return printers; }
  // Each attempt is recorded before the failure check, so a failed write still counts in writes.
  bool SetPort(const std::string& printer, const std::string& port) override {
    writes.push_back(printer + "=" + port);
    if (writesFail) return false;
    for (PrinterEntry& p : printers)
      if (p.name == printer) p.port = port;
    return true;
  }
  // Unknown printers report "?".
  std::string PortOf(const std::string& name) const {
    for (const PrinterEntry& p : printers)
      if (p.name == name) return p.port;
    return "?";
  }
};

// The exact driver name the port switch looks for.
constexpr char kSpecial[] = "Canon LBP-660 Series";

// The second printer's driver differs in case and has no suffix, so nothing is moved and no
// previous port is returned.
TEST(PrinterPortSwitchTest, NoSpecialPrinterChangesNothing) {
  FakeSpooler spooler;
  spooler.printers = {{"Office", "Generic Laser", "LPT1:"}, {"Other", "canon lbp-660", "LPT1:"}};
  const PortMove move = SwitchPrinterPort(spooler, "FILE:");
  EXPECT_TRUE(move.previousPort.empty());
  EXPECT_TRUE(spooler.writes.empty()) << "the driver name is compared case-sensitively";
}

// Printers are scanned in list order and only the first match is moved, to FILE:. The later match
// keeps LPT1:.
TEST(PrinterPortSwitchTest, OnlyTheFirstSpecialPrinterMoves) {
  FakeSpooler spooler;
  spooler.printers = {{"Office", "Generic", "LPT2:"}, {"First", kSpecial, "LPT1:"}, {"Second", kSpecial, "LPT1:"}};
  const PortMove move = SwitchPrinterPort(spooler, "FILE:");
  EXPECT_EQ(move.printer, "First");
  EXPECT_EQ(move.previousPort, "LPT1:");
  EXPECT_EQ(spooler.writes, (std::vector<std::string>{"First=FILE:"}));
  EXPECT_EQ(spooler.PortOf("Second"), "LPT1:");
}

TEST(PrinterPortSwitchTest, FailedWriteLeavesNothingToRestore) {
  FakeSpooler spooler;
  spooler.printers = {{"First", kSpecial, "LPT1:"}};
  spooler.writesFail = true;
  MemoryProfile ini;
  PrinterPortGuard guard(spooler, ini);
  guard.Move();
  EXPECT_FALSE(guard.Moved());
  guard.Restore();
  // The one write is the failed move itself; since nothing moved, Restore has nothing to write
  // back.
  EXPECT_EQ(spooler.writes.size(), 1u) << "nothing is written back";
  EXPECT_EQ(ini.GetString(scanui_ini::kMainControl, scanui_ini::kMovedPrinterPort), "");
}

// Two Move calls write only once. The old port is kept in the profile and put back by Restore,
// which also clears the recorded printer, so a second Restore writes nothing more (two writes in
// all).
TEST(PrinterPortGuardTest, MoveOnceRestoreAndRecordInTheProfile) {
  FakeSpooler spooler;
  spooler.printers = {{"First", kSpecial, "LPT1:"}};
  MemoryProfile ini;
  PrinterPortGuard guard(spooler, ini);
  guard.Move();
  guard.Move();
  EXPECT_EQ(spooler.PortOf("First"), "FILE:");
  EXPECT_EQ(spooler.writes.size(), 1u) << "moved on first use only";
  EXPECT_EQ(ini.GetString(scanui_ini::kMainControl, scanui_ini::kMovedPrinterPort), "LPT1:");
  guard.Restore();
  EXPECT_EQ(spooler.PortOf("First"), "LPT1:");
  EXPECT_EQ(ini.GetString(scanui_ini::kMainControl, scanui_ini::kMovedPrinter), "");
  guard.Restore();
  EXPECT_EQ(spooler.writes.size(), 2u);
}

// The first guard goes out of scope without Restore, leaving the printer on FILE: and the record
// in the shared profile. The next Move uses that record, so it keeps LPT1: rather than taking
// FILE: as the original.
TEST(PrinterPortGuardTest, APortLeftByADeadProcessIsPutBackFirst) {
  FakeSpooler spooler;
  spooler.printers = {{"First", kSpecial, "LPT1:"}};
  MemoryProfile ini;
  {
    PrinterPortGuard dead(spooler, ini);
    dead.Move();  // the process ends here without restoring
  }
  ASSERT_EQ(spooler.PortOf("First"), "FILE:");
  PrinterPortGuard next(spooler, ini);
  next.Move();
  EXPECT_EQ(ini.GetString(scanui_ini::kMainControl, scanui_ini::kMovedPrinterPort), "LPT1:")
      << "the original port, not FILE:";
  next.Restore();
  EXPECT_EQ(spooler.PortOf("First"), "LPT1:");
}

// Load succeeds only for listed paths and records every path tried. Entry points fail for a
// library marked incomplete, and Free clears what is loaded.
class FakeSkinLoader : public SkinLoader {
 public:
  std::set<std::string> present, incomplete;
  std::vector<std::string> tried;
  std::string loaded;
  int frees = 0;
  bool Load(const std::string& path) override {
    tried.push_back(path);
    if (!present.count(path)) return false;
    loaded = path;
    return true;
  }
  bool ResolveEntryPoints() override { return !incomplete.count(loaded); }
  void Free() override {
    ++frees;
    loaded.clear();
  }
};

// Here g is the 256-colour skin library and h the high-colour one. On NT only g is tried. On 95, a
// palette display tries g then h, and any other display h then g. On failure the reported path is
// the last one tried.
TEST(SkinLibraryBindingTest, DecisionTable) {
  const std::string g = "g.dll", h = "h.dll";
  struct Case {
    const char* name;
    bool nt, palette;
    std::set<std::string> present, incomplete;
    bool bound;
    std::string path;
    std::vector<std::string> tried;
  } cases[] = {
      {"NT: the 256-colour one", true, false, {g, h}, {}, true, g, {g}},
      {"NT without it: no high-colour fallback", true, false, {h}, {}, false, g, {g}},
      {"95 palette: 256 first", false, true, {g, h}, {}, true, g, {g}},
      {"95 palette, only high colour", false, true, {h}, {}, true, h, {g, h}},
      {"95 at 16 bits: high colour first", false, false, {g, h}, {}, true, h, {h}},
      {"95 at 16 bits with only 256", false, false, {g}, {}, true, g, {h, g}},
      {"95 with neither: the last tried", false, false, {}, {}, false, g, {h, g}},
      {"incomplete library is freed", true, false, {g}, {g}, false, g, {g}},
  };
  for (const Case& c : cases) {
    FakeSkinLoader loader;
    loader.present = c.present;
    loader.incomplete = c.incomplete;
    const SkinBinding binding = BindSkinLibrary(loader, c.nt, c.palette, g, h);
    EXPECT_EQ(binding.bound, c.bound) << c.name;
    EXPECT_EQ(binding.path, c.path) << c.name;
    EXPECT_EQ(loader.tried, c.tried) << c.name;
    // A library whose entry points fail is freed, so something stays loaded exactly when binding
    // succeeds.
    EXPECT_EQ(loader.loaded.empty(), !c.bound) << c.name;
  }
}

}  // namespace
