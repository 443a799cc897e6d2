/*
 * Builds the default capability record and the default scan parameters taken from it, and clamps a
 * caller's block to those defaults. FillDefaultScanParam turns the paper source's window from
 * optical pixels into inches by dividing by OpticalDPI[0]. ClampScanParam reuses it, so its limits
 * come from the same caps.
 */
#include "ScanParamDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Margin, in inches, that keeps a window clear of the front home sensor.
constexpr float kHomeMargin = 0.2f;

template <size_t N>
void SetList(int16_t (&field)[N], std::initializer_list<int16_t> values) {
  // Fills only the front of the array; later entries keep their value, which FillDefaultCaps has
  // already zeroed.
  std::copy(values.begin(), values.end(), field);
}

// The default paper source, or 0 when the configured one is out of range.
int DefaultSource(const ScannerCaps& caps) {
  return caps.PaperSource >= 0 && caps.PaperSource < kAttachmentCount ? caps.PaperSource : 0;
}

// NaN or infinite edges take the default's edge before the min and max clamping.
float Edge(const float edge, const float fallback) { return std::isfinite(edge) ? edge : fallback; }

}  // namespace

void FillDefaultCaps(ScannerCaps& caps) {
  // Zeroes the record first, so fields not set below, such as WindowLeft and WindowTop, are 0.
  std::memset(&caps, 0, sizeof caps);
  caps.IdRegister = 0xA1;
  caps.AdcBits = 8;
  SetList(caps.OpticalDPI, {300, 0});
  SetList(caps.MotorDPI, {300, 150});
  SetList(caps.PreviewDPI, {50, 50, 0, 0, 0});
  caps.ScanDPImax = 2400;
  caps.ScanDPImin = 50;
  caps.ScanDPIinc = 1;
  caps.MotorBkCode = 4;
  SetList(caps.MotorFrontHome, {1, 0});
  SetList(caps.CalibExposure, {10, 130, 140, 100});
  SetList(caps.CalibRefWhite, {0, 255, 255, 255});
  caps.CalibRefWhiteMax = 150;
  caps.CalibRefWhiteMin = 120;
  caps.CalibBalanceErr = 3;
  caps.WindowRight[0] = 2550;
  caps.WindowBottom[0] = 3508;
  caps.PortBase = 0x378;
  caps.DmaChannel = -1;
  caps.FIFOsize = 0x20000;
  caps.Reserved355 = 1;
  caps.CanHwTrueGray = 1;
  caps.Reserved363 = 1;
}

int FillDefaultScanParam(const ScannerCaps& caps, ScanParamBlock& block) {
  const int16_t dpi = caps.OpticalDPI[0];
  // Guards the divisions of the window edges below.
  if (dpi <= 0) return 0;
  const int source = DefaultSource(caps);
  block.Reserved = 1;
  block.ChannelSwitch = 1;
  block.MotorSwitch = 1;
  block.StartOption = 0;
  block.ScanMode = kScanColour;
  block.Resolution = dpi;
  std::copy(caps.CalibExposure, caps.CalibExposure + 4, block.Exposure);
  block.Attachment = int16_t(source);
  // Luminance needs hardware true grey; otherwise green is the default channel.
  block.ImgChannel = caps.CanHwTrueGray ? kChannelLuminance : kChannelGreen;
  block.Threshold = 128;
  block.AreaSeq = 0;
  // With the default caps, right is 2550/300 = 8.5 inches and bottom is 3508/300, about 11.69.
  block.Left = float(caps.WindowLeft[source]) / dpi;
  block.Top = float(caps.WindowTop[source]) / dpi;
  block.Right = float(caps.WindowRight[source]) / dpi;
  block.Bottom = float(caps.WindowBottom[source]) / dpi;
  return 1;
}

void FillDefaultPostProcessing(ScanRequest& request) {
  // Zeroes only the bytes after the leading ScanParamBlock, so the request's scan parameters are
  // kept.
  std::memset(reinterpret_cast<char*>(&request) + sizeof(ScanParamBlock), 0,
              sizeof(ScanRequest) - sizeof(ScanParamBlock));
  request.Shading = 1;
  request.NoColorTable = 1;
}

int ClampScanParam(const ScannerCaps& caps, ScanParamBlock& block) {
  ScanParamBlock defaults;
  if (!FillDefaultScanParam(caps, defaults)) return 0;
  if (block.Attachment < 0 || block.Attachment >= kAttachmentCount) block.Attachment = defaults.Attachment;
  if (block.ImgChannel < kChannelLuminance || block.ImgChannel > kChannelBlue) block.ImgChannel = defaults.ImgChannel;
  // Checked after the range fix, so a model without true grey cannot keep luminance.
  if (block.ImgChannel == kChannelLuminance && !caps.CanHwTrueGray) block.ImgChannel = kChannelGreen;

  // The top limit keeps the window clear of a front home sensor. The bottom
  // limit is the glass: MotorRearHome[1] holds the configured front home
  // position, not a rear one, so it gives no bottom limit of its own.
  const float top = caps.MotorFrontHome[0] ? float(caps.MotorFrontHome[1]) / caps.OpticalDPI[0] - kHomeMargin
                                           : defaults.Top;
  const float bottom = defaults.Bottom;

  // Right and bottom are clamped first so that left and top can then be capped by them, which
  // keeps left <= right and top <= bottom.
  block.Right = std::min(Edge(block.Right, defaults.Right), defaults.Right);
  block.Bottom = std::min(Edge(block.Bottom, defaults.Bottom), bottom);
  block.Left = std::min(std::max(Edge(block.Left, defaults.Left), defaults.Left), block.Right);
  block.Top = std::min(std::max(Edge(block.Top, defaults.Top), top), block.Bottom);
  return 1;
}
