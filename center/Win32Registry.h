// The system registry: program locations and other programs' settings.
#pragma once

#include "ActionPorts.h"

// The registry port's implementation on the system registry, which the application driver uses to
// find program paths under the local machine and to write a program's scanning settings under the
// current user.
class Win32Registry : public SystemRegistry {
 public:
  std::optional<std::string> FirstSubkey(RegistryRoot root, const std::string& key) override;
  std::optional<std::string> ReadText(RegistryRoot root, const std::string& key, const std::string& name,
                                      size_t maxBytes) override;
  bool KeyExists(RegistryRoot root, const std::string& key) override;
  void WriteNumber(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value) override;
  void WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                 const std::string& value) override;
};
