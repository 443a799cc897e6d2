// Preview scans, re-rendering a stored preview with a request's effects, and
// the paper area of a preview.
#include "CSkewWand.h"
#include "ScanSession.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"

#include <algorithm>
#include <cstring>

namespace {

// The scanner caps' PreviewDPI table is indexed by attachment, and the four previewGamma filters
// by channel.
constexpr int kChannels = 4;

// A picture's resolution in dots per inch, taken from its horizontal pixels per meter; 0 when the
// picture has no header.
uint16_t DpiOf(const CDib& picture) {
  const BmpInfoHeader* info = picture.GetInfoHeader();
  return info ? PpmToDpi(info->biXPelsPerMeter) : 0;
}

// Clamping the request's ImgChannel keeps the index used for previewGamma between
// kChannelLuminance and kChannelBlue; an out-of-range value picks the nearer end.
int16_t RequestChannel() {
  return int16_t(std::clamp<int>(g_session.request.Param.ImgChannel, kChannelLuminance, kChannelBlue));
}

// The stored preview reduced to the request's image type (gray for all but
// colour), with the model's preview gamma, becomes the pipeline's raw input.
int RenderPreviewInit() {
  ScanSessionState& s = g_session;
  // Colour keeps the stored preview's format; every other mode has Reset4Gray8 set prevFxDib up as
  // an 8-bit picture of the chosen channel.
  int ok = s.request.Param.ScanMode == kScanColour
               ? NewPictureOf(s.prevFxDib, *s.prevDib.GetInfoHeader())
               : s.previewGrayStage.Reset4Gray8(&s.prevDib, &s.prevFxDib, RequestChannel());
  if (!ok) return 0;
  // Each filter from red to blue gets the same preview factor as its third tone value and the
  // reduced picture's format.
  const int16_t factor = int16_t(ReadModelInt(ModelKeys::PreviewFactor));
  for (int k = kChannelRed; k <= kChannelBlue; ++k) {
    s.previewGamma[k].SetToneAdjust(0, 0, factor, 0, 0);
    s.previewGamma[k].Reset(&s.prevFxDib);
  }
  // rawDib takes the reduced format, so the pipeline built afterwards treats the rendered preview
  // as its scanner input.
  return NewPictureOf(s.rawDib, *s.prevFxDib.GetInfoHeader());
}

void RenderPreviewBlock(uint8_t* buffer, int32_t lines) {
  ScanSessionState& s = g_session;
  if (s.request.Param.ScanMode == kScanColour) {
    for (int k = kChannelRed; k <= kChannelBlue; ++k) s.previewGamma[k].Convert(buffer, lines);
  } else {
    s.previewGrayStage.Convert(buffer, lines);
    s.previewGamma[RequestChannel()].Convert(buffer, lines);
  }
  // The block is flipped using rawDib's padded stride, the stride of the lines after reduction.
  CRotate::VFlip(buffer, lines, PaddedLineBytes(s.rawDib.GetWByte()));  // the stored preview is bottom-up
}

// 8-bit lines widened in place to 24 bits, from the last byte backwards so
// that no source byte is overwritten before it is read.
void ExpandGrayTo24(uint8_t* buffer, int32_t lines, int32_t width) {
  const int32_t sourceStride = PaddedLineBytes(width);
  const int32_t targetStride = PaddedLineBytes(3 * width);
  // Lines and pixels go from last to first: each target line starts at or after its source line,
  // and byte 3*x never lies before byte x.
  for (int32_t line = lines - 1; line >= 0; --line) {
    const uint8_t* source = buffer + size_t(line) * sourceStride;
    uint8_t* target = buffer + size_t(line) * targetStride;
    for (int32_t x = width - 1; x >= 0; --x) {
      const uint8_t gray = source[x];
      target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = gray;
    }
  }
}

}  // namespace

// Works on a copy, so the caller's request is left unchanged. It forces a colour, bottom-up,
// shaded scan at the model's preview resolution with the stored preview exposure, and turns every
// effect off.
extern "C" int SS_PreviewScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) {
  if (!request || !header || !lineBytes) return 0;
  const ScannerCaps* caps = SH_GetCaps();
  if (!caps) {
    g_session.error = kSessionNoMemory;
    return 0;
  }
  ScanRequest local;
  std::memcpy(&local, request, sizeof local);
  SS_GetSafeScanStruct(&local);
  ScanParamBlock& param = local.Param;
  param.ScanMode = kScanColour;
  // The attachment is clamped so that it always indexes the PreviewDPI table.
  param.Resolution = caps->PreviewDPI[std::clamp<int>(param.Attachment, 0, kAttachmentCount - 1)];
  std::copy(g_session.previewExposure, g_session.previewExposure + 4, param.Exposure);
  param.AreaSeq = -1;
  local.Shading = 1;
  local.NoColorTable = 1;
  local.DibOrder = 1;
  local.Invert = local.HistoEqualize = local.ToneAdjust = 0;
  local.Filter = 0;
  local.FillEdges = local.Reserved2 = local.Reserved3 = 0;
  int32_t bottomUp = 0;
  // If NewPictureOf fails after SS_ScanInit succeeds, this returns 0 with the scan already
  // started; SS_Preview2File ends it when g_session.scanning is set.
  if (!SS_ScanInit(&local, header, lineBytes, &bottomUp)) return 0;
  if (!NewPictureOf(g_session.prevDib, *header)) {
    g_session.error = kSessionNoMemory;
    return 0;
  }
  return 1;
}

