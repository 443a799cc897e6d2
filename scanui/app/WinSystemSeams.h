// The spooler, the files of the colour profile and the skin library's
// loading, on the Windows calls.
#pragma once

#include <windows.h>

#include "ColorProfileInstaller.h"
#include "PrinterPortSwitch.h"
#include "SkinLibraryBinding.h"
#include "UiEnvironment.h"

// Implements Spooler over the Windows print spooler; SetPort opens the printer with full access.
class WinSpooler : public Spooler {
 public:
  std::vector<PrinterEntry> LocalPrinters() override;
  bool SetPort(const std::string& printer, const std::string& port) override;
};

// Implements ProfileFileSystem over Win32 file calls with ANSI paths.
class WinProfileFiles : public ProfileFileSystem {
 public:
  bool DirectoryExists(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  std::optional<uint64_t> CreationTime(const std::string& path) override;
  bool CopyOver(const std::string& from, const std::string& to) override;
};

// Implements SkinLoader over LoadLibraryA; the handle and entry points stay usable until Free.
class WinSkinLoader : public SkinLoader {
 public:
  bool Load(const std::string& path) override;
  bool ResolveEntryPoints() override;
  void Free() override;

  // Returns null before a successful Load and after Free.
  HMODULE Module() const { return module_; }
  const SkinFunctions& Functions() const { return functions_; }

 private:
  HMODULE module_ = nullptr;
  // Filled by ResolveEntryPoints and reset to empty by Free.
  SkinFunctions functions_;
};
