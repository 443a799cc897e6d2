#include "TransferFault.h"

#include "ScanControlStates.h"
#include "ThreadDialog.h"
#include "VirtualScannerProcess.h"

#include <cstdio>

namespace {

const char kHeldEvent[] = "TwainAcquirePortHeld";
const char kReleaseEvent[] = "TwainAcquirePortRelease";
constexpr DWORD kHolderWaitMs = 30000;
// The holder gives the lock back on its own once a run has long ended.
constexpr DWORD kHolderLongestMs = 300000;
constexpr DWORD kIdleWaitMs = 5000;
// Native and file transfers are one call: an application timer set before
// it, due this long after, is dispatched by the source's own message pump in
// the middle of the image (the area's transfer takes several times as long).
constexpr UINT kMidImageMs = 150;
// The scanner comes back, and Scan is pressed again this long after.
constexpr DWORD kPlugWaitMs = 1500;

using GetScanPortFn = HMODULE(__cdecl*)(DWORD);
using ReleaseScanPortFn = BOOL(__cdecl*)(HMODULE);

bool Unplug(const char* when) {
  const std::string answer = VirtualScannerProcess::Control("unplug");
  std::printf("scanner unplugged %s: %s\n", when, answer.c_str());
  return answer == "ok";
}

// The place the application's timer unplugs at, when it was set, and
// whether it did.
const char* timerPlace = nullptr;
DWORD timerSet = 0;
bool timerUnplugged = false;

// Runs from a message dispatch of the source during the transfer call.
void CALLBACK UnplugOnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::printf("timer due after %lu ms\n", static_cast<unsigned long>(GetTickCount() - timerSet));
  timerUnplugged = Unplug(timerPlace);
}

UINT_PTR SetUnplugTimer(UINT ms, const char* place) {
  timerPlace = place;
  timerSet = GetTickCount();
  timerUnplugged = false;
  return SetTimer(nullptr, 0, ms, UnplugOnTimer);
}

// Dispatches this thread's messages (the dialog's among them) for ms; false
// when the source sends an event meanwhile.
bool WaitDispatching(TwainClient& client, DWORD ms) {
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < ms; waited = GetTickCount() - start)
    if (client.WaitForSourceEvent(ms - waited) != MSG_NULL) return false;
  return true;
}

const char* ReturnName(TW_UINT16 rc) {
  switch (rc) {
    case TWRC_XFERDONE: return "done";
    case TWRC_CANCEL: return "cancelled";
    case TWRC_FAILURE: return "failed";
    default: return "other";
  }
}

}  // namespace

bool TransferFault::Parse(const std::string& name, const std::string& transfer, Kind& kind) {
  const bool memory = transfer == "memory";
  if (name == "setup") kind = Kind::kUnplugAfterSetUp;
  else if (name == "first") kind = Kind::kUnplugInFirstBand;
  else if (name == "middle") kind = Kind::kUnplugMidImage;
  else if (name == "last" && memory) kind = Kind::kUnplugAtLastBand;
  else if (name == "port-held") kind = Kind::kPortHeld;
  else return false;
  return true;
}

TransferFault::TransferFault(Kind kind, std::string transfer, std::string path, const MessageBoxGuard& guard)
    : kind_(kind), transfer_(std::move(transfer)), path_(std::move(path)), guard_(guard) {}

TransferFault::~TransferFault() { StopHolder(); }

bool TransferFault::BeforeScan() { return kind_ != Kind::kPortHeld || StartHolder(); }

bool TransferFault::EndFaultyRound(TwainClient& client) {
  const int boxesBefore = guard_.Answered();
  const TW_UINT16 rc = TransferThroughFault(client);
  const TW_UINT16 condition = rc == TWRC_XFERDONE ? TW_UINT16(TWCC_SUCCESS) : client.LastCondition();
  const int boxes = guard_.Answered() - boxesBefore;
  std::printf("transfer through the fault %s: return code %u, condition code %u, %d message box(es)\n",
              ReturnName(rc), rc, condition, boxes);
  boxesExpected_ = boxes;
  if (!CheckOutcome(rc, condition, boxes) || !EndAcquisition(client, rc) || !RemoveFault()) return false;
  return (kind_ == Kind::kPortHeld || WaitDispatching(client, kPlugWaitMs)) && DialogIdle(client);
}

TW_UINT16 TransferFault::TransferThroughFault(TwainClient& client) {
  TW_IMAGEINFO info{};
  if (!client.ImageInfo(info)) return TWRC_FAILURE;
  if (kind_ == Kind::kUnplugAfterSetUp && !Unplug("after the scan's set-up")) return TWRC_FAILURE;
  UINT_PTR timer = 0;
  if (kind_ == Kind::kUnplugInFirstBand) {
    // Due before the transfer starts: the first dispatch inside it runs it.
    timer = SetUnplugTimer(USER_TIMER_MINIMUM, "in the first band");
    Sleep(3 * USER_TIMER_MINIMUM);
  }
  if (UnplugInsideTheCall())
    timer = SetUnplugTimer(kMidImageMs, "in the middle of the image");
  const DWORD start = GetTickCount();
  const TW_UINT16 rc = Transfer(client, uint32_t(info.ImageLength)) ? TWRC_XFERDONE : client.LastReturn();
  std::printf("the transfer call returned after %lu ms\n", static_cast<unsigned long>(GetTickCount() - start));
  if (timer && !timerUnplugged) {
    KillTimer(nullptr, timer);
    std::printf("the transfer ended before the timer's unplug\n");
  }
  return rc;
}

