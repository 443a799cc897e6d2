/*
 * Implements the busy waits on GetTickCount; unsigned subtraction keeps Spin right across a wrap,
 * and Passed compares through a signed difference.
 */
#include "PortWaits.h"

#include <windows.h>

namespace PortWaits {

uint32_t Now() { return GetTickCount(); }

void Spin(uint32_t ms) {
  const uint32_t start = Now();
  while (Now() - start < ms) {
  }
}

uint32_t AlignedDeadline(uint32_t ms) {
  const uint32_t start = Now();
  uint32_t now = start;
  while (now == start) now = Now();
  return now + ms;
}

bool Passed(uint32_t deadline) { return static_cast<int32_t>(Now() - deadline) > 0; }

}  // namespace PortWaits
