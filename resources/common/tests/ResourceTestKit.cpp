/*
 * Implements the shared test helpers: a library handle that unloads itself, an export reader that
 * walks the PE export directory of a loaded module, a DIB header reader, a scratch folder that
 * removes itself, and small file helpers.
 */
#include "ResourceTestKit.h"

#include <cstring>
#include <fstream>
#include <sstream>

LoadedLibrary::LoadedLibrary(const std::filesystem::path& file) : module_(LoadLibraryW(file.c_str())) {}

LoadedLibrary::~LoadedLibrary() { Free(); }

// Resetting module_ lets Free run again, or the destructor run after Free, without unloading
// twice.
void LoadedLibrary::Free() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}

std::map<unsigned, ExportEntry> ReadExports(HMODULE module) {
  std::map<unsigned, ExportEntry> out;
  if (!module) return out;
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // A module without an export directory gives an empty map.
  if (entry.VirtualAddress == 0) return out;
  const auto* dir = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  const auto* functions = reinterpret_cast<const DWORD*>(base + dir->AddressOfFunctions);
  const auto* names = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
  const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);
  // The ordinal is Base plus the index; a zero address marks an unused slot and is skipped.
  for (DWORD i = 0; i < dir->NumberOfFunctions; ++i)
    if (functions[i] != 0) out[dir->Base + i] = {std::string(), base + functions[i]};
  // The name-ordinal table holds indices relative to Base, so a name is attached to Base + index;
  // an export without a name keeps its empty string.
  for (DWORD i = 0; i < dir->NumberOfNames; ++i)
    out[dir->Base + nameOrdinals[i]].name = reinterpret_cast<const char*>(base + names[i]);
  return out;
}

DibHeader ReadDibHeader(const void* packedDib) {
  BITMAPINFOHEADER h;
  // Copying the header instead of casting the pointer makes no assumption about its alignment.
  std::memcpy(&h, packedDib, sizeof h);
  return {h.biSize,        h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, static_cast<uint32_t>(h.biCompression),
          h.biClrUsed};
}

ScratchFolder::ScratchFolder() {
  char name[MAX_PATH];
  std::filesystem::path temp = std::filesystem::temp_directory_path();
  // With 0 as its number, GetTempFileNameA creates a new empty file under a unique name; the file
  // is removed and a folder of that name is created in its place.
  GetTempFileNameA(temp.string().c_str(), "zqr", 0, name);
  path_ = name;
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ProgramFolder() {
  wchar_t file[MAX_PATH];
  GetModuleFileNameW(nullptr, file, MAX_PATH);
  return std::filesystem::path(file).parent_path();
}

std::string ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}
