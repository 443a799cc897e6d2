/*
 * Tells printer-port use by other programs apart from scanner traffic, across every process that
 * loads the library. Start creates two named mutexes, takes an owner entry and a slot in the
 * shared sections, probes the port base and may start a 1 ms timer whose ticks call Poll. Every
 * request is bracketed by EnterPortIo and LeavePortIo, which count it in io_in_progress under the
 * scan mutex and mark every slot's scan_touched under the after-scan mutex. Poll samples the data
 * and control registers into a ring, and a change that neither a bracket nor scan_touched explains
 * keeps the port busy until it ages out of the ring.
 */
#include "PortMonitor.h"

#include <algorithm>

namespace {

constexpr DWORD kMutexWaitMs = 10000;
// Extra polls 1 ms apart run on the first timer tick only, since burst_ starts true and is cleared
// after them.
constexpr int kBurstPolls = 30;
// Data-register addresses tried in this order; base+1 is read as status and base+2 as control.
constexpr int kBaseCandidates[] = {0x378, 0x278, 0x3BC};
// io_in_progress raised this long makes a monitor look for brackets left by
// processes that ended inside them; it looks again at most this often.
constexpr DWORD kAbandonedAfterMs = 2000;
constexpr DWORD kRecoveryIntervalMs = 500;

// The timer callback reaches the instance only through this; the latest Start with a timer sets
// it.
PortMonitor* g_ticking = nullptr;  // the instance whose thread timer runs

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_ticking) g_ticking->Tick(id);
}

}  // namespace

