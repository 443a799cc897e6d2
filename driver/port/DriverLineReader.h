#pragma once

#include "CLineDecoder.h"

// The driver's own image reader, used in port mode 4 and always raw: its
// refill reads scanner register 1 (the image data) with SC_CmdRead.
CLineDecoder& TheLineReader();
