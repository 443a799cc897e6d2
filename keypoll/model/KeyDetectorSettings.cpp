/*
 * Builds detector settings from KeyProp in the shape each detector design uses, and writes them
 * back. kFields pairs every setting with its key-name text id, so WriteSettings covers all eight
 * in one loop.
 */
#include "KeyDetectorSettings.h"

#include "PollProfile.h"
#include "PollTexts.h"

#include <algorithm>

namespace {

struct SettingField {
  int textId;
  int16_t KeyDetectorSettings::*field;
};

const SettingField kFields[] = {
    {IDS_KEYTYPE, &KeyDetectorSettings::KeyType},         {IDS_POLLDPI, &KeyDetectorSettings::PollDPI},
    {IDS_KEYWIDTH, &KeyDetectorSettings::KeyWidth},       {IDS_SENSITIVITY, &KeyDetectorSettings::Sensitivity},
    {IDS_PIXELGAP, &KeyDetectorSettings::PixelGap},       {IDS_POLLSCANMODE, &KeyDetectorSettings::PollScanMode},
    {IDS_NUMOFKEY, &KeyDetectorSettings::NumOfKey},       {IDS_WARMUPTIME, &KeyDetectorSettings::WarmUpTime},
};

int16_t ReadClamped(PollProfile& profile, int textId, int def, int low, int high) {
  // A missing or non-numeric value gives def, which is clamped like a read one; KeyWidth 500
  // becomes 200.
  const int value = profile.ReadInt(profile.Text(IDS_KEYPROP), profile.Text(textId), def);
  return int16_t(std::clamp(value, low, high));
}

}  // namespace

KeyDetectorSettings ReadOpticalSettings(PollProfile& profile) {
  KeyDetectorSettings s;
  s.KeyType = int16_t(profile.ReadInt(profile.Text(IDS_KEYPROP), profile.Text(IDS_KEYTYPE), -1));
  s.PollDPI = 150;
  s.KeyWidth = ReadClamped(profile, IDS_KEYWIDTH, 80, 20, 200);
  s.Sensitivity = ReadClamped(profile, IDS_SENSITIVITY, 20, 2, 60);
  s.PixelGap = ReadClamped(profile, IDS_PIXELGAP, 5, 3, 50);
  s.PollScanMode = 1;
  s.NumOfKey = 6;
  // With KeyType absent (-1) or set to button, the INI's three optical values give way to their
  // defaults and the type becomes optical.
  if (s.KeyType == -1 || s.KeyType == kKeyButton) {
    s.Sensitivity = 20;
    s.PixelGap = 5;
    s.KeyWidth = 80;
    s.KeyType = kKeyOptical;
  }
  return s;
}

KeyDetectorSettings ReadButtonSettings(PollProfile& profile) {
  KeyDetectorSettings s;
  s.KeyType = kKeyButton;
  // These five are -1 here, and WriteSettings stores them as -1; NumOfKey is read unclamped.
  s.PollDPI = s.KeyWidth = s.Sensitivity = s.PixelGap = s.PollScanMode = -1;
  s.WarmUpTime = 0;
  s.NumOfKey = int16_t(profile.ReadInt(profile.Text(IDS_KEYPROP), profile.Text(IDS_NUMOFKEY), 6));
  return s;
}

void WriteSettings(PollProfile& profile, const KeyDetectorSettings& settings) {
  for (const SettingField& f : kFields)
    profile.WriteInt(profile.Text(IDS_KEYPROP), profile.Text(f.textId), settings.*f.field);
}