bool TransferFault::Transfer(TwainClient& client, uint32_t height) {
  if (transfer_ == "file") return client.TransferFile(path_);
  PackedDib image;
  if (transfer_ == "native") return client.TransferNative(image);
  // Strips of one band each (the source's preferred size): the fault comes
  // before the second or the last of them.
  return client.TransferMemory(image, [this, height](int strip, uint32_t rowsSoFar) {
    if (kind_ == Kind::kUnplugMidImage && strip == 1) Unplug("in the middle of the image");
    const bool lastStrip = strip > 0 && rowsSoFar + rowsSoFar / uint32_t(strip) >= height;
    if (kind_ == Kind::kUnplugAtLastBand && lastStrip && !unplugged_) unplugged_ = Unplug("before the last band");
  });
}

// Where no line came, or where the scanner went inside a native or file
// transfer's one call, the transfer fails with its condition and says why
// once; the end-to-end script judges the outcome of every fault.
bool TransferFault::CheckOutcome(TW_UINT16 rc, TW_UINT16 condition, int boxes) {
  const bool oneCall =
      kind_ == Kind::kUnplugAfterSetUp || kind_ == Kind::kUnplugInFirstBand || UnplugInsideTheCall();
  if (oneCall && (rc != TWRC_FAILURE || condition != TWCC_OPERATIONERROR || boxes != 1)) {
    std::printf("the transfer must fail as an operation error with one message\n");
    return false;
  }
  if (rc == TWRC_FAILURE && condition == TWCC_SUCCESS) {
    std::printf("a failed transfer without its condition code\n");
    return false;
  }
  return true;
}

bool TransferFault::RemoveFault() {
  if (kind_ == Kind::kPortHeld) {
    StopHolder();
    std::printf("port lock released by the other process\n");
    return true;
  }
  const std::string answer = VirtualScannerProcess::Control("plug");
  std::printf("scanner plugged back: %s\n", answer.c_str());
  return answer == "ok";
}

// A failed transfer leaves the acquisition in state 6, where it is reset
// (while the scanner is still unplugged); any other ends its transfer, and
// images still pending are reset.
bool TransferFault::EndAcquisition(TwainClient& client, TW_UINT16 rc) {
  TW_PENDINGXFERS pending{};
  pending.Count = 1;
  for (TW_UINT16 msg = rc == TWRC_FAILURE ? MSG_RESET : MSG_ENDXFER; pending.Count != 0; msg = MSG_RESET) {
    TW_UINT16 condition = 0;
    const TW_UINT16 ended = client.Control(DAT_PENDINGXFERS, msg, &pending, condition);
    std::printf("acquisition ended with %s: return code %u, condition code %u, %d pending\n",
                msg == MSG_RESET ? "MSG_RESET" : "MSG_ENDXFER", ended, condition, pending.Count);
    if (ended != TWRC_SUCCESS || (msg == MSG_RESET && pending.Count != 0)) return false;
  }
  return true;
}

// The dialog's idle look: the shown dialog enabled (a disabled one takes no
// Scan; the message box that it owned gives it back once answered), Scan
// enabled, Stop hidden.
bool TransferFault::DialogIdle(TwainClient& client) {
  const DWORD start = GetTickCount();
  for (;;) {
    const HWND dialog = FindThreadDialog(GetCurrentThreadId(), scan_ids::kScan);
    const bool idle = dialog && IsWindowEnabled(dialog) &&
                      IsWindowEnabled(GetDlgItem(dialog, scan_ids::kScan)) &&
                      !IsWindowVisible(GetDlgItem(dialog, scan_ids::kStop));
    if (idle) {
      std::printf("the dialog is idle\n");
      return true;
    }
    if (GetTickCount() - start >= kIdleWaitMs) {
      std::printf("the dialog stays in its scanning look\n");
      return false;
    }
    if (client.WaitForSourceEvent(100) != MSG_NULL) return false;
  }
}

bool TransferFault::StartHolder() {
  held_ = CreateEventA(nullptr, TRUE, FALSE, kHeldEvent);
  release_ = CreateEventA(nullptr, TRUE, FALSE, kReleaseEvent);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" --port-holder";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!held_ || !release_ ||
      !CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::printf("the process that holds the port lock did not start\n");
    return false;
  }
  CloseHandle(info.hThread);
  holder_ = info.hProcess;
  const HANDLE waits[] = {held_, holder_};
  const bool held = WaitForMultipleObjects(2, waits, FALSE, kHolderWaitMs) == WAIT_OBJECT_0;
  std::printf("port lock %s by another process\n", held ? "held" : "not had");
  return held;
}

void TransferFault::StopHolder() {
  if (holder_) {
    SetEvent(release_);
    WaitForSingleObject(holder_, kHolderWaitMs);
    CloseHandle(holder_);
    holder_ = nullptr;
  }
  for (HANDLE* event : {&held_, &release_}) {
    if (*event) CloseHandle(*event);
    *event = nullptr;
  }
}

int TransferFault::HoldScanPort() {
  const HMODULE driver = LoadLibraryA("ZqDrv32.dll");
  const auto take = reinterpret_cast<GetScanPortFn>(
      reinterpret_cast<void*>(driver ? GetProcAddress(driver, "SH_GetScanPort") : nullptr));
  const auto give = reinterpret_cast<ReleaseScanPortFn>(
      reinterpret_cast<void*>(driver ? GetProcAddress(driver, "SH_ReleaseScanPort") : nullptr));
  const HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, kHeldEvent);
  const HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, kReleaseEvent);
  const HMODULE token = take && give ? take(kHolderWaitMs) : nullptr;
  if (!token || !held || !release) return 1;
  SetEvent(held);
  WaitForSingleObject(release, kHolderLongestMs);
  give(token);
  return 0;
}
