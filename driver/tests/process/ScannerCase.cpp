/*
 * Helpers for the driver test cases. They find the driver's folder from the INI path the driver
 * reports, and read or write keys in the model section of the model INI there. They also save
 * zqdrv.ini and the model INI so both are written back when the saving object is destroyed, and
 * write a 24-bit BMP page to the temporary folder.
 */
#include "ScannerCase.h"

#include <cstdint>
#include <fstream>
#include <iterator>

extern "C" void SH_GetDrviniFname(char* buffer);

namespace ScannerCase {

namespace {

const char kModelName[] = "ZQScan6000";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::string DriverFolder() {
  char path[MAX_PATH] = {};
  SH_GetDrviniFname(path);
  const std::string ini(path);
  // Keeps everything up to and including the last backslash. With no backslash, rfind gives npos,
  // npos + 1 wraps to 0, and the folder is empty.
  return ini.substr(0, ini.rfind('\\') + 1);
}

std::string ModelIniPath() { return DriverFolder() + kModelName + ".ini"; }

std::string ModelKey(const char* key) {
  char value[256] = {};
  GetPrivateProfileStringA(kModelName, key, "", value, sizeof value, ModelIniPath().c_str());
  return value;
}

void SetModelKey(const char* key, const std::string& value) {
  WritePrivateProfileStringA(kModelName, key, value.c_str(), ModelIniPath().c_str());
}

SavedIniFiles::SavedIniFiles()
    : driver_(ReadText(DriverFolder() + "zqdrv.ini")), model_(ReadText(ModelIniPath())) {}

// Each file is truncated and rewritten whole. A file that was missing at construction was read as
// empty, so it comes back as an empty file.
SavedIniFiles::~SavedIniFiles() {
  WriteText(DriverFolder() + "zqdrv.ini", driver_);
  WriteText(ModelIniPath(), model_);
}

std::string WritePage(const char* name, int width, int height, int dpi, void (*rgb)(int x, int y, uint8_t* out)) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + name;
  // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to 16.
  const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
  // Pixels per metre, rounded: 300 dpi gives 11811.
  const uint32_t ppm = uint32_t(dpi * 39.370078740157474 + 0.5);
  std::vector<uint8_t> bmp = {'B', 'M'};
  Put(bmp, 54 + stride * uint32_t(height), 4);
  Put(bmp, 0, 4);
  Put(bmp, 54, 4);
  Put(bmp, 40, 4);
  Put(bmp, uint32_t(width), 4);
  Put(bmp, uint32_t(height), 4);
  Put(bmp, 1, 2);
  Put(bmp, 24, 2);
  for (uint32_t v : {0u, stride * uint32_t(height), ppm, ppm, 0u, 0u}) Put(bmp, v, 4);
  // Rows are stored bottom first, and each pixel is written blue, green, red.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint8_t p[3];
      rgb(x, y, p);
      bmp.insert(bmp.end(), {p[2], p[1], p[0]});
    }
    bmp.resize(bmp.size() + stride - uint32_t(width) * 3, 0);
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  return path;
}

}  // namespace ScannerCase
