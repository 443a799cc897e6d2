// Files and INI files of the system and of other programs.
#pragma once

#include "ActionPorts.h"

class Win32Files : public SystemFiles {
 public:
  std::string WindowsFolder() override;
  bool FileExists(const std::string& path) override;
  std::optional<uint64_t> FileSize(const std::string& path) override;
  // Never extends the file: an offset at or past its end writes nothing.
  bool WriteByteAt(const std::string& path, uint64_t offset, uint8_t value) override;
  std::string ReadIni(const std::string& path, const std::string& section, const std::string& key,
                      size_t maxLength) override;
  void WriteIni(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) override;
  void WriteSystemIni(const std::string& section, const std::string& key, const std::string& value) override;
};
