/*
 * Converts a scan request to and from two comma-separated decimal lists. Writing emits the fields
 * in record order. Reading consumes the same order through ListReader: each value takes its
 * default when the token is empty or missing and a replacement value when out of range. Several
 * fields are read only to keep the position and are then stored as fixed values. Arrays and the
 * pass-through double are copied with memcpy, because the record is packed.
 */
#include "ScanRectCodec.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Reads numbers in order, applying the defaults and limits of the format.
class ListReader {
 public:
  explicit ListReader(const std::string& text) : text_(text) {}

  // The position is shared across calls, so the reads must follow the list's order exactly.
  int Raw(int defaultValue) { return ScanRectCodec::NextNumber(text_, pos_, defaultValue); }
  int16_t Ranged(int defaultValue, int low, int high, int otherwise) {
    // The range test looks at the low 16 bits only, so 65836 passes as 300. The replacement value
    // is not itself range-tested.
    const int16_t value = Low16(Raw(defaultValue));
    return value >= low && value <= high ? value : static_cast<int16_t>(otherwise);
  }
  float Edge(int defaultValue, float high, float otherwise) {
    // Hundredths become inches: 850 gives 8.5. A negative edge or one above high takes the
    // replacement.
    const float inches = static_cast<float>(Raw(defaultValue)) * 0.01f;
    return inches >= 0.0f && inches <= high ? inches : otherwise;
  }

 private:
  // Held by reference, so the text must outlive the reader.
  const std::string& text_;
  size_t pos_ = 0;
};

class ListWriter {
 public:
  void Add(long long value) {
    if (!text_.empty()) text_ += ',';
    text_ += std::to_string(value);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

constexpr float kMaxRightInches = 8.5f, kMaxBottomInches = 11.7f;
constexpr double kMaxPassThrough = 10.0;
constexpr int kGammaSet = 3;  // tone d

// WriteTones and ReadTones copy the five tone sets as one 40-byte block ending just before Filter,
// which relies on this layout.
static_assert(offsetof(ScanRequest, ToneE) + 8 == offsetof(ScanRequest, Filter), "tone sets are contiguous");

void ReadTones(const ScanRequest& request, ToneSets& tones) {
  std::memcpy(tones, reinterpret_cast<const char*>(&request) + offsetof(ScanRequest, ToneA), sizeof(ToneSets));
}

double PassThroughValue(const ScanRequest& request) {
  double value = 0.0;
  // The double spans Reserved2 and Reserved3 and is copied bytewise from the packed record.
  std::memcpy(&value, &request.Reserved2, sizeof value);
  return value;
}

}  // namespace

void WriteTones(ScanRequest& request, const ToneSets& tones) {
  std::memcpy(reinterpret_cast<char*>(&request) + offsetof(ScanRequest, ToneA), tones, sizeof(ToneSets));
}

void SetPassThrough(ScanRequest& request, double value) {
  static_assert(offsetof(ScanRequest, Reserved3) == offsetof(ScanRequest, Reserved2) + 4, "8 bytes at +129");
  std::memcpy(&request.Reserved2, &value, sizeof value);
}

int16_t Low16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu)); }

// Rounds half away from zero, which absorbs float error: 11.7f*100 is slightly below 1170 and
// still gives 1170.
int Hundredths(float inches) { return static_cast<int>(std::lround(static_cast<double>(inches) * 100.0)); }

