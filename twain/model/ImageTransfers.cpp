/*
 * Turns the native, file and memory engines' results into TWAIN return and condition codes, the
 * pending count and the state. Every ending result passes through Finished, which closes the
 * dialog's scan session when the last pending image is done. Unfinished first forces the count to
 * one, so a failure or cancel counts as the last image. A memory strip with rows still to come
 * skips Finished.
 */
#include "ImageTransfers.h"

#include <algorithm>

// After a failure or a cancel one image stays pending, so that the
// application's MSG_ENDXFER ends the acquisition.
Outcome ImageTransfers::Unfinished(TW_UINT16 rc, TW_UINT16 cc, int state) {
  s_.PendingCount = 1;
  s_.SourceState = state;
  return {rc, cc};
}

// The last image's transfer ended one way or another.
Outcome ImageTransfers::Finished(Outcome outcome) {
  // EndSession itself does nothing when the session is already closed, so this may run more than
  // once.
  if (s_.PendingCount == 1) EndSession();
  return outcome;
}

Outcome ImageTransfers::NothingScanned() { return Finished(Unfinished(TWRC_CANCEL, TWCC_SUCCESS, 700)); }

Outcome ImageTransfers::NativeXfer(TW_HANDLE& image) {
  switch (native_.ScanToDib(s_.OutHeader, image)) {
    case kXferComplete: s_.SourceState = 700; return Finished({TWRC_XFERDONE, TWCC_SUCCESS});
    case kXferCancelled: return Finished(Unfinished(TWRC_CANCEL, TWCC_SUCCESS, 700));
    case kXferNoMemory: return Finished(Unfinished(TWRC_FAILURE, TWCC_LOWMEMORY, s_.SourceState));
    default: return Finished(Unfinished(TWRC_FAILURE, TWCC_OPERATIONERROR, s_.SourceState));
  }
}

Outcome ImageTransfers::FileXfer() {
  switch (file_.ScanToBmpFile(s_.FileName, s_.OutHeader)) {
    case kXferComplete: s_.SourceState = 700; return Finished({TWRC_XFERDONE, TWCC_SUCCESS});
    case kXferCancelled: return Finished(Unfinished(TWRC_CANCEL, TWCC_SUCCESS, 700));
    default: return Finished(Unfinished(TWRC_FAILURE, TWCC_OPERATIONERROR, s_.SourceState));
  }
}

Outcome ImageTransfers::MemXfer(TW_IMAGEMEMXFER& xfer) {
  const int32_t lineBytes = s_.OutLineBytes;
  uint8_t* buffer = nullptr;
  // A buffer shorter than one line could never receive a row.
  if (lineBytes > 0 && xfer.Memory.Length >= uint32_t(lineBytes) && xfer.Memory.TheMem) {
    if (xfer.Memory.Flags & TWMF_HANDLE)
      buffer = static_cast<uint8_t*>(memory_.Lock(xfer.Memory.TheMem));
    else if (xfer.Memory.Flags & TWMF_POINTER)
      buffer = static_cast<uint8_t*>(xfer.Memory.TheMem);
  }
  // With no usable buffer the call fails. When lineBytes is not positive, the strip engine is
  // still called, with a null buffer and zero rows wanted.
  if (!buffer && lineBytes > 0) return Finished(Failed(TWCC_BADVALUE));
  const int rowsSoFar = strips_.RowsSoFar();
  const int64_t fit = lineBytes > 0 ? xfer.Memory.Length / uint32_t(lineBytes) : 0;
  // Whole lines that fit the buffer, but never past the last row. Example: 65536 bytes with
  // 3000-byte lines fit 21 lines, and with 10 rows left only 10 are asked.
  const int wanted = static_cast<int>(std::min<int64_t>(fit, int64_t{s_.OutHeader.biHeight} - rowsSoFar));
  int rows = 0;
  const XferResult result = strips_.ScanMemStrip(buffer, wanted, rows);
  // The handle is unlocked whatever the strip's result, so it is not left locked on failure or
  // cancel.
  if (buffer && (xfer.Memory.Flags & TWMF_HANDLE)) memory_.Unlock(xfer.Memory.TheMem);
  xfer.Compression = TWCP_NONE;
  xfer.BytesPerRow = uint32_t(lineBytes);
  xfer.Columns = uint32_t(s_.OutHeader.biWidth);
  xfer.Rows = uint32_t(rows);
  xfer.XOffset = 0;
  xfer.YOffset = uint32_t(rowsSoFar);
  xfer.BytesWritten = uint32_t(rows) * uint32_t(lineBytes);
  // kXferStrip means rows remain: plain success without XFERDONE, and without Finished, so the
  // session stays open.
  switch (result) {
    case kXferStrip: s_.SourceState = 700; return Succeeded();
    case kXferComplete: s_.SourceState = 700; return Finished({TWRC_XFERDONE, TWCC_SUCCESS});
    case kXferCancelled: return Finished(Unfinished(TWRC_CANCEL, TWCC_SUCCESS, 700));
    default: return Finished(Unfinished(TWRC_FAILURE, TWCC_OPERATIONERROR, 600));
  }
}

void ImageTransfers::EndTransfer() {
  loop_.Finish();
  strips_.Reset();
  loop_.EndScan();
  s_.NothingToScan = false;
}

void ImageTransfers::EndSession() {
  if (!s_.UiSessionOpen) return;
  s_.UiSessionOpen = false;
  ui_.EndScanSession();
}
