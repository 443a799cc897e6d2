// TwainAcquire: a TWAIN application for tests. It opens the source manager,
// lists its sources, opens one by name, sets capabilities and the layout,
// enables it with or without its user interface, runs the message loop and
// takes every image by the chosen transfer into PREFIX-1.bmp, PREFIX-2.bmp...
//
//   TwainAcquire --list
//   TwainAcquire --source NAME [--transfer native|memory|file] [--pixel bw|gray|rgb]
//                [--dpi N] [--frame LEFT,TOP,RIGHT,BOTTOM] [--count N] [--no-indicators]
//                [--ui [--press ID [--rounds N | --ends END,...]]] [--nested] [--close-in WHERE]
//                [--second-open] [--manager keeps|unloads] [--page PAGE.bmp] [--fault FAULT [--reopen]]
//                [--out PREFIX]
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
// as out of sequence.
//
// --close-in (with --ui) has the application close the source through the
// manager (destination null, the source's identity as data) while code of
// the source runs below the close; a manager may forget the source whatever
// it answers, and one that unloads sources frees its library as the close
// returns. WHERE: transfer (from the window procedure, in the middle of the
// first image's transfer after lines came: its return code is printed too),
// preview (the dialog's Preview pressed; from the window procedure, run by
// the preview handler's message pump), behind-scan
// (the application's message posted right behind the Scan press, run by the
// pump of the dialog's Scan handler before the transfer starts), message-box
// (the scanner unplugged and the dialog's Connect pressed; from the window
// procedure, run by the loop of the message box that the dialog shows) or
// notice (the
// application's loop hands its messages to the windows without
// MSG_PROCESSEVENT, as a modal loop does; the close comes from the
// application's handling of the manager's MSG_XFERREADY of the dialog's
// Scan). Each but transfer sends MSG_DISABLEDS first. The answers are printed,
// and the run fails unless the close came from inside the source as named.
// The application stays and does not open the source: another process
// acquires one image without the dialog at once (PREFIX-other-1.bmp); then
// the application ends its acquisition as it would (MSG_ENDXFER,
// MSG_DISABLEDS, MSG_CLOSEDS through the manager, each answer printed), and
// at last opens the source again, acquires with its dialog (PREFIX-1.bmp...)
// and closes it.
//
// --second-open opens the source twice in this process: the first session
// sets the file transfer, one image and a file, and acquires
// (PREFIX-first.bmp); the second sets nothing and acquires by the native
// transfer (PREFIX-1.bmp). Each prints what MSG_OPENDS left it (transfer
// mechanism, count, file set-up); the run fails unless both are the same.
//
// --manager unloads has the application act as a source manager that
// unloads a source as it closes it: the source's library is freed inside
// every close call that succeeds (Wine's manager, the default "keeps", never
// unloads a source).
//
// --fault makes the first round's acquisition meet a fault of the scanner
// (TransferFault.h: setup, first, middle, last, port-held); the rounds after
// it must scan as usual. A message box is answered, its text printed, and
// the run fails unless the fault brought it. --reopen then has the
// application close the source and open it again with its dialog, post Enter
// and Escape (IDOK, IDCANCEL) to each window that the dialog shows with it,
// as a user clears what popped up, press the button again and take every
// image (PREFIX-reopened-1.bmp...); a close request the keys bring is let
// be. Exit code 0 when every image came, 3 when the source asked to be
// closed instead, else 1 (2: bad arguments).
#include "ArgumentChecks.h"
#include "ImmediateNotices.h"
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
#include <functional>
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
  std::string closeIn;  // none: no close from inside the source
  bool secondOpen = false;
  bool unloads = false;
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
               "                    [--ui [--press ID [--rounds N | --ends END,...]]] [--nested] [--close-in WHERE]\n"
               "                    [--second-open] [--manager keeps|unloads] [--page PAGE.bmp]\n"
               "                    [--fault FAULT [--reopen]] [--out PREFIX]\n");
  return 2;
}

