// Shared by the resource libraries' tests: a library loaded by file name,
// its export directory, the header of a packed DIB and a scratch folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::filesystem::path& file);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HMODULE Module() const { return module_; }
  // The export's address, null when the library lacks it.
  template <typename Function>
  Function Get(const char* name) const {
    return module_ ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
  }
  // Unloads the library now (its shutdown runs); later calls find nothing.
  void Free();

 private:
  HMODULE module_;
};

struct ExportEntry {
  std::string name;
  const void* address;
};

// Every export of a loaded module by ordinal, read from its export directory;
// unnamed ones have an empty name.
std::map<unsigned, ExportEntry> ReadExports(HMODULE module);

// The fields of a packed DIB's 40-byte header that the callers rely on.
struct DibHeader {
  uint32_t size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t colorsUsed;
};
DibHeader ReadDibHeader(const void* packedDib);

// A fresh folder under the temporary folder, removed with its content.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder of the running test program, where the libraries are built.
std::filesystem::path ProgramFolder();
// The whole content of a text file, empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);
void WriteTextFile(const std::filesystem::path& file, const std::string& text);
