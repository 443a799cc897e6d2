// Whether Simple MAPI may be used: the installation switch and the binding of
// its three entry points (all or none).
#pragma once

#include <functional>
#include <optional>
#include <string>

struct MapiEnvironment {
  bool versionKnown = false;
  int major = 0, minor = 0;
  int iniSwitch = 0;                          // [Mail] MAPI of the program's INI file
  std::optional<std::string> registryValue;   // the registry's "MAPI" value, when readable
};

// Up to version 3.51 the INI switch decides; later the registry value must be "1".
bool IsMapiInstalled(const MapiEnvironment& env);

struct MapiEntries {
  void* logon = nullptr;
  void* sendDocuments = nullptr;
  void* logoff = nullptr;
};

// Looks the three entry points up; when one is missing, none is kept.
bool BindMapi(const std::function<void*(const char*)>& lookup, MapiEntries& entries);
