// TwainAcquire: a TWAIN application for tests. It opens the source manager,
// lists its sources, opens one by name, sets capabilities and the layout,
// enables it with or without its user interface, runs the message loop and
// takes every image by the chosen transfer into PREFIX-1.bmp, PREFIX-2.bmp...
//
//   TwainAcquire --list
//   TwainAcquire --source NAME [--transfer native|memory|file] [--pixel bw|gray|rgb]
//                [--dpi N] [--frame LEFT,TOP,RIGHT,BOTTOM] [--count N] [--no-indicators]
//                [--ui [--press ID [--rounds N | --ends END,...]]] [--nested] [--lost-close]
//                [--page PAGE.bmp] [--fault FAULT [--reopen]] [--out PREFIX]
//
// --page puts PAGE.bmp on the virtual scanner's glass (starting the scanner)
// first; --press posts a command of that id to the source's dialog once it
// shows (2030 is its Scan button, 1 its close), and with --rounds again after
// each acquisition, N in all. --ends names how each round's acquisition
// ends, one round each: all (every pending image taken), endxfer (the first
// image taken, the rest ended with MSG_ENDXFER untransferred), reset (no
// image, MSG_RESET) or reenable (every image, then MSG_DISABLEDS and a new
// MSG_ENABLEDS with the dialog). --nested has the application's window procedure,
// run by the messages that the source dispatches during each transfer, send
// the source MSG_ENDXFER, MSG_RESET and MSG_DISABLEDS: each must be refused
// as out of sequence. --lost-close (with --ui) presses Scan and, in the
// middle of the first image's transfer, has the window procedure send
// MSG_CLOSEDS to the source manager as applications do (destination null,
// the source's identity as data); a manager may forget the source whatever
// it answers. The answer and the transfer's return code are printed. The
// application stays and does not open the source: another process acquires
// one image without the dialog at once (PREFIX-other-1.bmp); then the
// application ends its acquisition as it would (MSG_ENDXFER, MSG_DISABLEDS,
// MSG_CLOSEDS through the manager, each answer printed), and at last opens
// the source again, acquires with its dialog (PREFIX-1.bmp...) and closes
// it. --fault makes the first
// round's acquisition meet a fault of the scanner (TransferFault.h: setup,
// first, middle, last, port-held); the rounds after it must scan as usual. A
// message box is answered, its text printed, and the run fails unless the
// fault brought it. --reopen then has the application close the source and
// open it again with its dialog, post Enter and Escape (IDOK, IDCANCEL) to
// each window that the dialog shows with it, as a user clears what popped up,
// press the button again and take every image (PREFIX-reopened-1.bmp...); a
// close request the keys bring is let be. Exit code 0 when every image came,
// 3 when the source asked to be closed instead, else 1 (2: bad arguments).
#include "ArgumentChecks.h"
#include "MessageBoxGuard.h"
#include "PackedDib.h"
#include "ScanControlStates.h"
#include "SourceResources.h"
#include "ThreadDialog.h"
#include "TransferFault.h"
#include "TwainClient.h"
#include "VirtualScannerProcess.h"
#include "Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kEventTimeoutMs = 120000;
// With a fault, a Scan that brings no acquisition is found out sooner.
constexpr DWORD kFaultEventTimeoutMs = 45000;
constexpr DWORD kDialogTimeoutMs = 30000;
// The exit code when the source asked to be closed before any transfer.
constexpr int kClosedBySource = 3;

struct Options {
  bool list = false;
  std::string source;
  std::string transfer = "native";
  std::string pixel;  // none: the source's own
  int dpi = 0;
  double frame[4] = {};
  bool hasFrame = false;
  int count = -1;
  bool indicators = true;
  bool ui = false;
  int press = 0;
  int rounds = 1;
  std::vector<std::string> ends;  // one a round; none: every image each round
  bool nested = false;
  bool lostClose = false;
  std::string page;
  bool pageGiven = false;
  std::string fault;
  std::optional<TransferFault::Kind> faultKind;
  bool reopen = false;
  std::string out = "twain";
};

