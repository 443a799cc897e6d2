// The session's chain of converters: built once per request by
// SetupPipeline, then run block by block, in place, in two halves.
#include "CImgFunc.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"
#include "UserPatternField.h"

#include <algorithm>

namespace {

// Used when no model key is set; with a model key, EdgeThreshold returns the model's AutoEdgeBlack
// value plus 10 instead.
constexpr int kNoModelEdgeThreshold = 30;

// What the halves need per block, fixed when the pipeline is built (the
// capability switches are read from the INI file once per scan).
struct PipelineFlags {
  int16_t mode = kScanColour;
  int16_t channel = kChannelLuminance;
  bool shading = false;
  bool colourTable = false;
  bool lineArtFromGray = false;
};

// Shared by the setup and the two halves: SetupPipeline rebuilds it for each request, and
// ProcessScannerLines and ProcessOutputLines only read it, so they must run after a successful
// SetupPipeline.
PipelineFlags g_flags;

int32_t PaddedLineBytesOf(const CDib& picture) { return PaddedLineBytes(picture.GetWByte()); }

uint16_t DpiOf(const CDib& picture) {
  const BmpInfoHeader* info = picture.GetInfoHeader();
  // Without an info header the result is 0, which makes SetupShading start the shading at pixel 0.
  return info ? PpmToDpi(info->biXPelsPerMeter) : 0;
}

int NewCopyOf(CDib& picture, const CDib& format) {
  const BmpInfoHeader* info = format.GetInfoHeader();
  // Returns 0 when the format picture has no header or the new picture cannot be made.
  return info && NewPictureOf(picture, *info);
}

// The tone channels of the request: red, green and blue for colour, else the
// request's channel.
int ToneChannels(int* channels) {
  if (g_flags.mode == kScanColour) {
    channels[0] = kChannelRed;
    channels[1] = kChannelGreen;
    channels[2] = kChannelBlue;
    return 3;
  }
  channels[0] = g_flags.channel;
  return 1;
}

void SetupShading(const ScanRequest& request, const ScannerCaps& caps, bool tables) {
  ScanSessionState& s = g_session;
  s.shadingFilter.SetRefBW(caps.CalibRefBlack, caps.CalibRefWhite);
  // The start pixel is dpi times the window's left edge, rounded and capped at the first scan
  // window's right edge. For example, 300 dpi and Left 1.5 give 450.5, which becomes 450.
  const int32_t start = std::min<int32_t>(int32_t(DpiOf(s.scanDib) * request.Param.Left + 0.5f), caps.WindowRight[0]);
  // A start below zero is raised to 0; the last argument is 1 only when the scanner can calibrate
  // black in software.
  s.shadingFilter.Reset(&s.scanDib, int16_t(std::max(start, 0)), g_flags.channel, tables ? 1 : 0);
}

void SetupToneTables(const ScanRequest& request) {
  ScanSessionState& s = g_session;
  int channels[3];
  const int count = ToneChannels(channels);
  // Every table is reset before any is appended to, so nothing from an earlier request carries
  // over.
  for (int i = 0; i < count; ++i) {
    s.toneTables[channels[i]].ResetTable();
    s.toneTables[channels[i]].Reset(&s.scanDib);
  }
  // Parts are appended in a fixed order for each channel: inversion first, then the tone
  // adjustment, then the histogram equalisation.
  for (int i = 0; i < count; ++i) {
    const int k = channels[i];
    if (request.Invert) s.toneTables[k].InvertTable();
    if (request.ToneAdjust) {
      s.toneAdjusters[k].SetToneAdjust(request.ToneA[k], request.ToneB[k], request.ToneC[k], request.ToneD[k],
                                       request.ToneE[k]);
      s.toneTables[k].Append(s.toneAdjusters[k]);
    }
    if (request.HistoEqualize) {
      s.histoFilters[k].HistoEqualization();
      s.toneTables[k].Append(s.histoFilters[k]);
    }
  }
}

// The caller's own pattern is read through the request's pattern field; it
// must name between 1 x 1 and 8 x 8 bytes.
bool SetupHalftone(const ScanRequest& request) {
  ScanSessionState& s = g_session;
  if (request.HTPattern == CHalftone::GetUserdefID()) {
    const uint8_t* pattern = UserPatternField::Pattern(request.UserPattern);
    // Fails when the pattern field yields no pattern or SetPattern rejects the size.
    if (!pattern || !s.halftoneStage.SetPattern(pattern, request.UserPatternSize)) return false;
  } else {
    s.halftoneStage.SetPattern(request.HTPattern);
  }
  // The halftone stage reads the gray scanDib and writes the 1-bit postDib.
  return s.halftoneStage.Reset(&s.scanDib, &s.postDib) != 0;
}

uint8_t EdgeThreshold() {
  if (!HasModelKey()) return kNoModelEdgeThreshold;
  return uint8_t(ReadModelInt(ModelKeys::AutoEdgeBlack) + 10);
}

}  // namespace

