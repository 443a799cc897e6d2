// The comma-separated number lists of the auto-run texts.
#pragma once

#include <cstdint>
#include <string>

// Field k (from 0) of the list as a 16-bit number: the decimal value of the
// text between the k-th and the next comma; 0 when the list has no field k.
uint16_t AutoRunListField(const std::string& list, int k);