int Usage() {
  std::fprintf(stderr,
               "usage: TwainAcquire --list\n"
               "       TwainAcquire --source NAME [--transfer native|memory|file] [--pixel bw|gray|rgb]\n"
               "                    [--dpi N] [--frame L,T,R,B] [--count N] [--no-indicators]\n"
               "                    [--ui [--press ID [--rounds N | --ends END,...]]] [--nested] [--lost-close]\n"
               "                    [--page PAGE.bmp] [--fault FAULT [--reopen]] [--out PREFIX]\n");
  return 2;
}

int PixelType(const std::string& name) {
  if (name == "bw") return TWPT_BW;
  if (name == "gray") return TWPT_GRAY;
  if (name == "rgb") return TWPT_RGB;
  return -1;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--list") o.list = true;
    else if (arg == "--ui") o.ui = true;
    else if (arg == "--no-indicators") o.indicators = false;
    else if (arg == "--nested") o.nested = true;
    else if (arg == "--lost-close") o.lostClose = true;
    else if (arg == "--reopen") o.reopen = true;
    else if (!hasValue) return false;
    else if (arg == "--source") o.source = argv[++i];
    else if (arg == "--transfer") o.transfer = argv[++i];
    else if (arg == "--pixel") o.pixel = argv[++i];
    else if (arg == "--dpi") o.dpi = std::atoi(argv[++i]);
    else if (arg == "--count") o.count = std::atoi(argv[++i]);
    else if (arg == "--press") o.press = std::atoi(argv[++i]);
    else if (arg == "--rounds") o.rounds = std::atoi(argv[++i]);
    else if (arg == "--ends") {
      std::istringstream list(argv[++i]);
      o.ends.clear();
      for (std::string end; std::getline(list, end, ',');) o.ends.push_back(end);
      o.rounds = int(o.ends.size());
    }
    else if (arg == "--page") {
      o.page = argv[++i];
      o.pageGiven = true;
    }
    else if (arg == "--out") o.out = argv[++i];
    else if (arg == "--fault") o.fault = argv[++i];
    else if (arg == "--frame")
      o.hasFrame = std::sscanf(argv[++i], "%lf,%lf,%lf,%lf", &o.frame[0], &o.frame[1], &o.frame[2], &o.frame[3]) == 4;
    else return false;
  }
  const bool knownTransfer = o.transfer == "native" || o.transfer == "memory" || o.transfer == "file";
  for (const std::string& end : o.ends)
    if (end != "all" && end != "endxfer" && end != "reset" && end != "reenable") return false;
  if (!o.fault.empty()) {
    TransferFault::Kind kind;
    if (!o.ui || !o.press || !TransferFault::Parse(o.fault, o.transfer, kind)) return false;
    o.faultKind = kind;
  }
  return knownTransfer && o.rounds >= 1 && (o.ends.empty() || size_t(o.rounds) == o.ends.size()) &&
         (o.list || !o.source.empty()) && (!o.hasFrame || o.frame[2] > o.frame[0]) &&
         (o.pixel.empty() || PixelType(o.pixel) >= 0) && (!o.lostClose || (o.ui && o.press)) &&
         (!o.reopen || o.faultKind);
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "TwainAcquire: %s\n", what.c_str());
  return 1;
}

TW_UINT32 Fix32Item(int whole) { return TW_UINT32(TW_UINT16(whole)); }

bool Configure(TwainClient& client, const Options& o) {
  const TW_UINT16 mech = o.transfer == "memory" ? TWSX_MEMORY : o.transfer == "file" ? TWSX_FILE : TWSX_NATIVE;
  return client.SetOneValue(ICAP_XFERMECH, TWTY_UINT16, mech) &&
         client.SetOneValue(CAP_XFERCOUNT, TWTY_INT16, TW_UINT16(o.count)) &&
         client.SetOneValue(CAP_INDICATORS, TWTY_BOOL, o.indicators) &&
         (o.pixel.empty() || client.SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TW_UINT32(PixelType(o.pixel)))) &&
         (o.dpi <= 0 || (client.SetOneValue(ICAP_XRESOLUTION, TWTY_FIX32, Fix32Item(o.dpi)) &&
                         client.SetOneValue(ICAP_YRESOLUTION, TWTY_FIX32, Fix32Item(o.dpi)))) &&
         (!o.hasFrame || client.SetLayout(o.frame[0], o.frame[1], o.frame[2], o.frame[3]));
}

