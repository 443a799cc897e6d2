// TwainReopen: a TWAIN application that uses the source several times in one
// process. Each round opens the source, enables it with its dialog, presses
// Scan, takes every image by the native transfer into PREFIX-ROUND-N.bmp,
// disables and closes it. Between rounds the scan user interface must be
// unloaded; the address range of every library freed is then held, so that
// its next load has to go elsewhere.
//
//   TwainReopen --page PAGE.bmp [--rounds N] [--out PREFIX] [--manager keeps|unloads]
//
// With --manager unloads it acts as a source manager that frees the source's
// library inside each close (Wine's manager keeps it).
// The source is the one of our maker that the source manager lists.
// Prints where zqui32.dll and the source were loaded in each round. Exit code
// 0 when every round gave its images, the interface was unloaded after each
// and each load of it was at a new address; else 1 (2: bad arguments).
#include "HeldImageRange.h"
#include "MessageBoxGuard.h"
#include "PackedDib.h"
#include "ScanControlStates.h"
#include "SourceResources.h"
#include "ThreadDialog.h"
#include "TwainClient.h"
#include "VirtualScannerProcess.h"
#include "Window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr DWORD kEventTimeoutMs = 120000;
constexpr DWORD kDialogTimeoutMs = 30000;
// The scan user interface, and the source as the source manager loads it.
constexpr const char* kWatched[] = {"zqui32.dll", "sane.ds"};

constexpr char kMaker[] = "Torvane";

struct Options {
  std::string page, out = "reopen";
  int rounds = 4;
  bool unloads = false;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--page") o.page = value;
    else if (arg == "--out") o.out = value;
    else if (arg == "--rounds") o.rounds = std::atoi(value.c_str());
    else if (arg == "--manager" && (value == "keeps" || value == "unloads")) o.unloads = value == "unloads";
    else return false;
  }
  return argc % 2 == 1 && !o.page.empty() && o.rounds > 0;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "TwainReopen: %s\n", what.c_str());
  return 1;
}

// Waits, the loop running, for the source's dialog, then presses its Scan.
bool PressScan(TwainClient& client) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kDialogTimeoutMs) {
    if (HWND dialog = FindThreadDialog(GetCurrentThreadId(), scan_ids::kScan))
      return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(scan_ids::kScan, BN_CLICKED),
                          LPARAM(GetDlgItem(dialog, scan_ids::kScan))) != 0;
    if (client.WaitForSourceEvent(100) != MSG_NULL) return false;
  }
  return false;
}

// Every pending image by the native transfer; the number taken, -1 on failure.
int TransferAll(TwainClient& client, const std::string& prefix) {
  int images = 0;
  for (int pending = 1; pending > 0; ++images) {
    PackedDib image;
    if (!client.TransferNative(image) || !image.WriteBmp(prefix + "-" + std::to_string(images + 1) + ".bmp"))
      return -1;
    pending = client.EndTransfer();
    if (pending < 0) return -1;
  }
  return images;
}

// The places of the watched libraries in this round, and the ranges of those
// freed in earlier rounds, held.
class LoadPlaces {
 public:
  // While the source is open: notes each library's place; false when the
  // interface is not loaded or a library is where one was freed before.
  bool Note(int round) {
    bool fresh = GetModuleHandleA(kWatched[0]) != nullptr;
    for (const char* name : kWatched) {
      const HMODULE module = GetModuleHandleA(name);
      const bool again = freedPlaces_.count(module) != 0;
      std::printf("round %d: %s at %p%s\n", round, name, static_cast<void*>(module), again ? ", freed before" : "");
      if (!module) continue;
      fresh = fresh && !again;
      loaded_.push_back({name, module, std::make_unique<HeldImageRange>(module)});
    }
    return fresh;
  }

  // After the source closed: false when the interface is still loaded. The
  // range of each library that was freed is held.
  bool Freed(int round) {
    bool freed = true;
    for (Loaded& library : loaded_) {
      const bool stays = GetModuleHandleA(library.name) != nullptr;
      std::printf("round %d: %s %s\n", round, library.name, stays ? "still loaded" : "unloaded");
      if (stays) {
        freed = freed && library.name != kWatched[0];
        continue;
      }
      freedPlaces_.insert(library.place);
      if (!library.range->Hold()) std::printf("round %d: the range of %s is not held\n", round, library.name);
      held_.push_back(std::move(library.range));
    }
    loaded_.clear();
    return freed;
  }

 private:
  struct Loaded {
    const char* name;
    HMODULE place;
    std::unique_ptr<HeldImageRange> range;
  };
  std::vector<Loaded> loaded_;
  std::set<HMODULE> freedPlaces_;
  std::vector<std::unique_ptr<HeldImageRange>> held_;
};

// One round: open, enable with the dialog, Scan, every image, close.
int Round(TwainClient& client, LoadPlaces& places, const Options& o, int round) {
  std::string source;
  for (const TW_IDENTITY& identity : client.Sources())
    if (source.empty() && std::string(identity.Manufacturer) == kMaker) source = identity.ProductName;
  if (!client.OpenSource(source) || !client.SetOneValue(ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE) ||
      !client.Enable(true))
    return Fail(client.LastError());
  if (!PressScan(client)) return Fail("the source's dialog did not show");
  if (client.WaitForSourceEvent(kEventTimeoutMs) != MSG_XFERREADY) return Fail("no transfer: " + client.LastError());
  const bool fresh = places.Note(round);
  const int images = TransferAll(client, o.out + "-" + std::to_string(round));
  if (images < 0) return Fail(client.LastError());
  std::printf("round %d: %d image(s)\n", round, images);
  if (!client.Disable()) return Fail(client.LastError());
  client.CloseSource();
  if (!places.Freed(round)) return Fail("the scan user interface stayed loaded after the source closed");
  return fresh ? 0 : Fail("the scan user interface was not loaded anew");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: TwainReopen --page PAGE.bmp [--rounds N] [--out PREFIX] [--manager keeps|unloads]\n");
    return 2;
  }
  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options scannerOptions;
  scannerOptions.page = options.page;
  if (!scanner.Start(scannerOptions)) return Fail("the virtual scanner did not start");
  Window::RegisterWindowClass("TwainReopen", 0, nullptr);
  Window parent;
  if (!parent.Create("TwainReopen", "TwainReopen", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 200, 100}, nullptr, 0))
    return Fail("no window");
  MessageBoxGuard guard({scan_ids::kScan, IDC_PROGRESS_BAR});
  TwainClient client("TwainReopen");
  client.FreeSourceAtClose(options.unloads);
  if (!client.OpenManager(parent.Handle())) return Fail(client.LastError());
  LoadPlaces places;
  int result = 0;
  for (int round = 1; round <= options.rounds && result == 0; ++round) result = Round(client, places, options, round);
  client.CloseSource();
  client.CloseManager();
  parent.Destroy();
  if (guard.Answered()) return Fail(std::to_string(guard.Answered()) + " message box(es) answered");
  return result;
}
