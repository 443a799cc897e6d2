// The jobs' e-mail programs: Simple MAPI as the program bound it, the App
// Paths registry entries and starting a program.
#pragma once

#include "MapiBinding.h"
#include "ScanJobPorts.h"

#include <windows.h>

class MailPrograms : public MailSystem {
 public:
  // mapi: the bound entry points, null when Simple MAPI is not available.
  MailPrograms(HWND owner, const MapiEntries* mapi) : owner_(owner), mapi_(mapi) {}

  bool MapiAvailable() override;
  unsigned long SendDocuments(const std::string& delimiter, const std::string& paths) override;
  std::optional<std::string> AppPath(const std::string& program) override;
  bool StartProgram(const std::string& program, const std::string& commandLine) override;

 private:
  HWND owner_;
  const MapiEntries* mapi_;
};
