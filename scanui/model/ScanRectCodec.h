// The number lists of a scan area in section scan_rect of scanui.ini: 18
// numbers for the request's parameter block (ScanParam<n>) and 33 for its
// post-processing part (ScanPost<n>). The scan dialog and the control center
// both read and write these keys through this one codec.
#pragma once

#include <string>

#include "ScanRecords.h"

// What reading a list needs to know beside the text.
struct ScanAreaLimits {
  int minResolution = 10, maxResolution = 4800;  // the caps' range when the scanner answered
  int16_t oemGamma = 0;
  int filterCount = 6, patternCount = 12;
  bool modelChanged = false;
  bool haveDefaultExposure = false;  // replaces the exposures when the model changed
  int16_t defaultExposure[4] = {};
};

class ScanRectCodec {
 public:
  // The next comma-separated number from pos, moving pos past its comma; the
  // default for an empty or missing token. Saturates outside the int range.
  static int NextNumber(const std::string& text, size_t& pos, int defaultValue);
  static std::string FormatScanParam(const ScanRequest& request);
  static std::string FormatScanPost(const ScanRequest& request);
  static void ParseScanArea(ScanRequest& request, const std::string& scanParam, const std::string& scanPost,
                            const ScanAreaLimits& limits);
};

// The five tone sets (+75 to +114) as one aligned copy: the record is packed.
using ToneSets = int16_t[5][4];
void WriteTones(ScanRequest& request, const ToneSets& tones);
// The pass-through value: a double in the 8 bytes from Reserved2 (+129).
void SetPassThrough(ScanRequest& request, double value);

// The 16-bit value that a list's range tests look at.
int16_t Low16(int value);
// A window edge in hundredths of an inch, rounded to the nearest.
int Hundredths(float inches);
