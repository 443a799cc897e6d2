#pragma once

#include <array>
#include <cstdint>

class RegisterFile;

// The analog front end's register bank, reached through controller register
// 0: after an address cycle to register 0 the first data write names a front
// -end register and the second writes it; a data read returns the named one.
class FrontEnd {
 public:
  static constexpr int kCount = 64;

  void Attach(RegisterFile& registers);

  uint8_t Get(int reg) const { return regs_[reg % kCount]; }
  void Set(int reg, uint8_t value) { regs_[reg % kCount] = value; }

 private:
  std::array<uint8_t, kCount> regs_{};
  int index_ = 0;
  bool valueNext_ = false;
};