// Waits, the loop running, for the source's dialog (the window with its Scan
// button); null when it does not show.
HWND WaitForDialog(TwainClient& client) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kDialogTimeoutMs) {
    if (HWND dialog = FindThreadDialog(GetCurrentThreadId(), scan_ids::kScan)) return dialog;
    if (client.WaitForSourceEvent(100) != MSG_NULL) return nullptr;
  }
  return nullptr;
}

// Posts the source's dialog the command id once it shows.
bool PressInDialog(TwainClient& client, int id) {
  const HWND dialog = WaitForDialog(client);
  if (!dialog) return false;
  char title[128] = {};
  GetWindowTextA(dialog, title, sizeof title);
  std::printf("dialog \"%s\" shown; pressing %d\n", title, id);
  return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id))) != 0;
}

// The application's window. A message posted to it before a transfer is
// dispatched by the source's loops while the transfer runs; its procedure
// then calls the source as an application's window procedure may.
constexpr UINT kNestedCalls = WM_APP + 1;
constexpr UINT kManagerClose = WM_APP + 2;
class AppWindow : public Window {
 public:
  explicit AppWindow(TwainClient& client) : client_(client) {}
  // Whether the nested calls ran since the last post, and were all refused.
  bool ran = false, refused = true;
  // Whether the close through the manager ran since the last post, and its answer.
  bool closeRan = false;
  TW_UINT16 closeRc = 0, closeCondition = 0;

 protected:
  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message == kManagerClose) return CloseThroughManager();
    if (message != kNestedCalls) return false;
    const struct {
      TW_UINT16 dat, msg;
      const char* name;
    } calls[] = {{DAT_PENDINGXFERS, MSG_ENDXFER, "MSG_ENDXFER"},
                 {DAT_PENDINGXFERS, MSG_RESET, "MSG_RESET"},
                 {DAT_USERINTERFACE, MSG_DISABLEDS, "MSG_DISABLEDS"}};
    for (const auto& call : calls) {
      TW_PENDINGXFERS pending{};
      TW_USERINTERFACE ui{};
      TW_MEMREF data = call.dat == DAT_PENDINGXFERS ? TW_MEMREF(&pending) : TW_MEMREF(&ui);
      TW_UINT16 condition = 0;
      const TW_UINT16 rc = client_.Control(call.dat, call.msg, data, condition);
      std::printf("nested %s during the transfer: return code %u, condition code %u\n", call.name, rc, condition);
      refused = refused && rc == TWRC_FAILURE && condition == TWCC_SEQERROR;
    }
    ran = true;
    return true;
  }

 private:
  bool CloseThroughManager() {
    TW_IDENTITY identity = client_.Source();
    closeRc = client_.ManagerIdentity(MSG_CLOSEDS, identity, closeCondition);
    closeRan = true;
    return true;
  }

  TwainClient& client_;
};

std::string FullPath(const std::string& path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return length && length < MAX_PATH ? std::string(full) : path;
}

bool TransferOne(TwainClient& client, AppWindow& window, const Options& o, const std::string& path) {
  TW_IMAGEINFO info{};
  if (!client.ImageInfo(info)) return false;
  window.ran = false;
  if (o.nested) PostMessageA(window.Handle(), kNestedCalls, 0, 0);
  bool done = false;
  if (o.transfer == "file") {
    done = client.TransferFile(FullPath(path));
  } else {
    PackedDib image;
    done = (o.transfer == "memory" ? client.TransferMemory(image) : client.TransferNative(image)) &&
           image.WriteBmp(path);
  }
  if (done)
    std::printf("image %s: %dx%d, %d bits, %d dpi, %s transfer\n", path.c_str(), info.ImageWidth, info.ImageLength,
                info.BitsPerPixel, info.XResolution.Whole, o.transfer.c_str());
  if (o.nested && !(window.ran && window.refused)) {
    std::printf("the nested calls %s\n", window.ran ? "were not all refused" : "did not run during the transfer");
    return false;
  }
  return done;
}

