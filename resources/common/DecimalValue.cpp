/*
 * Reads an optional sign and leading digits into a long long, then clamps the result to the int
 * range.
 */
#include "DecimalValue.h"

#include <climits>

int DecimalValue(const char* text) {
  if (!text) return 0;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Stopping once past INT_MAX + 1 keeps the long long from overflowing on long digit runs;
    // INT_MAX + 1 itself is kept so that "-2147483648" negates to exactly INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
