/*
 * Detects optical keys by comparing a newly scanned line with a stored reference line. Start makes
 * both lines in one buffer, loads the scan parameters once and can warm up and calibrate before
 * PreWaveTest. The first Poll after a reference request copies its scan into the reference, and
 * later polls hand both lines to HotKeys and pick the lowest hot field. ResetLines zeroes both
 * lines or renews the reference, and Compare renews it itself when too many fields differ.
 */
#include "COpticalKeyDetector.h"

#include "KeyCompare.h"
#include "PollTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Room after the six fields of a line.
constexpr int kLineSpare = 20;
constexpr int kMaxWarmUpSec = 100;

}  // namespace

COpticalKeyDetector::COpticalKeyDetector(const DetectorContext& context) : CKeyDetector(context) {
  takeReference = 1;
  COpticalKeyDetector::LoadSettings();
}

COpticalKeyDetector::~COpticalKeyDetector() { Retire(); }

void COpticalKeyDetector::LoadSettings() { settings_ = ReadOpticalSettings(context_.profile); }

void COpticalKeyDetector::SetSettings(const KeyDetectorSettings& settings) {
  KeyDetectorSettings bounded = settings;
  // Once lines exist, width is capped by their length. For example, length 80 with six fields caps
  // it at 13. Before that, only the lower bound of 1 applies.
  const int most = lineLength_ ? lineLength_ / kKeyFields : std::numeric_limits<int16_t>::max();
  bounded.KeyWidth = int16_t(std::clamp<int>(settings.KeyWidth, 1, most));
  CKeyDetector::SetSettings(bounded);
}

void COpticalKeyDetector::MakeLines() {
  if (lineLength_) return;
  // For example, KeyWidth 10 gives 10*6+20 = 80 bytes per line and 160 allocated. The lines are
  // made once and never resized for a later width.
  lineLength_ = std::max<int>(settings_.KeyWidth, 1) * kKeyFields + kLineSpare;
  uint8_t* buffer = AllocBuffer(2 * size_t(lineLength_));
  // On allocation failure reference_ stays null while lineLength_ is already set, so a later
  // MakeLines does not retry and Poll reports the failure.
  if (!buffer) return;
  reference_ = buffer;
  scan_ = buffer + lineLength_;
}

void COpticalKeyDetector::LoadScanParams() {
  // The block is loaded once, so later PollScanMode or PollDPI changes do not reach it.
  if (paramsLoaded_) return;
  context_.scanner.GetDefaultScanParam(&block_);
  block_.MotorSwitch = 0;
  block_.ChannelSwitch = 1;
  block_.ScanMode = settings_.PollScanMode;
  block_.Resolution = settings_.PollDPI;
  paramsLoaded_ = 1;
}

int COpticalKeyDetector::Start(int calibrate) {
  MakeLines();
  LoadScanParams();
  if (calibrate) {
    // Calibrate runs the full sequence: warm up, calibrate, LER, end the warm-up status, then the
    // slow-port advice.
    WarmUp(true);
    context_.Pane(0, "calibrating");
    context_.scanner.Calibrate(0);
    context_.Pane(0, "MotorAutoLER");
    context_.scanner.MotorAutoLER();
    WarmUp(false);
    AdviseEpp();
  }
  context_.scanner.PreWaveTest(settings_.KeyWidth, &block_);
  return 1;
}

void COpticalKeyDetector::WarmUp(bool on) {
  if (!on) {
    context_.PostStatus(kStatusWarmUp, 0);
    return;
  }
  // The section name comes from the string table and the key is the driver's init key. The result
  // is clamped to 0..100 seconds.
  const int seconds = context_.profile.ReadInt(context_.profile.Text(IDS_MODELWARMUPSEC),
                                               context_.scanner.GetInitKey(), 0);
  settings_.WarmUpTime = int16_t(std::clamp(seconds, 0, kMaxWarmUpSec));
  // WarmUpTime is refreshed on every call, but the wait happens only once per detector.
  if (warmedUp_) return;
  context_.PostStatus(kStatusWarmUp, 1);
  // Waits at least one second and dispatches the thread's messages meanwhile.
  context_.messenger.PumpWait(std::max<int>(settings_.WarmUpTime, 1));
  warmedUp_ = 1;
}

int COpticalKeyDetector::CheckReady() {
  const int16_t r = context_.scanner.IsScannerHotVKHome();
  // r is 1 when the key is in position, -1 when the scanner is hot but not home, and anything else
  // otherwise.
  context_.Pane(0, r == 1 ? "Key is in position" : r == -1 ? "Key is hot not home" : "Key is not hot and home");
  return r;
}

int COpticalKeyDetector::MoveToPosition(int wait, int force) {
  context_.Pane(0, "Move Key to Position");
  return context_.scanner.MotorMoveVKHome(wait, force);
}

int COpticalKeyDetector::Poll(int16_t* key) {
  *key = kNoKey;
  if (!reference_) {
    context_.Pane(0, "Allocate memory for scan line fails");
    return 0;
  }
  // A zero from KeyWaveTest is a failed scan, and key stays kNoKey.
  if (context_.scanner.KeyWaveTest(scan_, &block_, 1) == 0) {
    context_.Pane(0, "WaveTest fails");
    return 0;
  }
  // The first good scan after a reference request becomes the reference and is reported as success
  // with no key.
  if (takeReference) {
    ResetLines(1, 0);
    takeReference = 0;
    return 1;
  }
  *key = Compare();
  return 1;
}

int16_t COpticalKeyDetector::Compare() {
  if (context_.debug)
    context_.debug->ShowLineStats(reference_, scan_, kKeyFields * settings_.KeyWidth, kGraphFullScale);
  const std::array<bool, kKeyFields> hot =
      HotKeys(reference_, scan_, {settings_.KeyWidth, settings_.Sensitivity, settings_.PixelGap});
  // NumOfKey is clamped to 0..6 only for counting. The threshold below uses the raw value.
  const int counted = std::clamp<int>(settings_.NumOfKey, 0, kKeyFields);
  const int n = int(std::count(hot.begin(), hot.begin() + counted, true));
  if (context_.debug) context_.debug->ShowKeysGot(n);
  // When at least NumOfKey fields are hot, the whole line is taken as changed: the reference is
  // renewed and no key is reported. A NumOfKey of 0 therefore never yields a key.
  if (n >= settings_.NumOfKey) {
    ResetLines(1, 0);
    return kNoKey;
  }
  // This is the lowest hot field. For example, with NumOfKey 6 and fields 2 and 4 hot, n is 2 and
  // key 2 is posted. With none hot, find returns counted, which gives kNoKey.
  const int16_t key = int16_t(std::find(hot.begin(), hot.begin() + counted, true) - hot.begin());
  const int16_t posted = key < counted ? key : kNoKey;
  if (context_.debug) context_.debug->ShowKeyPosted(posted);
  return posted;
}

void COpticalKeyDetector::ResetLines(int how, int) {
  if (!reference_) return;
  if (how == 0) {
    // how 0 zeroes both lines, how 1 copies the scan into the reference, and any other value
    // changes nothing.
    std::memset(reference_, 0, 2 * size_t(lineLength_));
  } else if (how == 1) {
    std::memcpy(reference_, scan_, size_t(lineLength_));
  }
}

int COpticalKeyDetector::End() {
  context_.scanner.EndWaveTest();
  return 1;
}

int COpticalKeyDetector::Spare() { return 1; }