// Every pending image of one acquisition, numbered on from `images`, or
// with onlyFirst the first, the others ended untransferred; the number taken
// in all, -1 on failure.
int TransferAll(TwainClient& client, AppWindow& window, const Options& o, int images, bool onlyFirst) {
  for (int pending = 1, taken = 0; pending > 0; ++taken) {
    if (!onlyFirst || taken == 0) {
      if (!TransferOne(client, window, o, o.out + "-" + std::to_string(images + 1) + ".bmp")) return -1;
      ++images;
    }
    pending = client.EndTransfer();
    if (pending < 0) return -1;
    if (onlyFirst && taken == 0) std::printf("ended with %d image(s) still pending\n", pending);
  }
  return images;
}

// Ends the acquisition with MSG_RESET before any image; false unless the
// source then has none pending.
bool ResetTransfers(TwainClient& client) {
  TW_PENDINGXFERS pending{};
  TW_UINT16 condition = 0;
  const TW_UINT16 rc = client.Control(DAT_PENDINGXFERS, MSG_RESET, &pending, condition);
  std::printf("reset: return code %u, condition code %u, %d pending\n", rc, condition, pending.Count);
  return rc == TWRC_SUCCESS && pending.Count == 0;
}

// Ends one round's acquisition as `end` names; the images taken in all, -1
// on failure.
int EndRound(TwainClient& client, AppWindow& window, const Options& o, const std::string& end, int images) {
  if (end == "reset") return ResetTransfers(client) ? images : -1;
  images = TransferAll(client, window, o, images, end == "endxfer");
  if (images < 0 || end != "reenable") return images;
  const bool again = client.Disable() && client.Enable(true);
  std::printf("disabled and enabled again: %s\n", again ? "yes" : "no");
  return again ? images : -1;
}

int Acquire(TwainClient& client, AppWindow& window, const Options& o, TransferFault* fault) {
  if (!client.OpenSource(o.source)) return Fail(client.LastError());
  std::printf("opened \"%s\" of %s, version %u.%u (%s)\n", client.Source().ProductName, client.Source().Manufacturer,
              client.Source().Version.MajorNum, client.Source().Version.MinorNum, client.Source().Version.Info);
  if (!Configure(client, o) || !client.Enable(o.ui)) return Fail(client.LastError());
  std::printf("enabled %s the dialog\n", o.ui ? "with" : "without");
  // Each round the dialog's button is pressed again, in the same dialog.
  int images = 0;
  for (int round = 0; round < (o.ui && o.press ? o.rounds : 1); ++round) {
    if (round == 0 && fault && !fault->BeforeScan()) return Fail("the fault could not be set up");
    if (o.ui && o.press && !PressInDialog(client, o.press))
      return Fail("the source's dialog did not show");
    const TW_UINT16 event = client.WaitForSourceEvent(fault ? kFaultEventTimeoutMs : kEventTimeoutMs);
    if (event == MSG_CLOSEDSREQ) {
      if (!client.Disable()) return Fail(client.LastError());
      client.CloseSource();
      std::printf("closed at the source's request\n");
      return kClosedBySource;
    }
    if (event != MSG_XFERREADY) return Fail(client.LastError());
    std::printf("transfer ready\n");
    if (round == 0 && fault) {
      if (!fault->EndFaultyRound(client)) return Fail("the acquisition through the fault: " + client.LastError());
      continue;
    }
    images = EndRound(client, window, o, o.ends.empty() ? "all" : o.ends[size_t(round)], images);
    if (images < 0) return Fail(client.LastError());
  }
  std::printf("%d image(s) acquired\n", images);
  if (!client.Disable()) return Fail(client.LastError());
  client.CloseSource();
  std::printf("source closed\n");
  return 0;
}

