// Runs one copy, fax or e-mail job of the control center against the virtual
// scanner, for the end-to-end test: job KIND with the program INI file INI,
// the page BMP on the glass, and the next-page dialog answered by ANSWERS
// ("a" another page, "p" process the pages, "c" cancel; one letter a page;
// "d" cuts the page just scanned short, as a disk fault would, and asks for
// another page).
// Prints the job's result, its warnings and the scan files it left in the
// temporary folder.
//
//   center_job_tool.exe copy|fax|mail INI PAGE.bmp [ANSWERS]
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "CControlCenterApp.h"
#include "CenterResources.h"
#include "IniProfileStore.h"
#include "KeyJobRunner.h"
#include "SpoolerPrinters.h"
#include "TempFileCleanup.h"
#include "TempFolderFiles.h"
#include "ThreadDialog.h"
#include "VirtualScannerProcess.h"

namespace {

// The newest scan file of the folder cut to its first 20 bytes.
void DamageNewestScan(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  const HANDLE find = FindFirstFileA((folder + "zqv*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  std::string newest;
  FILETIME newestTime{};
  do {
    if (newest.empty() || CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0) {
      newest = found.cFileName;
      newestTime = found.ftLastWriteTime;
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
  const HANDLE file = CreateFileA((folder + newest).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER at{};
  at.QuadPart = 20;
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  std::printf("damaged %s\n", newest.c_str());
}

// Answers each next-page dialog of the job's thread with the next letter.
void AnswerNextPages(DWORD jobThread, std::string answers, std::string tempFolder, const std::atomic<bool>& done) {
  size_t next = 0;
  while (!done) {
    const HWND dialog = FindThreadDialog(jobThread, IDC_ANOTHER_PAGE);
    if (!dialog) {
      Sleep(50);
      continue;
    }
    const char letter = next < answers.size() ? answers[next] : 'c';
    if (letter == 'd') DamageNewestScan(tempFolder);
    const int id = letter == 'a' || letter == 'd' ? IDC_ANOTHER_PAGE : letter == 'p' ? IDC_PROCESS_PAGES : IDCANCEL;
    std::printf("next page %d\n", id);
    std::fflush(stdout);
    ++next;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
}

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

void ListScanFiles(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  const HANDLE find = FindFirstFileA((folder + "zqv*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::printf("left %s%s\n", folder.c_str(), found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// The spooler's printers as the printer page lists them, and the choice for
// the stored copy printer.
void ListPrinters(const std::string& stored) {
  SpoolerPrinters spooler;
  const std::vector<InstalledPrinter> printers = LocalPrinters();
  for (const InstalledPrinter& p : printers) {
    std::printf("printer %s port %s\n", p.name.c_str(), spooler.PortName(p.name).value_or("(cannot open)").c_str());
  }
  const int chosen = ChoosePrinter(printers, stored, DefaultPrinterName());
  std::printf("chosen printer %s\n", chosen < 0 ? "(none)" : printers[chosen].name.c_str());
}

std::string FullPath(const char* path) {
  char full[MAX_PATH] = "";
  GetFullPathNameA(path, MAX_PATH, full, nullptr);
  return full;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: center_job_tool copy|fax|mail INI PAGE.bmp [ANSWERS]\n");
    return 2;
  }
  const std::string kind = argv[1], ini = FullPath(argv[2]), answers = argc > 4 ? argv[4] : "";
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, MAX_PATH);

  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options options;
  options.page = FullPath(argv[3]);
  if (!scanner.Start(options)) {
    std::printf("virtual scanner did not start\n");
    return 1;
  }
  CControlCenterApp app;
  const bool mapi = app.LoadMapi();
  const HWND main = CreateWindowExA(0, "STATIC", "Jobs", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  TempFolderFiles files;
  const std::string tempFolder = files.TempFolder();
  IniProfileStore profile(ini);
  KeyJobSetup setup;
  setup.resources = GetModuleHandleA(nullptr);
  setup.mainWindow = main;
  setup.profilePath = ini;
  setup.scanUiPath = Folder(program) + "scanui.ini";
  setup.mainTitle = "Control Center";
  setup.mapi = mapi ? &app.Mapi() : nullptr;
  setup.deleteTempFiles = [&] {
    DeleteTempFiles(profile, tempFolder, [&files](const std::string& path) { return files.Delete(path); });
  };
  setup.warningSink = [](const std::string& text) { std::printf("warning %s\n", text.c_str()); };
  KeyJobRunner jobs(setup);
  ListPrinters(profile.GetString("ControlCenter", "PrinterDriver", ""));

  std::atomic<bool> done{false};
  std::thread answering(AnswerNextPages, GetCurrentThreadId(), answers, tempFolder, std::cref(done));
  if (kind == "mail") {
    jobs.RunMailJob();
    std::printf("mail job ended\n");
  } else {
    const bool ran = jobs.RunPrintJob(kind == "fax" ? PrintKind::Fax : PrintKind::Copy, 0, 150);
    std::printf("print job %s\n", ran ? "ran" : "not prepared");
  }
  done = true;
  answering.join();
  ListScanFiles(tempFolder);
  DestroyWindow(main);
  scanner.Stop();
  return 0;
}