bool KnownClosePlace(const std::string& where) {
  for (const char* known : {"transfer", "preview", "behind-scan", "message-box", "notice"})
    if (where == known) return true;
  return false;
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
    else if (arg == "--second-open") o.secondOpen = true;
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
    else if (arg == "--close-in") o.closeIn = argv[++i];
    else if (arg == "--manager") {
      const std::string kind = argv[++i];
      if (kind != "keeps" && kind != "unloads") return false;
      o.unloads = kind == "unloads";
    }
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
         (o.pixel.empty() || PixelType(o.pixel) >= 0) &&
         (o.closeIn.empty() || (o.ui && o.press && KnownClosePlace(o.closeIn))) &&
         (!o.secondOpen || (o.hasFrame && o.dpi > 0)) &&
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
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseTimerMs = USER_TIMER_MINIMUM;

// The application's close of the source through the manager, from its
// window procedure: when it ran, whether from inside a call into the manager
// (below which the source's code dispatched it), and the answers.
struct ProcedureClose {
  bool disableFirst = false;
  bool ran = false;
  bool insideCall = false;
  TW_UINT16 disableRc = 0, rc = 0, condition = 0;
  // What showed the source at work when the close was sent.
  std::string evidence;
};

class AppWindow : public Window {
 public:
  explicit AppWindow(TwainClient& client) : client_(client) {}
  // Whether the nested calls ran since the last post, and were all refused.
  bool ran = false, refused = true;
  ProcedureClose close;

  // The close once due() holds, which describes what it found: polled on a
  // timer that the source's loops dispatch too, or asked once when a message
  // posted now is dispatched (a short loop of the source may dispatch no
  // timer); then the close is sent only if it holds.
  void CloseWhen(std::function<bool(std::string&)> due, bool poll) {
    due_ = std::move(due);
    if (poll)
      SetTimer(Handle(), kCloseTimer, kCloseTimerMs, nullptr);
    else
      PostMessageA(Handle(), kManagerClose, 0, 0);
  }
  void StopPolling() { KillTimer(Handle(), kCloseTimer); }

 protected:
  // The timer counts anew after each look, which may take longer than its
  // period: a loop that dispatches until its queue is empty still ends.
  void OnTimer(UINT_PTR id) override {
    if (id != kCloseTimer || !due_) return;
    KillTimer(Handle(), kCloseTimer);
    std::string evidence;
    if (!due_(evidence)) {
      SetTimer(Handle(), kCloseTimer, kCloseTimerMs, nullptr);
      return;
    }
    close.evidence = evidence;
    CloseThroughManager();
  }

  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message == kManagerClose) {
      if (!due_ || due_(close.evidence)) return CloseThroughManager();
      std::printf("no close: %s, %s a call into the manager\n", close.evidence.c_str(),
                  client_.CallsRunning() ? "inside" : "outside");
      return true;
    }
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
    if (close.ran) return true;
    close.ran = true;
    close.insideCall = client_.CallsRunning() > 0;
    TW_UINT16 condition = 0;
    if (close.disableFirst) {
      TW_USERINTERFACE ui{};
      close.disableRc = client_.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui, condition);
    }
    TW_IDENTITY identity = client_.Source();
    close.rc = client_.ManagerIdentity(MSG_CLOSEDS, identity, close.condition);
    return true;
  }

  TwainClient& client_;
  std::function<bool(std::string&)> due_;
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
bool TakeImage(TwainClient& client, const Options& o, const std::string& path,
               const std::function<void(int strip, uint32_t rowsSoFar)>& beforeStrip = nullptr) {
  if (o.transfer == "file") return client.TransferFile(FullPath(path));
  PackedDib image;
  return (o.transfer == "memory" ? client.TransferMemory(image, beforeStrip) : client.TransferNative(image)) &&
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

// The virtual scanner's image data read by the driver in the running scan,
// in bytes; 0 when no scan runs.
long long ScannerBytesRead() {
  const std::string state = VirtualScannerProcess::Control("state");
  if (state.find(" scanning 1 ") == std::string::npos) return 0;
  const size_t at = state.find(" read ");
  return at == std::string::npos ? 0 : std::atoll(state.c_str() + at + 6);
}

bool ImageDataRead(std::string& evidence) {
  const long long read = ScannerBytesRead();
  evidence = std::to_string(read) + " bytes of image data read";
  return read > 0;
}

// A message box of the dialog shown on this thread: a dialog window without
// the Scan button or the progress window's bar.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (IsWindowVisible(window) && std::string(className) == "#32770" && !GetDlgItem(window, scan_ids::kScan) &&
      !GetDlgItem(window, IDC_PROGRESS_BAR)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

bool MessageBoxShown(std::string& evidence) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, LPARAM(&box));
  if (!box) return false;
  char text[256] = {};
  GetWindowTextA(box, text, sizeof text);
  evidence = std::string("message box \"") + text + "\" shown";
  return true;
}

