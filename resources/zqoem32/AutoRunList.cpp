/*
 * Skips k commas from the start, then converts the text up to the next comma (or the end) with
 * DecimalValue, cut to 16 bits by the cast.
 */
#include "AutoRunList.h"

#include "DecimalValue.h"

uint16_t AutoRunListField(const std::string& list, int k) {
  size_t start = 0;
  for (int i = 0; i < k; ++i) {
    const size_t comma = list.find(',', start);
    if (comma == std::string::npos) return 0;
    start = comma + 1;
  }
  const size_t end = list.find(',', start);
  return static_cast<uint16_t>(DecimalValue(list.substr(start, end == std::string::npos ? end : end - start).c_str()));
}
