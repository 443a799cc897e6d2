// The memory transfer: the image in strips into the application's buffers,
// one strip per call, from a band read ahead.
#pragma once

#include "BandLoop.h"

class MemoryTransfer {
 public:
  explicit MemoryTransfer(BandLoop& loop) : loop_(loop) {}

  // Up to rowsWanted lines into destination; rows is what was delivered.
  XferResult ScanMemStrip(uint8_t* destination, int rowsWanted, int& rows);
  // Rows delivered before the next strip of this image.
  int RowsSoFar() const { return delivered_; }
  // Forgets the image under way (its band is the loop's).
  void Reset();

 private:
  XferResult Start();
  XferResult ReadAhead();
  void Copy(uint8_t* destination, int rows);
  XferResult End(XferResult result);

  BandLoop& loop_;
  bool started_ = false;
  int scanned_ = 0;
  int delivered_ = 0;
  int held_ = 0;
  int next_ = 0;  // first held line in the band
};
