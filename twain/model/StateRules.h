// The TWAIN states in which each triplet that the source answers is allowed.
#pragma once

#include "TwainRecords.h"

struct StateRule {
  TW_UINT16 dat;
  TW_UINT16 msg;
  int lowest;   // TWAIN states 3 to 7
  int highest;
};

// The rule of a supported triplet; null for a message the source does not
// answer for that data type.
const StateRule* FindStateRule(TW_UINT16 dat, TW_UINT16 msg);
// Whether the source knows the data type in the group at all.
bool IsKnownDataType(TW_UINT32 dg, TW_UINT16 dat);
// Whether the triplet only reads the source's state (a transfer never does).
bool IsQuery(TW_UINT16 dat, TW_UINT16 msg);
