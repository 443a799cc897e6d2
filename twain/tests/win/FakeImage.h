// The image of the tests' own scan user interface: every byte of line i
// (top-down) is FakeLineByte(i); its width is fixed and its depth follows the
// request's scan mode.
#pragma once

#include <cstdint>

constexpr int32_t kFakeWidth = 50;
constexpr int32_t kFakeHeight = 30;

inline uint8_t FakeLineByte(int line) { return static_cast<uint8_t>(line * 7 + 1); }

inline int FakeBitCount(int scanMode) { return scanMode == 0 ? 24 : scanMode == 1 ? 8 : 1; }

// Lines of a bitmap are padded to four bytes.
inline int32_t FakeLineBytes(int bitCount) { return (kFakeWidth * bitCount + 31) / 32 * 4; }

// UI_CloseUI of the tests' scan user interface sets this variable of the
// process's environment, where a test sees it after the library is gone.
constexpr char kFakeClosedVariable[] = "ZqFakeUiClosed";
