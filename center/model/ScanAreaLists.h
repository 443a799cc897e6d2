// A scan area's two number lists (ScanParam<n>, ScanPost<n> of section
// scan_rect) as the control center reads them: the scan user interface's
// list syntax, taken without range checks, with the control center's own
// values for numbers missing from a short list.
#pragma once

#include <string>

#include "ScanRecords.h"

namespace scan_area_lists {

// What a missing key reads as.
inline constexpr char kDefaultScanParam[] = "1,1,1,0,0,300,25,25,25,25,0,2,128,0,0,0,829,1170";
inline constexpr char kDefaultScanPost[] = "1,1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";

ScanRequest Decode(const std::string& scanParam, const std::string& scanPost);
std::string EncodeScanParam(const ScanRequest& request);
std::string EncodeScanPost(const ScanRequest& request);

}  // namespace scan_area_lists
