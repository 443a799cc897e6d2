/*
 * Holds the settings panel's edit state over a caller-owned ScanRequest: the selected value, the
 * tone set and the exposure colour. SetRequest attaches the request; most reads and edits do
 * nothing, or return 0, while it is null. Step turns a step-button id into a signed amount and
 * writes the new value only when it stays within ranges_, reporting which kind of value changed.
 * Tone fields are reached by byte offset and memcpy because the record is packed.
 */
#include "SettingPanelModel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kDefaultMaxResolution = 4800;

}  // namespace

// ranges_ is indexed by value index, so its order must follow the kValue constants. The resolution
// range runs from 10 to the given maximum, or to 4800 when none is given.
SettingPanelModel::SettingPanelModel(int maxResolution, bool noTrueGray)
    : noTrueGray_(noTrueGray),
      digits_(maxResolution > 9999 ? 5 : 4),
      ranges_{{10, maxResolution > 0 ? maxResolution : kDefaultMaxResolution},
              {0, 255},
              {-100, 100},
              {-100, 100},
              {-100, 100},
              {-100, 100},
              {-100, 100},
              {0, 255}} {}

void SettingPanelModel::Restore(int toneSet, int valueIndex) {
  toneSet_ = std::clamp(toneSet, 0, 3);
  valueIndex_ = std::clamp(valueIndex, 0, kPanelValueCount - 1);
  // Threshold is never stored as the last value, so FollowImageType can return to the value
  // selected before it.
  if (valueIndex_ != kValueThreshold) lastValueIndex_ = valueIndex_;
}

void SettingPanelModel::SetRequest(ScanRequest* request, int defaultChannel) {
  request_ = request;
  if (!request_) return;
  // Clamping and writing back means the request holds a set within 0 to 3 from here on.
  toneSet_ = std::clamp<int>(request_->Param.ImgChannel, 0, 3);
  request_->Param.ImgChannel = static_cast<int16_t>(toneSet_);
  CorrectToneSet(defaultChannel);
}

void SettingPanelModel::CorrectToneSet(int defaultChannel) {
  // Applies only when set 0 is not allowed and set 0 is selected. The clamped defaultChannel then
  // replaces it, for example 0 becomes 1.
  if (!request_ || ToneSetZeroEnabled() || toneSet_ != 0) return;
  toneSet_ = std::clamp(defaultChannel, 1, 3);
  request_->Param.ImgChannel = static_cast<int16_t>(toneSet_);
}

size_t SettingPanelModel::ToneOffset(int index, int toneSet) {
  // Example: set 2 lies 4 bytes past the start of the chosen array.
  const size_t element = sizeof(int16_t) * static_cast<size_t>(toneSet);
  switch (index) {
    case kValueExposure: return offsetof(ScanRequest, Param) + offsetof(ScanParamBlock, Exposure) + element;
    case kValueToneA: return offsetof(ScanRequest, ToneA) + element;
    case kValueToneB: return offsetof(ScanRequest, ToneB) + element;
    case kValueToneD: return offsetof(ScanRequest, ToneD) + element;
    case kValueToneC: return offsetof(ScanRequest, ToneC) + element;
    // Resolution and threshold never reach here, because ReadValue and WriteValue handle them
    // first.
    default: return offsetof(ScanRequest, ToneE) + element;
  }
}

// The fields lie unaligned in the packed record, so they are copied bytewise.
int16_t SettingPanelModel::Tone(int index, int toneSet) const {
  int16_t value = 0;
  std::memcpy(&value, reinterpret_cast<const char*>(request_) + ToneOffset(index, toneSet), sizeof value);
  return value;
}

void SettingPanelModel::SetTone(int index, int toneSet, int value) {
  const int16_t narrow = static_cast<int16_t>(value);
  std::memcpy(reinterpret_cast<char*>(request_) + ToneOffset(index, toneSet), &narrow, sizeof narrow);
}

int SettingPanelModel::ReadValue(int index, int toneSet) const {
  if (!request_) return 0;
  if (index == kValueResolution) return request_->Param.Resolution;
  if (index == kValueThreshold) return request_->Param.Threshold;
  return Tone(index, toneSet);
}

void SettingPanelModel::WriteValue(int index, int toneSet, int value) {
  if (!request_) return;
  if (index == kValueResolution) {
    request_->Param.Resolution = static_cast<int16_t>(value);
  } else if (index == kValueThreshold) {
    // The threshold is stored in 8 bits, so the value is truncated to uint8_t.
    request_->Param.Threshold = static_cast<uint8_t>(value);
  } else if (index == kValueExposure && noTrueGray_) {
    // Without true gray, the exposure is written to all four sets so that they stay equal.
    for (int set = 0; set < 4; ++set) request_->Param.Exposure[set] = static_cast<int16_t>(value);
  } else {
    SetTone(index, toneSet, value);
  }
}

int SettingPanelModel::DisplayValue() const {
  if (!request_) return 0;
  // exposureColour_ 0 to 2 selects sets 1 to 3.
  if (valueIndex_ == kValueExposure) return request_->Param.Exposure[exposureColour_ + 1];
  // Shown inverted around 128, so that a larger shown value means a lower threshold.
  if (valueIndex_ == kValueThreshold) return std::clamp(128 - request_->Param.Threshold, -127, 128);
  if (ColourMaster())
    return std::max({ReadValue(valueIndex_, 1), ReadValue(valueIndex_, 2), ReadValue(valueIndex_, 3)});
  return ReadValue(valueIndex_, toneSet_);
}

