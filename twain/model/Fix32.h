// TWAIN's fixed-point numbers: a signed whole part and a fraction in 65536ths.
// As a capability item the whole part sits in the low 16 bits.
#pragma once

#include "TwainRecords.h"

TW_FIX32 ToFix32(double value);
double FromFix32(TW_FIX32 value);
TW_UINT32 Fix32Item(TW_FIX32 value);
TW_FIX32 Fix32OfItem(TW_UINT32 item);
// The whole part of an item that holds a FIX32.
int WholeOfItem(TW_UINT32 item);
