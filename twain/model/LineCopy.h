// Copying lines between the scanner's order and a bitmap's.
#pragma once

#include <cstdint>

// Copies n lines of lineBytes so that the source's first line lands last;
// 24-bit lines have red and blue swapped on the way.
void CopyLinesReversed(uint8_t* destination, const uint8_t* source, int n, int32_t lineBytes, int bitCount);
