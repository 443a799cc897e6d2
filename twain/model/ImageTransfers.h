// The three transfer triplets: the engines' results turned into return and
// condition codes, the pending count and the state.
#pragma once

#include "BandLoop.h"
#include "FileTransfer.h"
#include "MemoryTransfer.h"
#include "NativeTransfer.h"

class ImageTransfers {
 public:
  ImageTransfers(SourceSession& session, ScanUi& ui, SourceShell& shell, TwainMemory& memory,
                 const BufferLimits& limits)
      : s_(session), ui_(ui), memory_(memory), loop_(session, ui, shell, memory, limits), native_(loop_, memory),
        file_(loop_), strips_(loop_) {}

  Outcome NativeXfer(TW_HANDLE& image);
  Outcome MemXfer(TW_IMAGEMEMXFER& xfer);
  Outcome FileXfer();
  // The transfer of an acquisition that had nothing to scan: cancelled.
  Outcome NothingScanned();
  // The end of a transfer (MSG_ENDXFER, reset, disable, close): the band and
  // the progress window go, and a scan still set up is ended.
  void EndTransfer();
  // UI_EndScanSession for a session that the dialog's Scan opened, once.
  void EndSession();

 private:
  Outcome Finished(Outcome outcome);
  Outcome Unfinished(TW_UINT16 rc, TW_UINT16 cc, int state);

  SourceSession& s_;
  ScanUi& ui_;
  TwainMemory& memory_;
  BandLoop loop_;
  NativeTransfer native_;
  FileTransfer file_;
  MemoryTransfer strips_;
};