// The dialog in its scanning look, its Scan button hidden (the skinned
// look) or disabled: a preview or the Scan handler runs.
bool DialogBusy(std::string& evidence) {
  const HWND dialog = FindThreadDialog(GetCurrentThreadId(), scan_ids::kScan);
  const HWND scan = dialog ? GetDlgItem(dialog, scan_ids::kScan) : nullptr;
  const bool busy = scan && (!IsWindowVisible(scan) || !IsWindowEnabled(scan));
  evidence = busy ? "the dialog in its scanning look" : "the dialog idle";
  return busy;
}

// Dispatches this thread's messages until done() holds; false when the
// source sends an event first or the time is up. With `direct` the
// messages go to their windows as a modal loop sends them, not through
// MSG_PROCESSEVENT.
bool RunUntil(TwainClient& client, const std::function<bool()>& done, bool direct = false) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= kEventTimeoutMs) return false;
    if (!direct) {
      if (client.WaitForSourceEvent(50) != MSG_NULL) return false;
      continue;
    }
    MSG message;
    while (!done() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return true;
}

// The close in the middle of the first image's transfer, once lines came:
// in a memory transfer from inside the second strip's call, in a native or
// file transfer's one call once the driver read image data. The transfer's
// return code, 0 when it did not end.
TW_UINT16 CloseInTransfer(TwainClient& client, AppWindow& window, const Options& o) {
  if (!PressInDialog(client, o.press) || client.WaitForSourceEvent(kEventTimeoutMs) != MSG_XFERREADY) return 0;
  if (o.transfer != "memory") window.CloseWhen(ImageDataRead, true);
  const bool whole = TakeImage(client, o, o.out + "-lost.bmp", [&window](int strip, uint32_t rowsSoFar) {
    if (strip != 1) return;
    window.close.evidence = std::to_string(rowsSoFar) + " rows came";
    PostMessageA(window.Handle(), kManagerClose, 0, 0);
  });
  window.StopPolling();
  return whole ? TW_UINT16(TWRC_XFERDONE) : client.LastReturn();
}

// Dispatches until the scanner's carriage stands: the dialog ignores a
// Preview pressed while it moves, and would move it again to connect.
bool WaitForCarriage(TwainClient& client) {
  return RunUntil(client,
                  [] { return VirtualScannerProcess::Control("carriage").find(" busy 0") != std::string::npos; });
}

// Runs --close-in's sequence up to the close; false with the reason printed
// when the close did not come from inside the source as named.
bool CloseFromInside(TwainClient& client, AppWindow& window, MessageBoxGuard& guard, const Options& o) {
  const std::string& where = o.closeIn;
  ProcedureClose& close = window.close;
  close.disableFirst = where != "transfer";
  if (where == "transfer") {
    const TW_UINT16 outcome = CloseInTransfer(client, window, o);
    std::printf("the transfer returned %u\n", outcome);
  } else if (where == "notice") {
    // The dialog's Scan dispatched by the application's own loop, no call
    // into the manager running; the notice of its transfer is handled at once.
    bool directly = false;
    const bool installed = ImmediateNotices::Install(client.SourceModule(), [&](TW_UINT16 notice) {
      if (notice != MSG_XFERREADY || close.ran) return;
      directly = client.CallsRunning() == 0;
      close.evidence = "MSG_XFERREADY of a Scan that the application's own loop dispatched";
      SendMessageA(window.Handle(), kManagerClose, 0, 0);
    });
    if (!installed || !PressInDialog(client, o.press) || !RunUntil(client, [&] { return close.ran; }, true))
      return false;
    ImmediateNotices::Stop();
    // Inside the notice by the way it came; no call of the application
    // encloses it.
    close.insideCall = directly;
  } else {
    if (where != "behind-scan" && (!WaitForDialog(client) || !WaitForCarriage(client))) return false;
    // The box stays open until the close; the scanner comes back after it.
    const bool box = where == "message-box";
    guard.Hold(box);
    if (box) window.CloseWhen(MessageBoxShown, true);
    const int command =
        where == "behind-scan" ? o.press : int(where == "preview" ? scan_ids::kPreview : scan_ids::kConnect);
    bool ran = (!box || VirtualScannerProcess::Control("unplug") == "ok") && PressInDialog(client, command);
    // Behind the press: the first dispatch inside its handler.
    if (ran && !box) window.CloseWhen(DialogBusy, false);
    ran = ran && RunUntil(client, [&] { return close.ran; });
    window.StopPolling();
    guard.Hold(false);
    if (!ran || (box && VirtualScannerProcess::Control("plug") != "ok")) return false;
  }
  if (!close.ran || !close.insideCall) {
    std::printf("the close did not run inside the source (%s)\n", close.ran ? "it ran outside" : "it never ran");
    return false;
  }
  return true;
}

