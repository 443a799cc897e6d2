// The settings panel's values: which field of the active area's request it
// edits, the ranges, the steps of its buttons and the value index rules that
// follow the image type. The request belongs to the area; the model edits it
// in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ScanRecords.h"

enum PanelValueIndex {
  kValueResolution = 0,
  kValueExposure = 1,
  kValueToneA = 2,
  kValueToneB = 3,
  kValueToneD = 4,
  kValueToneC = 5,
  kValueToneE = 6,
  kValueThreshold = 7,
};
constexpr int kPanelValueCount = 8;
constexpr int kFirstValueButton = 3020;  // 3020 + index; 3021 is the colour-table switch
constexpr int kFirstToneSetButton = 3040;
constexpr int kFirstStepButton = 3010;   // 3010-3017 step by +1 .. -1000, 3018 and 3019 by +-10000
constexpr int kLastStepButton = 3019;

struct ValueRange {
  int minimum, maximum;
  bool Holds(int value) const { return value >= minimum && value <= maximum; }
};

// What a step changed, for the preview and the dialog's displays.
enum class StepEffect { kNone, kValue, kResolution, kExposure };

class SettingPanelModel {
 public:
  // maxResolution is the caps' largest scan resolution, 0 when unknown.
  SettingPanelModel(int maxResolution, bool noTrueGray);

  // The profile's tone set and value index, each brought into its range.
  void Restore(int toneSet, int valueIndex);
  // The request shown from now on (not owned, may be null); the panel edits
  // the request's own tone set.
  void SetRequest(ScanRequest* request, int defaultChannel);
  void SetNoTrueGray(bool noTrueGray) { noTrueGray_ = noTrueGray; }

  ScanRequest* Request() const { return request_; }
  bool NoTrueGray() const { return noTrueGray_; }
  int ToneSet() const { return toneSet_; }
  int ValueIndex() const { return valueIndex_; }
  int LastValueIndex() const { return lastValueIndex_; }
  int ExposureColour() const { return exposureColour_; }
  int Digits() const { return digits_; }
  int MaxResolution() const { return ranges_[kValueResolution].maximum; }
  ValueRange Range(int index) const { return ranges_[index]; }
  int ImageType() const { return request_ ? request_->Param.ScanMode : 0; }
  bool ColourTableApplied() const { return request_ && request_->NoColorTable == 0; }
  // Tone set 0 applies to gray modes only with true gray.
  bool ToneSetZeroEnabled() const { return !(noTrueGray_ && ImageType() != 0); }

  int ReadValue(int index, int toneSet) const;
  void WriteValue(int index, int toneSet, int value);
  // The number the digit display shows, and whether it shows an exposure.
  int DisplayValue() const;

  // Without true gray a gray request cannot use tone set 0: both take the
  // default request's channel.
  void CorrectToneSet(int defaultChannel);
  // The value index that the image type allows (line art edits the threshold).
  void FollowImageType();
  // False when the index is the current one.
  bool SelectValue(int index);
  bool SelectToneSet(int toneSet);
  void ToggleColourTable();
  static int StepAmount(int buttonId, int valueIndex, bool trueGray, int digits);
  StepEffect Step(int buttonId);
  // Refills the request from the defaults, keeping the area's window, area
  // sequence, image type and resolution; tone d of every set is the gamma.
  void ApplyDefaults(const ScanRequest& defaults, int16_t oemGamma);

 private:
  static size_t ToneOffset(int index, int toneSet);
  int16_t Tone(int index, int toneSet) const;
  void SetTone(int index, int toneSet, int value);
  bool ColourMaster() const { return toneSet_ == 0 && ImageType() == 0; }
  StepEffect StepExposure(int buttonId, int amount);
  StepEffect StepColourMaster(int amount);

  ScanRequest* request_ = nullptr;
  bool noTrueGray_;
  int toneSet_ = 1;
  int valueIndex_ = kValueToneA;
  int lastValueIndex_ = kValueToneA;
  int exposureColour_ = 0;
  int digits_;
  ValueRange ranges_[kPanelValueCount];
};
