/*
 * Runs the scan, preview, stop and connect commands through ScanCommandPorts, choosing stand-alone
 * or data-source scanning. Each command checks Busy first and takes the scanner port lock through
 * PortLock. Long work is bracketed by the session-idle, scanning-state and progress-face calls,
 * undone in reverse order afterwards. The automatic flag is consumed by the next scan or preview
 * whatever the outcome.
 */
#include "ScanCommandFlow.h"

#include "ScanDialogTexts.h"

namespace {

// Holds the scanner port lock for a scope once it was had.
class PortLock {
 public:
  explicit PortLock(ScanCommandPorts& ports) : ports_(ports), held_(ports.TakePortLock()) {}
  ~PortLock() { Release(); }
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;
  bool Held() const { return held_; }
  // Releases at most once, so the destructor does nothing after an early Release.
  void Release() {
    if (held_) ports_.ReleasePortLock();
    held_ = false;
  }

 private:
  ScanCommandPorts& ports_;
  bool held_;
};

}  // namespace

// A scan, a preview or a data source's session between its areas.
bool ScanCommandFlow::Busy() {
  return flags_.previewRunning || flags_.scanStarting || !ports_.SessionIdle() || ports_.DataSourceSessionOpen();
}

void ScanCommandFlow::Scan() {
  if (ports_.StandAlone())
    ScanStandAlone();
  else
    ScanWithDataSource();
}

void ScanCommandFlow::ScanStandAlone() {
  if (Busy()) return;
  PortLock lock(ports_);
  if (!lock.Held()) return;
  bool ready = ports_.ScannerReady() && ports_.HasPreviewWindow();
  // A missing scanner or preview window gets one connection attempt.
  if (!ready) ready = ports_.Connect() && ports_.HasPreviewWindow();
  if (!ready) {
    ports_.UpdateConnectionButtons();
    ports_.ShowMessage(kTextNoScanner);
    return;
  }
  flags_.stop = false;
  // Busy before the scanning look, whose progress window dispatches messages.
  ports_.SetSessionIdle(false);
  ports_.ShowProgressFace(true);
  ports_.SetScanningState(true, true);
  ports_.ScanToFiles();
  ports_.SetSessionIdle(true);
  ports_.SetScanningState(false, true);
  ports_.ShowProgressFace(false);
}

void ScanCommandFlow::ScanWithDataSource() {
  // The flag is read and cleared first, so it covers only this call even when the call returns
  // early.
  const bool automatic = flags_.automatic;
  flags_.automatic = false;
  if (!ports_.DialogActive() || Busy()) return;
  flags_.stop = false;
  {
    PortLock lock(ports_);
    // Without the lock, the carriage and connection checks are skipped and the scan goes ahead.
    if (lock.Held()) {
      if (!automatic && ports_.CarriageMoving()) return;
      if (!ports_.ScannerReady()) {
        ports_.Connect();
        ports_.UpdateConnectionButtons();
      }
      // Released here so the lock is not held while the data source is notified.
      lock.Release();
      if (!ports_.Connected()) return;
    }
  }
  // Busy until the data source has started its session: the scanning look
  // dispatches messages, among them a second Scan.
  flags_.scanStarting = true;
  ports_.SetScanningState(true, true);
  ports_.ShowProgressFace(true);
  const bool started = ports_.NotifyDataSource();
  flags_.scanStarting = false;
  // On success the scanning look stays up, and Stop removes it for a data-source scan.
  if (started) return;
  ports_.ShowProgressFace(false);
  ports_.SetScanningState(false, true);
}

void ScanCommandFlow::Preview() {
  const bool automatic = flags_.automatic;
  flags_.automatic = false;
  if (Busy()) return;
  PortLock lock(ports_);
  if (!lock.Held() || !ports_.HasPreviewWindow()) return;
  if (!ports_.ScannerReady()) {
    ports_.Connect();
    ports_.UpdateConnectionButtons();
    // Connecting ends the command; the preview needs another press once the scanner is ready.
    return;
  }
  if (!automatic && ports_.CarriageMoving()) return;
  flags_.previewRunning = true;
  flags_.stop = false;
  ports_.FocusDialog();
  ports_.SetSessionIdle(false);
  ports_.SetScanningState(true, false);
  ports_.RunPreview();
  ports_.SetScanningState(false, false);
  ports_.SetSessionIdle(true);
  flags_.previewRunning = false;
}

void ScanCommandFlow::Stop() {
  if (flags_.stop || ports_.SessionIdle()) return;
  flags_.stop = true;
  // Stand-alone scans and previews only see the flag, and their own command undoes the look once
  // its work returns.
  if (ports_.StandAlone() || flags_.previewRunning) return;
  ports_.ShowProgressFace(false);
  ports_.SetScanningState(false, true);
}

void ScanCommandFlow::ConnectButton() {
  ports_.SetWaitCursor(true);
  {
    PortLock lock(ports_);
    if (!lock.Held())
      ports_.ShowMessage(kTextPortBusy);
    else if (!ports_.Connect())
      ports_.ShowDeviceError();
  }
  ports_.UpdateConnectionButtons();
  ports_.SetWaitCursor(false);
}