// One image by the chosen transfer, whatever its end; true when it came whole.
bool TakeImage(TwainClient& client, const Options& o, const std::string& path) {
  if (o.transfer == "file") return client.TransferFile(FullPath(path));
  PackedDib image;
  return (o.transfer == "memory" ? client.TransferMemory(image) : client.TransferNative(image)) &&
         image.WriteBmp(path);
}

// Another process, this program without the dialog, acquires one image from
// the scanner already running: nothing of this process's sessions may keep
// it from the source, the scan user interface or the scanner.
int AnotherProcessAcquires(const Options& o) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // An inch square at 150 dpi: enough to show it scanned.
  std::string command = std::string("\"") + self + "\" --source \"" + o.source +
                        "\" --transfer native --dpi 150 --frame 0,0,1,1 --out \"" + o.out + "-other\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return Fail("another process did not start");
  // This process's windows stay served meanwhile, as an application's would.
  const DWORD start = GetTickCount();
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 1000, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         GetTickCount() - start < kEventTimeoutMs) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  DWORD code = 1;
  if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("another process acquired: exit code %lu\n", static_cast<unsigned long>(code));
  return code == 0 ? 0 : Fail("another process could not acquire");
}

// What the application's own ending of an acquisition gets once its close
// ran: each call returns, whatever it answers.
void EndAfterClose(TwainClient& client) {
  TW_PENDINGXFERS pending{};
  TW_USERINTERFACE ui{};
  TW_IDENTITY identity = client.Source();
  TW_UINT16 condition = 0;
  TW_UINT16 rc = client.Control(DAT_PENDINGXFERS, MSG_ENDXFER, &pending, condition);
  std::printf("later MSG_ENDXFER: return code %u, condition code %u\n", rc, condition);
  rc = client.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui, condition);
  std::printf("later MSG_DISABLEDS: return code %u, condition code %u\n", rc, condition);
  rc = client.ManagerIdentity(MSG_CLOSEDS, identity, condition);
  std::printf("later MSG_CLOSEDS: return code %u, condition code %u\n", rc, condition);
}

// The close that the manager carries out whatever the source answers, sent
// from the window procedure in the middle of the first transfer. This
// process stays without opening the source while another acquires, then
// ends its acquisition and at last opens the source again.
int AcquireAfterLostClose(TwainClient& client, AppWindow& window, const Options& o) {
  if (!client.OpenSource(o.source)) return Fail(client.LastError());
  if (!Configure(client, o) || !client.Enable(true)) return Fail(client.LastError());
  if (!PressInDialog(client, o.press)) return Fail("the source's dialog did not show");
  if (client.WaitForSourceEvent(kEventTimeoutMs) != MSG_XFERREADY) return Fail(client.LastError());
  window.closeRan = false;
  PostMessageA(window.Handle(), kManagerClose, 0, 0);
  const bool whole = TakeImage(client, o, o.out + "-lost.bmp");
  if (!window.closeRan) return Fail("the close did not run during the transfer");
  const TW_UINT16 outcome = whole ? TW_UINT16(TWRC_XFERDONE) : client.LastReturn();
  std::printf("close through the manager during the %s transfer: return code %u, condition code %u; "
              "the transfer returned %u\n",
              o.transfer.c_str(), window.closeRc, window.closeCondition, outcome);
  if (window.closeRc == TWRC_SUCCESS) client.ForgetSource();
  const int other = AnotherProcessAcquires(o);
  EndAfterClose(client);
  if (other != 0) return other;
  client.CloseSource();
  std::printf("opening the source again\n");
  return Acquire(client, window, o, nullptr);
}

