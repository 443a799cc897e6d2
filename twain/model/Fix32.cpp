#include "Fix32.h"

#include <cmath>

TW_FIX32 ToFix32(double value) {
  // Rounded half away from zero; the arithmetic shift keeps the sign in the
  // whole part and leaves a positive fraction (-0.5 is -1 + 32768/65536).
  const long scaled = std::lround(value * 65536.0);
  TW_FIX32 fix;
  fix.Whole = static_cast<TW_INT16>(scaled >> 16);
  fix.Frac = static_cast<TW_UINT16>(scaled & 0xFFFF);
  return fix;
}

double FromFix32(TW_FIX32 value) { return value.Whole + value.Frac / 65536.0; }

TW_UINT32 Fix32Item(TW_FIX32 value) {
  return static_cast<TW_UINT16>(value.Whole) | (static_cast<TW_UINT32>(value.Frac) << 16);
}

TW_FIX32 Fix32OfItem(TW_UINT32 item) {
  TW_FIX32 fix;
  fix.Whole = static_cast<TW_INT16>(item & 0xFFFF);
  fix.Frac = static_cast<TW_UINT16>(item >> 16);
  return fix;
}

int WholeOfItem(TW_UINT32 item) { return static_cast<TW_INT16>(item & 0xFFFF); }