void SettingPanelModel::FollowImageType() {
  // In image type 2, any value after exposure in index order gives way to threshold. Leaving type
  // 2 restores the remembered value.
  if (ImageType() == 2) {
    if (valueIndex_ > kValueExposure) valueIndex_ = kValueThreshold;
  } else if (valueIndex_ == kValueThreshold) {
    valueIndex_ = lastValueIndex_;
  } else {
    lastValueIndex_ = valueIndex_;
  }
}

bool SettingPanelModel::SelectValue(int index) {
  if (index == valueIndex_ || index < 0 || index >= kPanelValueCount) return false;
  valueIndex_ = index;
  if (index != kValueThreshold) lastValueIndex_ = index;
  return true;
}

bool SettingPanelModel::SelectToneSet(int toneSet) {
  if (toneSet == toneSet_ || toneSet < 0 || toneSet > 3 || !request_) return false;
  toneSet_ = toneSet;
  request_->Param.ImgChannel = static_cast<int16_t>(toneSet);
  // Resolution and exposure are not chosen per tone set, so changing the set moves the selection
  // to tone A.
  if (valueIndex_ == kValueResolution || valueIndex_ == kValueExposure) SelectValue(kValueToneA);
  FollowImageType();
  return true;
}

void SettingPanelModel::ToggleColourTable() {
  if (request_) request_->NoColorTable = request_->NoColorTable ? 0 : 1;
}

int SettingPanelModel::StepAmount(int buttonId, int valueIndex, bool trueGray, int digits) {
  // Indexed from kFirstStepButton: four plus amounts, four minus amounts, then plus and minus
  // 10000.
  static const int kAmounts[] = {1, 10, 100, 1000, -1, -10, -100, -1000, 10000, -10000};
  if (buttonId < kFirstStepButton || buttonId > kLastStepButton) return 0;
  if (valueIndex == kValueExposure && trueGray) {
    // These buttons pick the exposure colour instead.
    if (buttonId >= 3018 || (digits == 4 && (buttonId == 3013 || buttonId == 3017))) return 0;
  }
  return kAmounts[buttonId - kFirstStepButton];
}

StepEffect SettingPanelModel::Step(int buttonId) {
  if (!request_) return StepEffect::kNone;
  const int amount = StepAmount(buttonId, valueIndex_, !noTrueGray_, digits_);
  if (valueIndex_ == kValueExposure) return StepExposure(buttonId, amount);
  if (ColourMaster() && valueIndex_ != kValueResolution) return StepColourMaster(amount);
  const int signedAmount = valueIndex_ == kValueThreshold ? -amount : amount;
  const int value = ReadValue(valueIndex_, toneSet_) + signedAmount;
  // A zero amount or a result outside the range leaves the request unchanged and returns kNone.
  if (signedAmount == 0 || !ranges_[valueIndex_].Holds(value)) return StepEffect::kNone;
  WriteValue(valueIndex_, toneSet_, value);
  return valueIndex_ == kValueResolution ? StepEffect::kResolution : StepEffect::kValue;
}

StepEffect SettingPanelModel::StepExposure(int buttonId, int amount) {
  // 3013 moves forward and 3017 back through the three colours; for example, 3017 from colour 0
  // gives 2.
  if (!noTrueGray_ && buttonId == 3013) exposureColour_ = (exposureColour_ + 1) % 3;
  if (!noTrueGray_ && buttonId == 3017) exposureColour_ = (exposureColour_ + 2) % 3;
  const int value = request_->Param.Exposure[exposureColour_ + 1] + amount;
  if (!ranges_[kValueExposure].Holds(value)) return StepEffect::kNone;
  WriteValue(kValueExposure, exposureColour_ + 1, value);
  return StepEffect::kExposure;
}

StepEffect SettingPanelModel::StepColourMaster(int amount) {
  if (amount == 0) return StepEffect::kNone;
  // All three sets are tested before any is written, so they move together or not at all. Example:
  // tones 95, 40, 60 with +10 change nothing if 105 is out of range.
  for (int set = 1; set <= 3; ++set)
    if (!ranges_[valueIndex_].Holds(Tone(valueIndex_, set) + amount)) return StepEffect::kNone;
  for (int set = 1; set <= 3; ++set) SetTone(valueIndex_, set, Tone(valueIndex_, set) + amount);
  return StepEffect::kValue;
}

void SettingPanelModel::ApplyDefaults(const ScanRequest& defaults, int16_t oemGamma) {
  if (!request_) return;
  // Keeps the window, area sequence, mode and resolution; everything else comes from the defaults.
  const ScanParamBlock kept = request_->Param;
  *request_ = defaults;
  request_->ToneAdjust = 1;
  request_->DibOrder = 1;
  request_->Param.Left = kept.Left;
  request_->Param.Top = kept.Top;
  request_->Param.Right = kept.Right;
  request_->Param.Bottom = kept.Bottom;
  request_->Param.AreaSeq = kept.AreaSeq;
  request_->Param.ScanMode = kept.ScanMode;
  request_->Param.Resolution = kept.Resolution;
  // The OEM gamma replaces ToneD in all four sets.
  for (int set = 0; set < 4; ++set) request_->ToneD[set] = oemGamma;
  toneSet_ = std::clamp<int>(request_->Param.ImgChannel, 0, 3);
  request_->Param.ImgChannel = static_cast<int16_t>(toneSet_);
}
