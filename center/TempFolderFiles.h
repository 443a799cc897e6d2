// The jobs' files: the system's temporary folder and unique names in it.
#pragma once

#include "ScanJobPorts.h"

class TempFolderFiles : public JobFiles {
 public:
  std::string TempFolder() override;
  std::string NewTempFile(const std::string& prefix) override;
  bool CreateNew(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool Delete(const std::string& path) override;
  bool WriteText(const std::string& path, const std::string& text) override;
};