int SetupPipeline() {
  ScanSessionState& s = g_session;
  ScanRequest& request = s.request;
  const uint16_t dpi = uint16_t(request.Param.Resolution);
  // Starts from the defaults so that switches from the previous request cannot leak into this one.
  g_flags = PipelineFlags{};
  g_flags.mode = request.Param.ScanMode;
  // Keeps the channel within the four tone sets; for example, 7 becomes 3 and -2 becomes 0.
  g_flags.channel = int16_t(std::clamp<int>(request.Param.ImgChannel, kChannelLuminance, kChannelBlue));
  // The reducing scaling sets scanDib's format, which every later stage below is built from.
  s.firstScaling.Reset(&s.rawDib, &s.scanDib, dpi, CScaling::kModeReduce);

  if (g_flags.mode == kScanLineArt) {
    // A scanDib that is not already 1 bit per pixel is thresholded to line art by lineArtStage.
    g_flags.lineArtFromGray = s.scanDib.GetNBit() != 1;
    if (g_flags.lineArtFromGray) {
      s.lineArtStage.Reset4Gray1(&s.scanDib, &s.postDib, g_flags.channel, request.Param.Threshold);
    } else {
      NewCopyOf(s.postDib, s.scanDib);
    }
  } else {
    const ScannerCaps* caps = SH_GetCaps();
    const bool swCalib = SH_CanScanner(kCanSwCalibBlack) != 0;
    // Shading runs only when it is both requested and supported by software black calibration.
    g_flags.shading = request.Shading && swCalib;
    if (caps) SetupShading(request, *caps, swCalib);
    SetupToneTables(request);
    g_flags.colourTable = g_flags.mode == kScanColour && SH_CanScanner(kCanRGBCorrect) && !request.NoColorTable;
    if (g_flags.colourTable) s.rgbCorrector.SetPicture(&s.scanDib);
    s.filterStage.SetMask(request.Filter);
    s.filterStage.Reset(&s.scanDib);
    if (g_flags.mode == kScanHalftone) {
      // A halftone stage that cannot be built fails the whole setup.
      if (!SetupHalftone(request)) return 0;
    } else {
      NewCopyOf(s.postDib, s.scanDib);
    }
  }
  if (request.FillEdges) s.edgeFillStage.Reset(&s.postDib, 3, 5, EdgeThreshold());
  request.Reserved2 = request.Reserved3 = 0;
  s.rotationStage.Reset(&s.postDib, &s.rotDib, 0.0);
  s.secondScaling.Reset(&s.rotDib, &s.outDib, dpi, CScaling::kModeEnlarge);
  // Succeeds only when the final picture has a header and a positive width.
  return s.outDib.GetInfoHeader() != nullptr && s.outDib.GetWidth() > 0;
}

int32_t ProcessScannerLines(uint8_t* buffer, int32_t lines) {
  ScanSessionState& s = g_session;
  const int32_t m = s.firstScaling.Convert(nullptr, buffer, lines, 1);
  // Nothing is left of the block, or it is line art, which takes no shading, colour or tone step.
  if (m <= 0 || g_flags.mode == kScanLineArt) return m;
  if (g_flags.shading) s.shadingFilter.Convert(buffer, m);
  if (g_flags.colourTable) s.rgbCorrector.Convert(buffer, m);
  int channels[3];
  const int count = ToneChannels(channels);
  for (int i = 0; i < count; ++i) s.toneTables[channels[i]].Convert(buffer, m);
  return m;
}

// Line art is not filtered: the filter stage is set up for gray and colour
// pictures only, and a stage built for another picture must not run here.
int32_t ProcessOutputLines(uint8_t* buffer, int32_t lines) {
  ScanSessionState& s = g_session;
  const ScanRequest& request = s.request;
  if (g_flags.mode != kScanLineArt) s.filterStage.Convert(buffer, lines);
  if (g_flags.mode == kScanHalftone) s.halftoneStage.Convert(buffer, lines);
  if (g_flags.mode == kScanLineArt) {
    if (g_flags.lineArtFromGray) s.lineArtStage.Convert(buffer, lines);
    // Line art is inverted here because the tone tables, which do the inversion for the other
    // modes, never run on it.
    if (request.Invert) CImgFunc::Invert(buffer, lines * PaddedLineBytesOf(s.postDib));
  }
  if (request.FillEdges) s.edgeFillStage.FillDarkEdge(buffer, lines);
  // The rotation returns how many lines it hands on, and the enlarging scaling turns those into k
  // output lines.
  const int32_t k = s.secondScaling.Convert(nullptr, buffer, s.rotationStage.Rotate(buffer, lines), 1);
  if (k <= 0) return k;
  const int32_t lineBytes = PaddedLineBytesOf(s.outDib);
  // With DibOrder 0, a block from a scanner that is not bottom-up is reversed, and colour pixels
  // have red and blue swapped. With a non-zero DibOrder, only a bottom-up block is reversed.
  if (request.DibOrder == 0) {
    if (!s.bottomUp) CRotate::VFlip(buffer, k, lineBytes);
    if (g_flags.mode == kScanColour) CRotate::RBFlip(buffer, k, lineBytes, s.outDib.GetWidth());
  } else if (s.bottomUp) {
    CRotate::VFlip(buffer, k, lineBytes);
  }
  return k;
}