// Holds a named mutex for one guarded step. A wait that times out still runs
// the step; only a wait that took the mutex releases it. A mutex left by a
// process that died while holding it counts as taken.
class PortMonitor::Lock {
 public:
  explicit Lock(HANDLE mutex) : mutex_(mutex) {
    const DWORD r = mutex ? WaitForSingleObject(mutex, kMutexWaitMs) : WAIT_FAILED;
    // WAIT_ABANDONED hands over ownership too, so it must be released like a normal take.
    taken_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
  }
  ~Lock() {
    if (taken_) ReleaseMutex(mutex_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  HANDLE mutex_;
  bool taken_;
};

PortMonitor::PortMonitor(SharedPortState& shared, SharedBracketOwners& owners, int ringSize, PortIo io)
    : shared_(shared), owners_(owners), io_(std::move(io)), ring_(static_cast<size_t>(ringSize), 0) {}

PortMonitor::~PortMonitor() { Stop(); }

void PortMonitor::Start(bool timer) {
  scanMutex_ = CreateMutexA(nullptr, FALSE, "hScanMutex:Duma");
  afterScanMutex_ = CreateMutexA(nullptr, FALSE, "hAfterScanMutex:Duma");
  // Recovery runs before claiming, so entries and slots of dead processes are free to take.
  RecoverAbandoned();
  {
    Lock lock(scanMutex_);
    // Under the scan mutex so that two processes loading at once do not pick the same free entry;
    // with all entries used owner_ stays -1 and no depth is tracked.
    for (int i = 0; i < SharedBracketOwners::kEntries && owner_ < 0; ++i) {
      if (owners_.pid[i] != 0) continue;
      owner_ = i;
      owners_.pid[i] = GetCurrentProcessId();
      owners_.slot[i] = -1;
      owners_.depth[i] = 0;
    }
  }
  {
    Lock lock(afterScanMutex_);
    // With all kSlots slots taken, claimed_ stays false.
    for (int i = 0; i < SharedPortState::kSlots && !claimed_; ++i) {
      if (shared_.slot_in_use[i] != 0) continue;
      shared_.slot_in_use[i] = 1;
      slot_ = i;
      claimed_ = true;
    }
  }
  // The slot goes into the owner entry so that RecoverAbandoned can free it when this process
  // dies.
  if (claimed_ && owner_ >= 0) {
    Lock lock(scanMutex_);
    owners_.slot[owner_] = slot_;
  }
  ProbeBase();
  if (timer) {
    g_ticking = this;
    // A timer without a window: its callback only runs while the loading thread pumps messages.
    timer_ = SetTimer(nullptr, 0, 1, OnTimer);
  }
}

void PortMonitor::Stop() {
  // Nothing to undo when Start never ran or Stop already ran; the destructor calls Stop again.
  if (!scanMutex_ && !afterScanMutex_) return;
  if (timer_) KillTimer(nullptr, timer_);
  timer_ = 0;
  if (g_ticking == this) g_ticking = nullptr;
  if (claimed_) {
    Lock lock(afterScanMutex_);
    shared_.slot_in_use[slot_] = 0;
    claimed_ = false;
  }
  if (owner_ >= 0) {
    Lock lock(scanMutex_);
    owners_.pid[owner_] = 0;
    owners_.slot[owner_] = -1;
    owners_.depth[owner_] = 0;
    owner_ = -1;
  }
  CloseHandle(scanMutex_);
  CloseHandle(afterScanMutex_);
  scanMutex_ = afterScanMutex_ = nullptr;
}

void PortMonitor::DeviceArrived() {
  ProbeBase();
  firstPoll_ = true;
  Poll();
}

// The first candidate whose data register reads back a changed value.
void PortMonitor::ProbeBase() {
  // Bracketed so that the probe's own writes are not taken by any monitor for a printer.
  EnterPortIo(0);
  for (int candidate : kBaseCandidates) {
    const int b = io_.in(candidate);
    // Writes the old value plus one, so 0xFF becomes 0x00, reads it back and restores the old
    // byte. Without a device in gives -1, changed is 0 and back -1, so nothing matches; if no
    // candidate echoes, base_ keeps its previous value, 0x378 at first.
    const int changed = (b + 1) & 0xFF;
    io_.out(candidate, changed);
    const int back = io_.in(candidate);
    io_.out(candidate, b & 0xFF);
    if (back == changed) {
      base_ = candidate;
      break;
    }
  }
  LeavePortIo(0);
}

void PortMonitor::Tick(UINT_PTR timerId) {
  if (timerId != timer_) return;
  Poll();
  if (!burst_) return;
  for (int i = 0; i < kBurstPolls; ++i) {
    Sleep(1);
    Poll();
  }
  burst_ = false;
}

int PortMonitor::IsPortBusy(bool fresh) {
  const int control = io_.in(base_ + 2);
  // Control 0xC6 masks to 0x06 and is busy at once without polling; 0xCE masks to 0x0E and falls
  // through.
  if ((control & 0x0E) == 0x06) return 1;  // nAutoFd and nInit high, nSelectIn active: an IEEE 1284 transfer
  if (fresh) Poll();
  return busy_ ? 1 : 0;
}

void PortMonitor::EnterPortIo(int mode) {
  {
    Lock lock(scanMutex_);
    // Raised before any port byte changes, so that a Poll in another process sees the bracket and
    // does not score the change.
    ++shared_.io_in_progress;
    TrackDepth(1);
  }
  if (mode == 1) {
    // Mode 1 saves control, then data; LeavePortIo writes them back in the same order.
    savedControl_ = static_cast<uint8_t>(io_.in(base_ + 2));
    savedData_ = static_cast<uint8_t>(io_.in(base_));
  }
}

void PortMonitor::LeavePortIo(int mode) {
  {
    Lock lock(afterScanMutex_);
    // Every slot in use, this process's own included, learns of scanner traffic, so the next
    // change each monitor sees is discounted.
    for (int i = 0; i < SharedPortState::kSlots; ++i)
      if (shared_.slot_in_use[i] == 1) shared_.scan_touched[i] = 1;
  }
  if (mode == 1) {
    // The restore happens before io_in_progress drops, so its writes are still inside the bracket.
    io_.out(base_ + 2, savedControl_);
    io_.out(base_, savedData_);
  }
  Lock lock(scanMutex_);
  // Never goes below zero, even after RecoverAbandoned already took this bracket back.
  if (shared_.io_in_progress > 0) --shared_.io_in_progress;
  TrackDepth(-1);
}

void PortMonitor::TrackDepth(int delta) {
  // The depth never goes negative, so an unmatched leave does not cancel a later enter.
  if (owner_ >= 0 && owners_.depth[owner_] + delta >= 0) owners_.depth[owner_] += delta;
}

void PortMonitor::ClearTouched() {
  Lock lock(afterScanMutex_);
  shared_.scan_touched[slot_] = 0;
}

void PortMonitor::Poll() {
  if (firstPoll_) {
    // The first sample after start or DeviceArrived only records a baseline; the ring and busy
    // state are reset and nothing is scored.
    std::fill(ring_.begin(), ring_.end(), 0);
    count_ = 0;
    index_ = 0;
    lastData_ = io_.in(base_);
    lastControl_ = io_.in(base_ + 2);
    busy_ = false;
    firstPoll_ = false;
    return;
  }
  const int data = io_.in(base_), status = io_.in(base_ + 1), control = io_.in(base_ + 2);
  // The ring entry about to be overwritten leaves the count first, so count_ is the number of ones
  // in the ring; with ringSize 300 a change keeps the port busy for about 300 polls.
  if (ring_[index_]) --count_;
  const DWORD now = GetTickCount();
  if (shared_.io_in_progress > 0) {
    ring_[index_] = 0;
    // The |1 keeps the stamp nonzero, since 0 means not seen: tick 4000 is stored as 4001.
    if (!bracketSeenSince_) bracketSeenSince_ = now | 1;
    // Recovery runs once the bracket has stayed raised for 2000 ms, and at most every 500 ms after
    // that.
    if (now - bracketSeenSince_ >= kAbandonedAfterMs && now - lastRecovery_ >= kRecoveryIntervalMs) {
      lastRecovery_ = now;
      RecoverAbandoned();
    }
  } else if (data == lastData_ && control == lastControl_) {
    bracketSeenSince_ = 0;
    ring_[index_] = 0;
    // The mark is cleared even when nothing changed, so traffic that left the same bytes does not
    // excuse a later printer change.
    if (shared_.scan_touched[slot_]) ClearTouched();
  } else {
    bracketSeenSince_ = 0;
    lastData_ = data;
    lastStatus_ = status;
    lastControl_ = control;
    if (shared_.scan_touched[slot_]) {
      ring_[index_] = 0;  // the change came from scanner traffic
      ClearTouched();
    } else {
      ring_[index_] = 1;
      ++count_;
    }
  }
  busy_ = count_ != 0;
  // Wraps to the ring's start: with 300 entries, index 299 goes to 0.
  index_ = (index_ + 1) % ring_.size();
}

bool PortMonitor::ProcessAlive(uint32_t pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // A process that cannot be opened for lack of access counts as alive; any other failure, such as
  // a pid no longer in use, counts as gone.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}

int PortMonitor::RecoverAbandoned() {
  int taken = 0;
  std::vector<int> slots;
  {
    Lock lock(scanMutex_);
    for (int i = 0; i < SharedBracketOwners::kEntries; ++i) {
      // Skips this process's own entry and live owners; a dead one gives its depth back, so depth
      // 2 with io_in_progress 3 leaves 1.
      if (owners_.pid[i] == 0 || i == owner_ || ProcessAlive(owners_.pid[i])) continue;
      taken += owners_.depth[i];
      shared_.io_in_progress = std::max(0, shared_.io_in_progress - owners_.depth[i]);
      if (owners_.slot[i] >= 0) slots.push_back(owners_.slot[i]);
      owners_.pid[i] = 0;
      owners_.slot[i] = -1;
      owners_.depth[i] = 0;
    }
  }
  // Slots are freed after the scan mutex is released, so the two mutexes are not held at once
  // here.
  if (!slots.empty()) {
    Lock lock(afterScanMutex_);
    for (int s : slots) {
      shared_.slot_in_use[s] = 0;
      shared_.scan_touched[s] = 0;
    }
  }
  return taken;
}
