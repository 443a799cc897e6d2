// The eight settings of a key detector, kept in section KeyProp of the
// poller's INI file.
#pragma once

#include <cstdint>

class PollProfile;

struct KeyDetectorSettings {
  int16_t KeyType = 0;
  int16_t PollDPI = 0;
  int16_t KeyWidth = 0;
  int16_t Sensitivity = 0;
  int16_t PixelGap = 0;
  int16_t PollScanMode = 0;
  int16_t NumOfKey = 0;
  int16_t WarmUpTime = 0;
};

enum KeyType : int16_t { kKeyNone = 0, kKeyOptical = 1, kKeyButton = 2 };

// Read from KeyProp as each detector design takes them.
KeyDetectorSettings ReadOpticalSettings(PollProfile& profile);
KeyDetectorSettings ReadButtonSettings(PollProfile& profile);
// The eight values written as decimal numbers into KeyProp.
void WriteSettings(PollProfile& profile, const KeyDetectorSettings& settings);
