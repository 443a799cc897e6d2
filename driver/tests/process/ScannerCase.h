// Cases that drive ZqDrv32.dll against the virtual scanner. The INI files
// beside the driver are restored afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ScannerCase {

// The folder of ZqDrv32.dll and its INI files, with its last backslash.
std::string DriverFolder();
std::string ModelIniPath();  // the shipped model INI, ZQScan6000.ini

// The model section's key in the model INI file ("" when absent).
std::string ModelKey(const char* key);
void SetModelKey(const char* key, const std::string& value);

// zqdrv.ini and the model INI as they were at construction, written back at
// destruction.
class SavedIniFiles {
 public:
  SavedIniFiles();
  ~SavedIniFiles();
  SavedIniFiles(const SavedIniFiles&) = delete;
  SavedIniFiles& operator=(const SavedIniFiles&) = delete;

 private:
  std::string driver_, model_;
};

// A 24-bit bottom-up BMP of width x height at dpi in the temporary folder;
// rgb(x, y) gives the pixel (red, green, blue). Returns its path.
std::string WritePage(const char* name, int width, int height, int dpi, void (*rgb)(int x, int y, uint8_t* out));

}  // namespace ScannerCase
