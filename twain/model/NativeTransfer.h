// The native transfer: the whole image as a bottom-up bitmap in one movable
// block that becomes the application's.
#pragma once

#include "BandLoop.h"

class NativeTransfer {
 public:
  NativeTransfer(BandLoop& loop, TwainMemory& memory) : loop_(loop), memory_(memory) {}
  // The image's handle on kXferComplete, else null.
  XferResult ScanToDib(const BmpInfoHeader& header, TW_HANDLE& image);

 private:
  XferResult Fill(uint8_t* pixels);

  BandLoop& loop_;
  TwainMemory& memory_;
};
