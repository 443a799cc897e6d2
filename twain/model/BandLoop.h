// The band loop that all three transfers share: the band buffer, the reading
// of one band from the scan user interface with progress and cancel, and the
// loop over a whole image.
#pragma once

#include "ScanBuffer.h"
#include "ScanUi.h"
#include "SourceSession.h"
#include "SourceShell.h"

#include <functional>

// Results of the transfer engines.
enum XferResult : TW_UINT16 {
  kXferFailed = 0,
  kXferCancelled = 1,
  kXferNoMemory = 2,
  kXferStrip = 3,
  kXferComplete = 4,
};

class BandLoop {
 public:
  BandLoop(SourceSession& session, ScanUi& ui, SourceShell& shell, TwainMemory& memory, const BufferLimits& limits)
      : s_(session), ui_(ui), shell_(shell), memory_(memory), limits_(limits) {}
  ~BandLoop() { Free(); }
  BandLoop(const BandLoop&) = delete;
  BandLoop& operator=(const BandLoop&) = delete;

  // The output geometry that the scan set-up returned is usable; else the
  // session's error is shown.
  bool CheckGeometry();
  void ShowError(int16_t textId);
  bool PageManager() const { return s_.Client.pageManager != 0; }
  // Bands come top-down with red-green-blue pixels (the memory order).
  bool TopDownBands() const { return s_.CurrentRequest.DibOrder == 0; }
  int32_t Height() const { return s_.OutHeader.biHeight; }
  int32_t LineBytes() const { return s_.OutLineBytes; }
  int BitCount() const { return s_.OutHeader.biBitCount; }

  // The band of the image's geometry; false when none can be had.
  bool Allocate();
  void Free();
  bool HasBand() const { return band_ != nullptr; }
  uint8_t* Band() { return bytes_; }
  int BandLines() const { return lines_; }

  // Lost: no line came before the image's end and the scanner no longer
  // answers (unplugged during the scan).
  enum class Read { Lines, End, Lost, Cancelled };
  // One band: n lines into the band, with progress after linesSoFar.
  Read ReadBand(int linesSoFar, int& n);

  // Reads bands until the end or a cancel, storing each with store(n, sofar).
  // Lines that did not come are left to fill(missing lines); an image whose
  // scanner was lost fails with the session's error shown.
  XferResult Run(const std::function<void(int n, int sofar)>& store, const std::function<void(int missing)>& fill);

  // Ends the transfer's use of the band and the progress window.
  void Finish();
  // UI_ScanEnd for a transfer that cannot go on.
  void EndScan();

 private:
  SourceSession& s_;
  ScanUi& ui_;
  SourceShell& shell_;
  TwainMemory& memory_;
  BufferLimits limits_;
  TW_HANDLE band_ = nullptr;
  uint8_t* bytes_ = nullptr;
  int lines_ = 0;
};
