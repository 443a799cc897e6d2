/*
 * Drives a scan band by band: Allocate sizes a locked band buffer from the output geometry, Run
 * calls ReadBand until the image height is reached or reading stops, handing each band to store
 * and any shortfall to fill, and Finish drops the progress window and the band.
 */
#include "BandLoop.h"

bool BandLoop::CheckGeometry() {
  if (s_.OutLineBytes > 0 && s_.OutHeader.biHeight > 0) return true;
  // The scan set-up failed: no line will come.
  ui_.DisplayErrorMsg(0);
  return false;
}

void BandLoop::ShowError(int16_t textId) { ui_.DisplayErrorMsg(textId); }

bool BandLoop::Allocate() {
  Free();
  const uint32_t bytes = AllocScanBuffer(memory_, s_.OutLineBytes, s_.OutHeader.biHeight, limits_, band_);
  if (!band_) return false;
  bytes_ = static_cast<uint8_t*>(memory_.Lock(band_));
  // Whole lines that fit the granted bytes, e.g. 65536 bytes of 3000-byte lines gives 21;
  // CheckGeometry must have passed so the divisor is positive.
  lines_ = static_cast<int>(bytes / static_cast<uint32_t>(s_.OutLineBytes));
  return bytes_ != nullptr;
}

void BandLoop::Free() {
  if (!band_) return;
  memory_.Unlock(band_);
  memory_.Free(band_);
  band_ = nullptr;
  bytes_ = nullptr;
  lines_ = 0;
}

BandLoop::Read BandLoop::ReadBand(int linesSoFar, int& n) {
  int stopped = 0;
  n = ui_.Scan(bytes_, lines_, &stopped);
  if (n < 0) n = 0;
  if (n > lines_) n = lines_;
  bool cancelled = stopped != 0;
  if (shell_.HasProgress()) {
    // Percent done in 64 bits: 500 lines so far plus 100 new of a 1200-line image gives 50.
    shell_.SetProgress(static_cast<int>((int64_t{linesSoFar} + n) * 100 / Height()));
    cancelled = shell_.PumpProgress() || cancelled;
  }
  if (cancelled || s_.CloseDue) return Read::Cancelled;
  if (n > 0) return Read::Lines;
  const bool cutShort = linesSoFar > 0 && linesSoFar < Height();
  return cutShort && !ui_.IsScannerReady() ? Read::Lost : Read::End;
}

XferResult BandLoop::Run(const std::function<void(int n, int sofar)>& store,
                         const std::function<void(int missing)>& fill) {
  int sofar = 0;
  Read read = Read::End;
  for (;;) {
    int n = 0;
    read = ReadBand(sofar, n);
    if (read == Read::Cancelled) return kXferCancelled;
    if (read != Read::Lines) break;
    // The scanner never delivers past the image; a longer answer is cut.
    if (n > Height() - sofar) n = Height() - sofar;
    store(n, sofar);
    sofar += n;
    if (sofar >= Height()) break;
  }
  // Nothing stored at all fails as well, even with the scanner still there.
  if (sofar == 0 || read == Read::Lost) {
    ui_.DisplayErrorMsg(0);
    return kXferFailed;
  }
  if (sofar < Height()) fill(Height() - sofar);
  return kXferComplete;
}

void BandLoop::Finish() {
  if (shell_.HasProgress()) shell_.DestroyProgress();
  // The band is unlocked before it is freed.
  Free();
}

void BandLoop::EndScan() {
  if (!s_.ScanOpen) return;
  ui_.ScanEnd();
  s_.ScanOpen = false;
}
