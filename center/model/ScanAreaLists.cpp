/*
 * Parses the ScanParam and ScanPost number lists into a ScanRequest and formats them back through
 * ScanRectCodec. Numbers reads the values in field order, each taking the default at the same
 * position when the list has ended early. The decode order must therefore match the default tables
 * and the formatter's order.
 */
#include "ScanAreaLists.h"

#include <cstring>

#include "ScanRectCodec.h"

namespace scan_area_lists {

namespace {

// The values of a list that ends early, in field order.
constexpr int kShortScanParam[18] = {1, 1, 1, 0, 0, 300, 0, 0, 0, 0, 0, 2, 128, 0, 0, 0, 850, 1100};
// One entry per Next call in DecodePost, in the same order, the last being DibOrder's default of
// 1.
constexpr int kShortScanPost[33] = {1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

class Numbers {
 public:
  Numbers(const std::string& text, const int* defaults) : text_(text), defaults_(defaults) {}
  // index_ advances on every call, whether or not the text supplies the number, so the defaults
  // stay aligned with the fields.
  int Next() { return ScanRectCodec::NextNumber(text_, pos_, defaults_[index_++]); }
  int16_t Next16() { return Low16(Next()); }
  // Lengths are stored in hundredths of an inch, so the defaults 850 and 1100 give 8.5 and 11
  // inches.
  float Inches() { return static_cast<float>(Next()) * 0.01f; }

 private:
  const std::string& text_;
  const int* defaults_;
  size_t pos_ = 0;
  int index_ = 0;
};

void DecodeParam(ScanParamBlock& p, const std::string& text) {
  Numbers list(text, kShortScanParam);
  p.Reserved = list.Next();
  p.ChannelSwitch = list.Next();
  p.MotorSwitch = list.Next();
  p.StartOption = list.Next();
  p.ScanMode = list.Next16();
  p.Resolution = list.Next16();
  int16_t exposure[4];
  for (int16_t& v : exposure) v = list.Next16();
  std::memcpy(p.Exposure, exposure, sizeof exposure);
  p.Attachment = list.Next16();
  p.ImgChannel = list.Next16();
  // Only the low byte is kept: 300 becomes 44.
  p.Threshold = static_cast<uint8_t>(list.Next() & 0xFF);
  p.AreaSeq = list.Next16();
  p.Left = list.Inches();
  p.Top = list.Inches();
  p.Right = list.Inches();
  p.Bottom = list.Inches();
}

void DecodePost(ScanRequest& r, const std::string& text) {
  Numbers list(text, kShortScanPost);
  r.Shading = list.Next();
  r.Reserved1 = list.Next();
  r.NoColorTable = list.Next();
  r.Invert = list.Next();
  r.HistoEqualize = list.Next();
  r.ToneAdjust = list.Next();
  ToneSets tones;
  for (auto& set : tones) {
    for (int16_t& v : set) v = list.Next16();
  }
  WriteTones(r, tones);
  r.Filter = list.Next16();
  r.HTPattern = list.Next16();
  r.UserPatternSize = list.Next16();
  // The stored pattern address is read only to keep the later fields in step, then discarded.
  list.Next();
  r.UserPattern = 0;  // an address written by another process means nothing here
  r.FillEdges = list.Next();
  // Pass-through is stored in hundredths: 150 passes 1.5.
  SetPassThrough(r, list.Next() / 100.0);
  r.DibOrder = list.Next();
}

}  // namespace

ScanRequest Decode(const std::string& scanParam, const std::string& scanPost) {
  ScanRequest request{};
  DecodeParam(request.Param, scanParam);
  DecodePost(request, scanPost);
  return request;
}

std::string EncodeScanParam(const ScanRequest& request) { return ScanRectCodec::FormatScanParam(request); }

std::string EncodeScanPost(const ScanRequest& request) { return ScanRectCodec::FormatScanPost(request); }

}  // namespace scan_area_lists
