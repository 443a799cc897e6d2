/*
 * Implements the mail system over three things: the Simple MAPI entries held in mapi_, the App
 * Paths entries under the local machine, and CreateProcessA.
 */
#include "MailPrograms.h"

#include <vector>

#include "Win32Registry.h"

namespace {

using SendDocumentsFn = ULONG(WINAPI*)(ULONG_PTR uiParam, LPSTR delimiter, LPSTR paths, LPSTR names, ULONG reserved);

constexpr size_t kMaxAppPath = 260;
// Returned in place of a MAPI result when no send entry is bound, so the caller still gets a
// nonzero code.
constexpr ULONG kMapiFailure = 2;

}  // namespace

bool MailPrograms::MapiAvailable() { return mapi_ && mapi_->sendDocuments; }

unsigned long MailPrograms::SendDocuments(const std::string& delimiter, const std::string& paths) {
  if (!MapiAvailable()) return kMapiFailure;
  const auto send = reinterpret_cast<SendDocumentsFn>(mapi_->sendDocuments);
  // The entry takes non-const char pointers, so writable copies are passed. names is empty, and
  // &names[0] then points at its terminating null, which gives the entry an empty string.
  std::string delimiterCopy = delimiter, pathsCopy = paths, names;
  return send(reinterpret_cast<ULONG_PTR>(owner_), &delimiterCopy[0], &pathsCopy[0], &names[0], 0);
}

std::optional<std::string> MailPrograms::AppPath(const std::string& program) {
  // Reads the default value of the program's subkey, at most 260 bytes; nullopt when the key or a
  // string value is missing.
  return Win32Registry().ReadText(RegistryRoot::LocalMachine, kAppPathsKey + program, "", kMaxAppPath);
}

bool MailPrograms::StartProgram(const std::string& program, const std::string& commandLine) {
  // CreateProcessA may modify its command line, so it gets a writable copy ending in a null.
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
  // Both handles are closed at once; the started program is never waited on.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
