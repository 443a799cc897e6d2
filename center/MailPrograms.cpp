#include "MailPrograms.h"

#include <vector>

namespace {

using SendDocumentsFn = ULONG(WINAPI*)(ULONG_PTR uiParam, LPSTR delimiter, LPSTR paths, LPSTR names, ULONG reserved);

constexpr DWORD kMaxAppPath = 260;
constexpr ULONG kMapiFailure = 2;

}  // namespace

bool MailPrograms::MapiAvailable() { return mapi_ && mapi_->sendDocuments; }

unsigned long MailPrograms::SendDocuments(const std::string& delimiter, const std::string& paths) {
  if (!MapiAvailable()) return kMapiFailure;
  const auto send = reinterpret_cast<SendDocumentsFn>(mapi_->sendDocuments);
  std::string delimiterCopy = delimiter, pathsCopy = paths, names;
  return send(reinterpret_cast<ULONG_PTR>(owner_), &delimiterCopy[0], &pathsCopy[0], &names[0], 0);
}

std::optional<std::string> MailPrograms::AppPath(const std::string& program) {
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + program;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
  char value[kMaxAppPath + 1] = "";
  DWORD size = kMaxAppPath, type = 0;
  const LONG result = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  return std::string(value, strnlen(value, size));
}

bool MailPrograms::StartProgram(const std::string& program, const std::string& commandLine) {
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
