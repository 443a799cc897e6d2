// VirtualScanner.exe [--page FILE.bmp] [--hook "COMMAND"]...
//   serves the virtual scanner until "VirtualScanner.exe --quit" or until its
//   console is closed.
// VirtualScanner.exe --quit | --control "COMMAND"
//   talks to the running server: ends it, or runs one test hook.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BridgeFace.h"
#include "BridgeFaceCommands.h"
#include "BridgePipes.h"
#include "ControlCommands.h"
#include "DeviceRequestHandler.h"
#include "PipeIo.h"
#include "PipeServer.h"
#include "ScannerModel.h"

namespace {

PipeServer* g_server = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD) {
  if (g_server) g_server->Stop();
  return TRUE;
}

int Usage() {
  std::fprintf(stderr,
               "usage: VirtualScanner [--page FILE.bmp] [--hook COMMAND]...\n"
               "       VirtualScanner --quit\n"
               "       VirtualScanner --control COMMAND\n");
  return 2;
}

int TalkToServer(const std::string& command) {
  const std::string answer = SendControlLine(command);
  if (answer.empty()) {
    std::fprintf(stderr, "no virtual scanner is running\n");
    return 1;
  }
  std::printf("%s\n", answer.c_str());
  return answer.compare(0, 2, "ok") == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> hooks;  // the argument, its control command
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quit") return TalkToServer("quit");
    if (arg == "--control" && i + 1 < argc) return TalkToServer(argv[++i]);
    if (arg == "--page" && i + 1 < argc) {
      const std::string page = argv[++i];
      // "page" with no path empties the glass; an empty --page is a path lost on its way.
      if (page.empty()) {
        std::fprintf(stderr, "VirtualScanner: --page \"\": no file named\n");
        return 2;
      }
      hooks.emplace_back("--page", "page " + page);
    } else if (arg == "--hook" && i + 1 < argc) {
      hooks.emplace_back("--hook", argv[++i]);
    } else {
      return Usage();
    }
  }

  ScannerModel model;
  DeviceRequestHandler handler(model);
  ControlCommands commands(model, handler);
  BridgeFace bridge(model);
  AddBridgeFaceCommands(commands, bridge);
  for (const auto& [argument, hook] : hooks) {
    const std::string answer = commands.Run(hook);
    if (answer.compare(0, 2, "ok") != 0) {
      std::fprintf(stderr, "VirtualScanner: %s: %s\n", argument.c_str(), answer.c_str());
      return 1;
    }
  }

  PipeServer server(handler, commands);
  std::string error;
  BridgePipes bridgePipes(bridge, server.ScannerLock());
  if (!bridgePipes.Listen(error) || !server.Listen(error)) {  // the bridge first: ready means all pipes
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  bridgePipes.Start();
  g_server = &server;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::printf("virtual scanner ready\n");
  std::fflush(stdout);
  server.Run();
  g_server = nullptr;
  ExitProcess(0);  // the connection threads end with the process
}
