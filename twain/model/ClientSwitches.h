// Behaviour the source switches on for some client applications, found by
// the application's product name (spaces trimmed, case ignored).
#pragma once

#include "TwainRecords.h"

struct ClientSwitches {
  int qualityMode;    // a scan quality to set before the dialog; -1 for none
  int presetFlag;     // passed to the dialog's creation
  int presetImaging;  // the fixed memory buffer sizes
  int pageManager;    // an early end of a memory transfer is a cancel
};

ClientSwitches ClientSwitchesOf(const TW_IDENTITY& app);
