// Writes pictures of the key poller's debug window while ZqPoll.dll polls the
// virtual scanner: PollDebugScreens.exe <folder>. The graph shows the line
// that the optical key detector scans at the carriage's key position, first
// with no key pressed, then with a finger on key 2. The INI files that the
// poller and the driver write are put back as they were.
#include "PollDebugIds.h"
#include "VirtualScannerProcess.h"
#include "WindowPicture.h"
#include "ZqPoll.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MessagePump.h"

namespace {

// Calibration and the virtual motor run in wall-clock time.
constexpr DWORD kStartDeadlineMs = 180000;
constexpr DWORD kKeyDeadlineMs = 60000;

std::string ProgramFolder() {
  char path[MAX_PATH];
  const std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  return program.substr(0, program.find_last_of("\\/") + 1);
}

// Files of the program's folder, written back (or removed) at the end.
class KeptFiles {
 public:
  explicit KeptFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::ifstream in(ProgramFolder() + name, std::ios::binary);
      files_.push_back({ProgramFolder() + name, in.good(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }
  ~KeptFiles() {
    for (const File& file : files_) {
      if (file.existed) std::ofstream(file.path, std::ios::binary | std::ios::trunc) << file.text;
      else DeleteFileA(file.path.c_str());
    }
  }

 private:
  struct File {
    std::string path;
    bool existed;
    std::string text;
  };
  std::vector<File> files_;
};

// Dispatches the thread's messages, the poll timer's included, until done.
bool PumpUntil(const std::function<bool()>& done, DWORD deadlineMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= deadlineMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpPending();
  }
  return true;
}

std::string Text(HWND dialog, int id) {
  char text[16] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

bool Shoot(HWND dialog, const std::function<bool()>& ready, DWORD deadlineMs, const std::string& path) {
  if (!PumpUntil(ready, deadlineMs)) {
    std::fprintf(stderr, "the debug window did not show %s\n", path.c_str());
    return false;
  }
  return SaveWindowPicture(dialog, path);
}

int ShootPolling(const std::string& folder) {
  const HWND dialog = FindWindowA(nullptr, "Zqpoll Deubg");
  if (!dialog) {
    std::fprintf(stderr, "no debug window\n");
    return 1;
  }
  EnablePoll(TRUE);
  bool ok = Shoot(dialog, [&] { return Text(dialog, IDC_KEY_POSTED) == "6"; }, kStartDeadlineMs,
                  folder + "\\poll-debug-no-key.bmp");
  ok = ok && VirtualScannerProcess::Control("press-key 2") == "ok" &&
       Shoot(dialog, [&] { return Text(dialog, IDC_KEY_POSTED) == "2"; }, kKeyDeadlineMs,
             folder + "\\poll-debug-key-2.bmp");
  VirtualScannerProcess::Control("release-key 2");
  EnablePoll(FALSE);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: PollDebugScreens <folder>\n");
    return 2;
  }
  const KeptFiles kept({"ZqPoll.ini", "zqdrv.ini", "ZQScan6000.ini"});
  const std::string ini = ProgramFolder() + "ZqPoll.ini";
  WritePrivateProfileStringA("Polling", "Debug", "1", ini.c_str());
  WritePrivateProfileStringA("Polling", "Interval", "100", ini.c_str());
  VirtualScannerProcess scanner;
  if (!scanner.Start()) {
    std::fprintf(stderr, "the virtual scanner did not start\n");
    return 1;
  }
  PollInit(0, 0, 0);
  const int result = ShootPolling(argv[1]);
  PollEnd();
  scanner.Stop();
  return result;
}
