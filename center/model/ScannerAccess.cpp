/*
 * Both helpers work only through ScannerApi and JobUi; the lock wait polls in 100 ms tries.
 */
#include "ScannerAccess.h"

namespace {

constexpr unsigned kLockWaitMs = 10000;
constexpr int kLockTryMs = 100;
constexpr int kScannerNotFound = 35;

}  // namespace

void* AcquireScanPort(ScannerApi& scanner, JobUi& ui) {
  const unsigned start = ui.NowMs();
  for (;;) {
    if (void* token = scanner.GetScanPort(kLockTryMs)) return token;
    // The unsigned subtraction keeps the elapsed time right across a wrap of NowMs; a closing
    // program ends the wait at once.
    if (ui.Closing() || ui.NowMs() - start >= kLockWaitMs) return nullptr;
    ui.DispatchPending();
  }
}

bool EnsureScannerReady(ScannerApi& scanner, JobUi& ui) {
  // A connect is tried only when the scanner does not already answer.
  if (scanner.IsScannerReady() || scanner.ConnectScannerAuto()) return true;
  ui.Warn(ui.Text(kScannerNotFound));
  return false;
}
