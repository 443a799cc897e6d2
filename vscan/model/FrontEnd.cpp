/*
 * Connects controller register 0 so alternating data writes pick a front-end register, then set
 * it.
 */
#include "FrontEnd.h"

#include "RegisterFile.h"

void FrontEnd::Attach(RegisterFile& registers) {
  registers.OnAddress(0, [this] { valueNext_ = false; });
  registers.OnWrite(0, [this](uint8_t value) {
    if (valueNext_)
      Set(index_, value);
    else
      index_ = value % kCount;
    valueNext_ = !valueNext_;
  });
  // A read restarts the pair at the index.
  registers.OnRead(0, [this] {
    valueNext_ = false;
    return Get(index_);
  });
}
