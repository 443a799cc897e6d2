/*
 * Delivers one image in strips. The first ScanMemStrip starts the scan and allocates the band;
 * later calls read a new band only once none is held, then copy as many held lines as asked.
 * scanned_ counts lines read, delivered_ lines handed out, held_ lines still waiting and next_ the
 * first of them. End finishes the loop and resets all of this on any result but a strip.
 */
#include "MemoryTransfer.h"

#include "LineCopy.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int16_t kTextOutOfMemory = 2203;
}

void MemoryTransfer::Reset() {
  started_ = false;
  scanned_ = delivered_ = held_ = next_ = 0;
}

XferResult MemoryTransfer::End(XferResult result) {
  if (result != kXferStrip) {
    loop_.Finish();
    Reset();
  }
  return result;
}

XferResult MemoryTransfer::Start() {
  if (!loop_.CheckGeometry()) return kXferFailed;
  if (!ImageFits(loop_.LineBytes(), loop_.Height(), loop_.BitCount()) || !loop_.Allocate()) {
    loop_.ShowError(kTextOutOfMemory);
    loop_.EndScan();
    return kXferFailed;
  }
  started_ = true;
  return kXferStrip;
}

XferResult MemoryTransfer::ReadAhead() {
  int n = 0;
  switch (loop_.ReadBand(scanned_, n)) {
    case BandLoop::Read::Cancelled: return kXferCancelled;
    case BandLoop::Read::Lost:
      loop_.ShowError(0);
      return kXferFailed;
    case BandLoop::Read::End:
      // A scan that ends before any line is read is a failure, not an empty image.
      if (scanned_ == 0) {
        loop_.ShowError(0);
        return kXferFailed;
      }
      // A scan that ends short is complete, unless the client's pageManager switch makes it a
      // cancel.
      return scanned_ < loop_.Height() && loop_.PageManager() ? kXferCancelled : kXferComplete;
    case BandLoop::Read::Lines: break;
  }
  // Lines past the image's height are dropped from the band.
  held_ = std::min(n, loop_.Height() - scanned_);
  next_ = 0;
  scanned_ += held_;
  return kXferStrip;
}

void MemoryTransfer::Copy(uint8_t* destination, int rows) {
  const int32_t lineBytes = loop_.LineBytes();
  if (loop_.TopDownBands()) {
    std::memcpy(destination, loop_.Band() + int64_t{next_} * lineBytes, size_t(rows) * lineBytes);
    next_ += rows;
  } else {
    // Bottom-up bands give their top lines from the band's end.
    CopyLinesReversed(destination, loop_.Band() + (int64_t{next_} + held_ - rows) * lineBytes, rows, lineBytes,
                      loop_.BitCount());
  }
  held_ -= rows;
  delivered_ += rows;
}

XferResult MemoryTransfer::ScanMemStrip(uint8_t* destination, int rowsWanted, int& rows) {
  rows = 0;
  if (!started_) {
    const XferResult start = Start();
    if (start != kXferStrip) return End(start);
  }
  if (held_ == 0) {
    const XferResult read = ReadAhead();
    if (read != kXferStrip) return End(read);
  }
  rows = std::min(held_, rowsWanted);
  Copy(destination, rows);
  return End(delivered_ < loop_.Height() ? kXferStrip : kXferComplete);
}
