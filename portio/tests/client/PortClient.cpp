// PortClient.exe DLL: a process that loads a port library on its main thread
// (whose message loop serves the library's monitor timer) and takes commands,
// one per line on standard input, answering one line each on standard output:
//   load | unload | shared | switch | call NAME [ARGS...] | pump MS
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "DeviceContract.h"

namespace {

constexpr UINT kCommand = WM_APP + 1;

HMODULE g_library = nullptr;
std::string g_file;

// The 13 words of the library's shared section .MYSEG_F.
std::string Shared() {
  if (!g_library) return "error not loaded";
  auto* base = reinterpret_cast<const uint8_t*>(g_library);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
    if (std::string(reinterpret_cast<const char*>(s[i].Name), 8).compare(0, 8, ".MYSEG_F") != 0) continue;
    auto* words = reinterpret_cast<const int32_t*>(base + s[i].VirtualAddress);
    std::ostringstream out;
    for (int w = 0; w < 13; ++w) out << (w ? " " : "") << words[w];
    return out.str();
  }
  return "error no section";
}

std::string Call(std::istringstream& args) {
  std::string name;
  args >> name;
  // Pointer-sized arguments, so that addresses pass whole in either build.
  using Export = uint32_t (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t);
  auto f = reinterpret_cast<Export>(
      reinterpret_cast<void (*)()>(g_library ? GetProcAddress(g_library, name.c_str()) : nullptr));
  if (!f) return "error no export " + name;
  uintptr_t a[8] = {};
  for (uintptr_t& v : a) {
    std::string text;
    if (!(args >> text)) break;
    v = static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 0));
  }
  // The caller cleans the stack (both conventions): surplus arguments do no harm.
  return std::to_string(f(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
}

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    const DWORD now = GetTickCount();
    if (static_cast<int32_t>(end - now) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

std::string Run(const std::string& line) {
  std::istringstream args(line);
  std::string command;
  args >> command;
  if (command == "load") {
    g_library = LoadLibraryA(g_file.c_str());
    return g_library ? "ok" : "error cannot load";
  }
  if (command == "unload") {
    if (g_library) FreeLibrary(g_library);
    g_library = nullptr;
    return "ok";
  }
  if (command == "shared") return Shared();
  if (command == "switch") {
    std::ostringstream s;
    s << "call VxD_SetSwitchCode " << reinterpret_cast<uintptr_t>(DeviceContract::kSelectSeq9820) << " "
      << reinterpret_cast<uintptr_t>(DeviceContract::kSecondWakeUp) << " 10 10";
    return Run(s.str());
  }
  if (command == "call") return Call(args);
  if (command == "pump") {
    DWORD ms = 0;
    args >> ms;
    Pump(ms);
    return "ok";
  }
  return "error unknown command";
}

// Lines from standard input become thread messages, so that the main thread
// keeps dispatching timer messages between commands.
DWORD WINAPI ReadCommands(void* mainThread) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), kCommand, 0,
                       reinterpret_cast<LPARAM>(new std::string(line)));
  }
  PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), WM_QUIT, 0, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: PortClient DLL\n");
    return 2;
  }
  g_file = argv[1];
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's message queue exists before the reader posts
  CreateThread(nullptr, 0, ReadCommands, reinterpret_cast<void*>(static_cast<uintptr_t>(GetCurrentThreadId())), 0,
               nullptr);
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != kCommand) {
      DispatchMessageA(&msg);
      continue;
    }
    auto* line = reinterpret_cast<std::string*>(msg.lParam);
    std::printf("%s\n", Run(*line).c_str());
    std::fflush(stdout);
    delete line;
  }
  return 0;
}