// The close from inside the source, as --close-in places it; the manager
// may forget the source whatever it answers. This process stays without
// opening the source while another acquires, then ends its acquisition and
// at last opens the source again.
int AcquireAfterClose(TwainClient& client, AppWindow& window, MessageBoxGuard& guard, const Options& o) {
  if (!client.OpenSource(o.source)) return Fail(client.LastError());
  if (!Configure(client, o) || !client.Enable(true)) return Fail(client.LastError());
  if (!CloseFromInside(client, window, guard, o))
    return Fail("the close from inside the source: " + client.LastError());
  const ProcedureClose& close = window.close;
  if (close.disableFirst)
    std::printf("MSG_DISABLEDS before the close: return code %u\n", close.disableRc);
  const std::string place = o.closeIn == "transfer" ? "during the " + o.transfer + " transfer" : "in the " + o.closeIn;
  std::printf("close through the manager %s: return code %u, condition code %u (%s)\n", place.c_str(), close.rc,
              close.condition, close.evidence.c_str());
  if (close.rc == TWRC_SUCCESS) client.ForgetSource();
  const int other = AnotherProcessAcquires(o);
  EndAfterClose(client);
  if (other != 0) return other;
  client.CloseSource();
  std::printf("opening the source again\n");
  return Acquire(client, window, o, nullptr);
}

// What MSG_OPENDS left the session: its transfer mechanism, count and file
// set-up.
std::string SessionStart(TwainClient& client) {
  TW_UINT32 mech = 0, count = 0;
  TW_SETUPFILEXFER file{};
  TW_UINT16 condition = 0;
  if (!client.GetCurrent(ICAP_XFERMECH, mech) || !client.GetCurrent(CAP_XFERCOUNT, count) ||
      client.Control(DAT_SETUPFILEXFER, MSG_GET, &file, condition) != TWRC_SUCCESS)
    return "nothing readable (" + client.LastError() + ")";
  return "mechanism " + std::to_string(mech) + ", count " + std::to_string(TW_INT16(count)) + ", file " +
         file.FileName + " (format " + std::to_string(file.Format) + ")";
}

// One image without the dialog; the first session's by the file transfer
// into `file`, the second's by the source's own mechanism.
bool AcquireWithoutDialog(TwainClient& client, const std::string& file, const std::string& bitmap) {
  if (!client.Enable(false) || client.WaitForSourceEvent(kEventTimeoutMs) != MSG_XFERREADY) return false;
  PackedDib image;
  const bool taken = file.empty() ? client.TransferNative(image) && image.WriteBmp(bitmap) : client.TransferFile(file);
  return taken && client.EndTransfer() == 0 && client.Disable();
}

// The source opened twice in this process; the second session must begin
// as the first did, though the first set the file transfer, one image and a
// file.
int OpenTwice(TwainClient& client, const Options& o) {
  std::string first;
  for (int session = 1; session <= 2; ++session) {
    if (!client.OpenSource(o.source)) return Fail(client.LastError());
    const std::string start = SessionStart(client);
    std::printf("session %d opened with %s\n", session, start.c_str());
    if (session == 1) first = start;
    if (start != first) return Fail("the second session did not begin as the first");
    Options setUp = o;
    setUp.transfer = "file";
    setUp.count = 1;
    const bool configured = session == 1 ? Configure(client, setUp)
                                         : client.SetLayout(o.frame[0], o.frame[1], o.frame[2], o.frame[3]) &&
                                               client.SetOneValue(ICAP_XRESOLUTION, TWTY_FIX32, Fix32Item(o.dpi)) &&
                                               client.SetOneValue(ICAP_YRESOLUTION, TWTY_FIX32, Fix32Item(o.dpi));
    const std::string file = session == 1 ? FullPath(o.out + "-first.bmp") : std::string();
    if (!configured || !AcquireWithoutDialog(client, file, o.out + "-1.bmp")) return Fail(client.LastError());
    client.CloseSource();
    std::printf("session %d acquired and closed\n", session);
  }
  return 0;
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
  client.FreeSourceAtClose(options.unloads);
  if (!client.OpenManager(parent.Handle())) return Fail(client.LastError());
  int result = options.list        ? List(client)
               : !options.closeIn.empty() ? AcquireAfterClose(client, parent, guard, options)
               : options.secondOpen       ? OpenTwice(client, options)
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
