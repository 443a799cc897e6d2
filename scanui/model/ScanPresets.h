// The three preset scan requests of the scan dialog (commands 2010-2012)
// and how one is laid over a scan area's request.
#pragma once

#include "ScanRecords.h"

namespace preset_ids {
constexpr unsigned kPresetA = 2010, kPresetB = 2011, kPresetC = 2012;
}

// The built-in request of a preset command; the colour 300-dpi preset A for
// any other id.
ScanRequest PresetRequest(unsigned command);

// The request with the area's own sequence number and window.
ScanRequest KeepAreaPlace(const ScanRequest& request, const ScanRequest& area);

// The preset over the area's request: the driver's default exposure and the
// edition's gamma when a default request was had, the area's own sequence
// number and window.
ScanRequest ApplyPreset(unsigned command, const ScanRequest& area, const ScanRequest* driverDefault,
                        int16_t oemGamma);
