// The control center's application object: one instance per desktop, the
// program's INI file, Simple MAPI, and the main dialog run modally.
#pragma once

#include <string>

#include "Application.h"
#include "MapiBinding.h"

class CControlCenterApp : public Application {
 public:
  bool InitInstance() override;
  int ExitInstance() override;

  // The INI file beside the program, named after it.
  void SetProfileName();
  const std::string& ProfileName() const { return profile_; }
  bool IsMapiInstalled() const;
  // MAPI32.DLL from the system folder, with all three entry points.
  bool LoadMapi();
  bool MapiAvailable() const { return mapiAvailable_; }
  const MapiEntries& Mapi() const { return mapi_; }

 private:
  HANDLE mutex_ = nullptr;
  HMODULE mapiModule_ = nullptr;
  bool mapiAvailable_ = false;
  MapiEntries mapi_;
  std::string profile_;
};
