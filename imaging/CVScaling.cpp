/*
 * Records the count only after a successful allocation, so a failure leaves it at 0.
 */
#include "CVScaling.h"

#include "AllocZeroed.h"

int CVScaling::AllocBuf(int32_t count) {
  m_values[2] = 0;
  if (count < 0 || !AllocZeroed(m_buffer, static_cast<size_t>(count))) return 0;
  m_values[2] = count;
  return 1;
}
