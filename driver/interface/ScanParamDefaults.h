// The default capability record, the default scan parameters and the
// safe-parameter clamping of a scan window against the scanner's configuration.
#pragma once

#include "ScanRecords.h"

// The record used while no scanner is connected; bytes not named are zero.
void FillDefaultCaps(ScannerCaps& caps);

// Writes the default parameter block of caps: 1, or 0 (block untouched) when
// caps has no usable base resolution.
int FillDefaultScanParam(const ScannerCaps& caps, ScanParamBlock& block);

// Writes the defaults of the post-processing part and the line order.
void FillDefaultPostProcessing(ScanRequest& request);

// Brings block within what the scanner can do: paper source and channel into
// their ranges, the window onto the glass. 1, or 0 (block untouched) when
// caps has no usable base resolution.
int ClampScanParam(const ScannerCaps& caps, ScanParamBlock& block);
