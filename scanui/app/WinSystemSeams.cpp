/*
 * Windows versions of the spooler, profile-file and skin-library seams. The spooler calls read
 * level-2 printer records in two steps: one call asks how many bytes are needed, and a second
 * fills a buffer of that size. The skin loader keeps its module handle and its resolved entry
 * points together. Load must succeed before ResolveEntryPoints, and Free clears both so that a
 * later Load starts from nothing.
 */
#include "WinSystemSeams.h"

#include <vector>

std::vector<PrinterEntry> WinSpooler::LocalPrinters() {
  DWORD needed = 0, count = 0;
  // This first call only reports the bytes needed; the count used below comes from the second
  // call.
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<PrinterEntry> printers;
  // If no bytes are needed (no printers, or a failed size query), the result is an empty list.
  if (needed == 0) return printers;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return printers;
  // The PRINTER_INFO_2A array sits at the buffer's start, and its strings point into the rest of
  // the same buffer, so the buffer must outlive these reads.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    // A null string field becomes an empty string.
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    printers.push_back({text(info[i].pPrinterName), text(info[i].pDriverName), text(info[i].pPortName)});
  }
  return printers;
}

bool WinSpooler::SetPort(const std::string& printer, const std::string& port) {
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterA(const_cast<char*>(printer.c_str()), &handle, &access)) return false;
  DWORD needed = 0;
  // This is the same size query as in LocalPrinters, here for one printer's level-2 record.
  GetPrinterA(handle, 2, nullptr, 0, &needed);
  bool written = false;
  if (needed) {
    std::vector<BYTE> buffer(needed);
    if (GetPrinterA(handle, 2, buffer.data(), needed, &needed)) {
      auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
      std::string newPort = port;
      // The record only points at newPort's characters, so newPort must stay alive until
      // SetPrinterA returns.
      info->pPortName = newPort.data();
      // Command 0 writes the whole edited record; every field except the port goes back as it was
      // read.
      written = SetPrinterA(handle, 2, buffer.data(), 0) != 0;
    }
  }
  // After a successful open, the handle is closed on every path.
  ClosePrinter(handle);
  return written;
}

bool WinProfileFiles::DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A missing path returns INVALID_FILE_ATTRIBUTES, which has every bit set, including the
  // directory bit, so it must be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinProfileFiles::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<uint64_t> WinProfileFiles::CreationTime(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  FILETIME created{};
  const bool ok = GetFileTime(file, &created, nullptr, nullptr);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  // The two 32-bit halves of the FILETIME are joined into one 64-bit count, so creation times
  // compare as plain integers.
  return (uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

bool WinProfileFiles::CopyOver(const std::string& from, const std::string& to) {
  // Passing FALSE lets the copy replace an existing target.
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool WinSkinLoader::Load(const std::string& path) {
  module_ = LoadLibraryA(path.c_str());
  return module_ != nullptr;
}

bool WinSkinLoader::ResolveEntryPoints() {
  auto find = [this](auto& slot, const char* name) {
    // The cast targets each slot's own pointer type, so one lambda can fill slots of different
    // signatures.
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
        reinterpret_cast<void*>(GetProcAddress(module_, name)));
    return slot != nullptr;
  };
  SkinFunctions& f = functions_;
  // Bitwise & is used instead of && so that every name is looked up even after one fails; the
  // result is true only when all five are found.
  return find(f.GetWindowRect, "RES_GetWindowRect") & find(f.GetCtrlStateCount, "RES_GetCtrlStateCount") &
         find(f.GetWindowRgn, "RES_GetWindowRgn") & find(f.GetBmpRes, "RES_GetBmpRes") &
         find(f.FreeBmpRes, "RES_FreeBmpRes");
}

void WinSkinLoader::Free() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  // The resolved pointers are cleared because they would point into the freed module.
  functions_ = {};
}
