/*
 * Decides whether MAPI may be used from the system version and settings, and binds its three entry
 * points together so callers never hold a partial set.
 */
#include "MapiBinding.h"

bool IsMapiInstalled(const MapiEnvironment& env) {
  if (!env.versionKnown) return false;
  // Version 3.51 itself still goes by the INI switch.
  if (env.major < 3 || (env.major == 3 && env.minor <= 51)) return env.iniSwitch != 0;
  return env.registryValue && *env.registryValue == "1";
}

bool BindMapi(const std::function<void*(const char*)>& lookup, MapiEntries& entries) {
  MapiEntries found{lookup("MAPILogon"), lookup("MAPISendDocuments"), lookup("MAPILogoff")};
  const bool complete = found.logon && found.sendDocuments && found.logoff;
  entries = complete ? found : MapiEntries{};
  return complete;
}