extern "C" int16_t SS_PreviewScan(uint8_t* buffer, int16_t lines) { return SS_Scan(buffer, lines); }

// Both scalings keep the stored preview's size: the request takes the
// preview's resolution. A running scan's pipeline is not rebuilt.
extern "C" int SS_PreviewEffectInit(const ScanRequest* request, BmpInfoHeader* header) {
  if (!request || !header || g_session.scanning) return 0;
  ScanSessionState& s = g_session;
  if (!NewPictureOf(s.prevDib, *header)) {
    s.error = kSessionNoMemory;
    return 0;
  }
  std::memcpy(&s.request, request, sizeof s.request);
  s.request.Param.Resolution = int16_t(DpiOf(s.prevDib));
  s.request.FillEdges = s.request.Reserved2 = s.request.Reserved3 = 0;
  SS_GetSafeScanStruct(&s.request);
  // The rendered lines are always bottom-up, and the cleared pending lines keep an earlier scan's
  // leftovers out of this rendering.
  s.bottomUp = 1;
  s.pending = PendingLines{};
  // RenderPreviewInit must run first: it sets rawDib, the input format of the pipeline that
  // SetupPipeline builds.
  if (!RenderPreviewInit() || !SetupPipeline()) {
    s.error = kSessionNoMemory;
    return 0;
  }
  // SS_Preview2File renders the main image with AreaSeq 0 and the thumbnail with 1, so only the
  // main rendering resets and feeds the histograms.
  if (s.request.Param.AreaSeq == 0) {
    for (CHistoFilter& histogram : s.histoFilters) histogram.HistoReset(&s.scanDib);
  }
  s.outDib.GetInfoHeader(header);
  // Gray is reported as 24 bits because SS_PreviewEffect widens its lines. For example, width 100
  // and height 50 give biSizeImage = PaddedLineBytes(300) * 50.
  if (s.request.Param.ScanMode == kScanGray) {
    header->biBitCount = 24;
    header->biClrUsed = 0;
    header->biSizeImage = uint32_t(PaddedLineBytes(3 * header->biWidth)) * uint32_t(header->biHeight);
  }
  return 1;
}

// The buffer holds `lines` lines of the rendered format (24 bits for gray).
extern "C" int SS_PreviewEffect(uint8_t* buffer, int16_t lines) {
  ScanSessionState& s = g_session;
  if (!buffer || lines <= 0) return 0;
  // The block never runs past the stored preview's height.
  const int32_t n = std::min<int32_t>(lines, s.prevDib.GetHeight());
  RenderPreviewBlock(buffer, n);
  const int32_t m = ProcessScannerLines(buffer, n);
  if (m <= 0) return 0;
  // Histograms count the lines after the scanner half of the pipeline and before the output half.
  if (s.request.Param.AreaSeq == 0) {
    for (CHistoFilter& histogram : s.histoFilters) histogram.HistoCount(buffer, m);
  }
  const int32_t k = ProcessOutputLines(buffer, m);
  if (k <= 0) return 0;
  // Returns 1 rather than a line count.
  if (s.outDib.GetNBit() == 8) ExpandGrayTo24(buffer, k, s.outDib.GetWidth());
  return 1;
}

// The header describes the lines; the picture built from it only gives the wand their format.
extern "C" int SS_GetAutoArea(uint8_t* lines, const BmpInfoHeader* header, int32_t* left, int32_t* top,
                              int32_t* right, int32_t* bottom, double* angle, int16_t margin) {
  if (!lines || !header || !left || !top || !right || !bottom || !angle) return 0;
  CDib picture;
  if (!NewPictureOf(picture, *header)) return 0;
  CSkewWand wand;
  wand.Reset(&picture, 0, 5, uint8_t(ReadModelInt(ModelKeys::AutoEdgeBlack)));
  wand.FindEdge(lines, header->biHeight);
  // Below, the found rectangle grows by one pixel on each side and is clamped to the image; for
  // example, a left of 0 stays 0 and a right equal to biWidth stays biWidth.
  wand.GetRect(left, top, right, bottom, margin);
  *left = std::max(*left - 1, 0);
  *top = std::max(*top - 1, 0);
  *right = std::min(*right + 1, header->biWidth);
  *bottom = std::min(*bottom + 1, header->biHeight);
  *angle = wand.CalcSkewAngle();
  return 1;
}