int ScanRectCodec::NextNumber(const std::string& text, size_t& pos, int defaultValue) {
  if (pos >= text.size()) return defaultValue;
  size_t end = text.find(',', pos);
  if (end == std::string::npos) end = text.size();
  const size_t start = pos;
  // Moves past the comma. At the last token pos becomes the size, so every later call returns the
  // default.
  pos = end < text.size() ? end + 1 : end;
  // Only an empty token gives the default. A token of blanks or non-digits gives 0, and "12abc"
  // gives 12.
  if (end == start) return defaultValue;
  size_t i = start;
  while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at INT_MAX+1 stops overflow and still lets a negative number reach INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

std::string ScanRectCodec::FormatScanParam(const ScanRequest& request) {
  const ScanParamBlock& p = request.Param;
  ListWriter list;
  // The 18 numbers: four switches, mode, resolution, four exposures, attachment, channel,
  // threshold, sequence and four edges in hundredths.
  for (int32_t v : {p.Reserved, p.ChannelSwitch, p.MotorSwitch, p.StartOption}) list.Add(v);
  list.Add(p.ScanMode);
  list.Add(p.Resolution);
  int16_t exposure[4];
  std::memcpy(exposure, p.Exposure, sizeof exposure);
  for (int16_t v : exposure) list.Add(v);
  list.Add(p.Attachment);
  list.Add(p.ImgChannel);
  list.Add(p.Threshold);
  list.Add(p.AreaSeq);
  // A non-finite edge is written as 0.
  for (float edge : {p.Left, p.Top, p.Right, p.Bottom}) list.Add(std::isfinite(edge) ? Hundredths(edge) : 0);
  return list.Text();
}

std::string ScanRectCodec::FormatScanPost(const ScanRequest& request) {
  ListWriter list;
  for (int32_t v : {request.Shading, request.Reserved1, request.NoColorTable, request.Invert, request.HistoEqualize,
                    request.ToneAdjust})
    list.Add(v);
  ToneSets tones;
  ReadTones(request, tones);
  for (const auto& set : tones)
    for (int16_t v : set) list.Add(v);
  list.Add(request.Filter);
  list.Add(request.HTPattern);
  list.Add(request.UserPatternSize);
  list.Add(0);  // the pattern's address means nothing to another process
  list.Add(request.FillEdges);
  const double passThrough = PassThroughValue(request);
  const bool kept = std::isfinite(passThrough) && passThrough >= 0.0 && passThrough <= kMaxPassThrough;
  // Stored as hundredths, so 2.5 is written as 250. A non-finite value or one outside 0..10 is
  // written as 0.
  list.Add(kept ? std::llround(passThrough * 100.0) : 0);
  list.Add(request.DibOrder);
  return list.Text();
}

void ScanRectCodec::ParseScanArea(ScanRequest& request, const std::string& scanParam, const std::string& scanPost,
                                  const ScanAreaLimits& limits) {
  ScanParamBlock& p = request.Param;
  ListReader param(scanParam);
  // A missing Reserved reads as 1, but an out-of-range one such as 5 becomes 0.
  p.Reserved = param.Ranged(1, 0, 1, 0);
  p.ChannelSwitch = param.Ranged(1, 0, 1, 1);
  p.MotorSwitch = param.Ranged(1, 0, 1, 1);
  p.StartOption = param.Ranged(0, 0, 1, 0);
  p.ScanMode = param.Ranged(0, 0, 3, 0);
  // A resolution outside the scanner's limits becomes 300, even when 300 is itself outside them.
  p.Resolution = param.Ranged(300, limits.minResolution, limits.maxResolution, 300);
  int16_t exposure[4];
  for (int16_t& v : exposure) v = param.Ranged(0, 0, 255, 0);
  // The exposures are always read, so the position stays in step even when the model's defaults
  // replace them.
  if (limits.modelChanged && limits.haveDefaultExposure) std::memcpy(exposure, limits.defaultExposure, sizeof exposure);
  std::memcpy(p.Exposure, exposure, sizeof exposure);
  p.Attachment = param.Ranged(0, 0, 4, 0);
  p.ImgChannel = param.Ranged(2, 0, 3, 0);
  // No range test here: the low 8 bits are kept, so 300 becomes 44.
  p.Threshold = static_cast<uint8_t>(param.Raw(128) & 0xFF);
  p.AreaSeq = param.Ranged(0, -1, 100, 0);
  // A bad Left or Top becomes 0, and a bad Right or Bottom becomes the maximum. Missing edges
  // default to 8.5 by 11.0 inches.
  p.Left = param.Edge(0, kMaxRightInches, 0.0f);
  p.Top = param.Edge(0, kMaxBottomInches, 0.0f);
  p.Right = param.Edge(850, kMaxRightInches, kMaxRightInches);
  p.Bottom = param.Edge(1100, kMaxBottomInches, kMaxBottomInches);

  ListReader post(scanPost);
  // Shading and Reserved1 are read only to advance the position; both are always stored as 1.
  post.Raw(1);
  request.Shading = 1;
  post.Raw(1);
  request.Reserved1 = 1;
  request.NoColorTable = post.Ranged(1, 0, 1, 1);
  request.Invert = post.Ranged(0, 0, 1, 0);
  request.HistoEqualize = post.Ranged(0, 0, 1, 0);
  request.ToneAdjust = post.Ranged(1, 0, 1, 1);
  ToneSets tones;
  for (int set = 0; set < 5; ++set) {
    // Each tone must lie in -100..100. The gamma set falls back to the OEM gamma and every other
    // set to 0.
    const int fallback = set == kGammaSet ? limits.oemGamma : 0;
    for (int16_t& v : tones[set]) v = post.Ranged(fallback, -100, 100, fallback);
  }
  WriteTones(request, tones);
  // The filter and halftone pattern may go up to their counts inclusive.
  request.Filter = post.Ranged(0, 0, limits.filterCount, 0);
  request.HTPattern = post.Ranged(0, 0, limits.patternCount, 0);
  // The pattern size and the pattern address are skipped and always zeroed.
  post.Raw(0);
  request.UserPatternSize = 0;
  post.Raw(0);
  request.UserPattern = 0;
  request.FillEdges = post.Ranged(0, 0, 1, 0);
  // 250 gives 2.5. A value outside 0..10 is stored as 0.
  const double passThrough = post.Raw(0) / 100.0;
  SetPassThrough(request, passThrough >= 0.0 && passThrough <= kMaxPassThrough ? passThrough : 0.0);
  // The last number is read only to advance the position; DibOrder is always 1.
  post.Raw(1);
  request.DibOrder = 1;
}