BOOL CALLBACK CollectShown(HWND window, LPARAM list) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// Enter and Escape on each shown window of this thread but the application's
// own, as a user clearing the windows that popped up presses them.
void PressEnterAndEscape(HWND own) {
  std::vector<HWND> shown;
  EnumThreadWindows(GetCurrentThreadId(), CollectShown, LPARAM(&shown));
  for (HWND window : shown) {
    if (window == own) continue;
    char title[128] = {};
    GetWindowTextA(window, title, sizeof title);
    RECT place{};
    GetWindowRect(window, &place);
    std::printf("window \"%s\", %ldx%ld: Enter and Escape\n", title, place.right - place.left,
                place.bottom - place.top);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

// After the acquisitions through the fault: the source closed, opened again
// with its dialog, its windows given Enter and Escape, and Scan pressed.
int ReopenAfterFault(TwainClient& client, AppWindow& window, Options o) {
  std::printf("opening the source again\n");
  if (!client.OpenSource(o.source)) return Fail(client.LastError());
  if (!Configure(client, o) || !client.Enable(true)) return Fail(client.LastError());
  if (!WaitForDialog(client)) return Fail("the source's dialog did not show");
  PressEnterAndEscape(window.Handle());
  if (!PressInDialog(client, o.press)) return Fail("the source's dialog went");
  TW_UINT16 event = client.WaitForSourceEvent(kEventTimeoutMs);
  if (event == MSG_CLOSEDSREQ) {
    std::printf("close request let be\n");
    event = client.WaitForSourceEvent(kEventTimeoutMs);
  }
  if (event != MSG_XFERREADY) return Fail(client.LastError());
  std::printf("transfer ready\n");
  o.out += "-reopened";
  const int images = TransferAll(client, window, o, 0, false);
  if (images < 0) return Fail(client.LastError());
  std::printf("%d image(s) acquired after opening again\n", images);
  if (!client.Disable()) return Fail(client.LastError());
  client.CloseSource();
  return 0;
}

int List(TwainClient& client) {
  for (const TW_IDENTITY& source : client.Sources())
    std::printf("source \"%s\" of %s (%s), version %u.%u\n", source.ProductName, source.Manufacturer,
                source.ProductFamily, source.Version.MajorNum, source.Version.MinorNum);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every step reaches a log at once, also when the run is cut short.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc == 2 && std::strcmp(argv[1], "--port-holder") == 0) return TransferFault::HoldScanPort();
  Options options;
  if (!Parse(argc, argv, options)) return Usage();
  if ((options.pageGiven && !CheckPageArgument("TwainAcquire", "--page", options.page)) ||
      !CheckOutputArgument("TwainAcquire", "--out", options.out))
    return 2;
  VirtualScannerProcess scanner;
  if (!options.page.empty()) {
    VirtualScannerProcess::Options scannerOptions;
    scannerOptions.page = options.page;
    if (!scanner.Start(scannerOptions)) return Fail("the virtual scanner did not start");
  }
  Window::RegisterWindowClass("TwainAcquire", 0, nullptr);
  TwainClient client("TwainAcquire");
  AppWindow parent(client);
  if (!parent.Create("TwainAcquire", "TwainAcquire", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 200, 100}, nullptr, 0))
    return Fail("no window");
  // The source's own windows: the scan dialog and the progress window.
  MessageBoxGuard guard({scan_ids::kScan, IDC_PROGRESS_BAR});
  std::unique_ptr<TransferFault> fault;
  if (options.faultKind)
    fault = std::make_unique<TransferFault>(*options.faultKind, options.transfer, FullPath(options.out + "-fault.bmp"),
                                            guard);
  if (!client.OpenManager(parent.Handle())) return Fail(client.LastError());
  int result = options.list        ? List(client)
               : options.lostClose ? AcquireAfterLostClose(client, parent, options)
                                   : Acquire(client, parent, options, fault.get());
  if (result == 0 && options.reopen) result = ReopenAfterFault(client, parent, options);
  client.CloseSource();
  client.CloseManager();
  parent.Destroy();
  const int boxesExpected = fault ? fault->BoxesExpected() : 0;
  if (guard.Answered() != boxesExpected)
    return Fail(std::to_string(guard.Answered() - boxesExpected) + " message box(es) answered");
  return result;
}
