/*
 * Runs the preview scan and turns its raw picture into the shown image and the variation
 * thumbnails. Data flows from raw_ (the driver's rows, top first) to display_ (raw_ with the
 * active request's effect applied), and from raw_ to thumbnailBase_ (downsampled) to thumbnails_
 * (one per variation's effect). previewLineBytes_ is the row stride used to read raw_ and must
 * match it. RunPreview runs the whole chain after a scan, LoadPreviewCache runs it from a saved
 * cache, and Refresh redoes parts of it after edits.
 */
#include "PreviewImaging.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PreviewCacheFile.h"

namespace {

// Used when the scanner caps report no preview resolution.
constexpr int16_t kDefaultPreviewDpi = 50;
// The smallest depth, in inches, that the preview covers when the ruler marker is at or above the
// top.
constexpr float kMinimumPreviewInches = 0.1f;
// Written into the thumbnail headers as their resolution.
constexpr int32_t kThumbnailPixelsPerMetre = 39;
// A pixel block no preview of the glass comes near; a header beyond it is
// refused rather than allocated.
constexpr uint64_t kMaxPreviewBytes = uint64_t(256) << 20;
// The number of tone entries that each variation changes.
constexpr int kToneSets = 4;

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

// Rows first-to-last in place: a block arrives bottom row first.
void ReverseRows(uint8_t* block, int rows, uint32_t lineBytes) {
  std::vector<uint8_t> row(lineBytes);
  // Swaps rows in pairs, moving inward from both ends; the middle row of an odd count stays in
  // place.
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = block + size_t(top) * lineBytes;
    uint8_t* b = block + size_t(bottom) * lineBytes;
    std::memcpy(row.data(), a, lineBytes);
    std::memcpy(a, b, lineBytes);
    std::memcpy(b, row.data(), lineBytes);
  }
}

}  // namespace

void PreviewImaging::RunPreview() {
  // Stops early if the scan fails, the thumbnail base cannot be built, or Stop was pressed.
  if (!DoPreviewScan() || !BuildThumbnailBase() || host_.StopRequested()) return;
  RenderDisplayImage(previewLineBytes_);
  host_.ResetView();
  // When autoEdge is set, the auto area is found before the variations are built.
  if (autoEdge) ApplyAutoArea(true);
  BuildVariations();
  RenderVariationThumbnails();
  ShowVariationThumbnails();
}

bool PreviewImaging::LoadDefaultRequest() {
  // The defaults are fetched once; a failed fetch is tried again on the next call.
  if (!defaultLoaded_) defaultLoaded_ = driver_.GetDefaultRequest(&defaultRequest_, oemGamma_) != 0;
  return defaultLoaded_;
}

ScanRequest PreviewImaging::PreviewRequest() {
  LoadDefaultRequest();
  ScanRequest request = defaultRequest_;
  if (const ScanRequest* active = host_.ActiveRequest())
    std::memcpy(request.Param.Exposure, active->Param.Exposure, sizeof request.Param.Exposure);
  const double marker = host_.RulerPositionInches();
  // Example: a marker at 4.5 gives a limit of 4.5 inches; a marker at or below 0 gives 0.1.
  const float limit = std::max(marker > 0 ? float(marker) : kMinimumPreviewInches, kMinimumPreviewInches);
  // The preview's bottom edge is only ever shortened to the limit, never extended.
  request.Param.Bottom = std::min(float(request.Param.Bottom), limit);
  if (!capsLoaded_) capsLoaded_ = driver_.SH_GetScannerCaps(&caps_) != 0;
  // A first preview resolution of 0 in the caps means none is given, so 50 dpi is used.
  request.Param.Resolution = caps_.PreviewDPI[0] ? caps_.PreviewDPI[0] : kDefaultPreviewDpi;
  request.DibOrder = 1;
  return request;
}

bool PreviewImaging::DoPreviewScan() {
  previewRequest_ = PreviewRequest();
  PreviewImage image;
  int32_t lineBytes = 0;
  if (!driver_.SS_PreviewScanInit(&previewRequest_, &image.header, &lineBytes)) return false;

  const int height = image.Height();
  // The stride must hold at least one 24-bit row, and the buffer (all rows plus one spare block)
  // must stay under the 256 MiB cap. Otherwise nothing is allocated and the loop is skipped, but
  // the scanning look and SS_ScanEnd still run.
  const bool sane = lineBytes >= int32_t(RowBytes24(std::max(image.Width(), 0))) && lineBytes > 0 && height > 0 &&
                    uint64_t(height + kPreviewBlockLines) * uint64_t(lineBytes) <= kMaxPreviewBytes;
  // The driver may fill a whole block past the last row.
  if (sane) image.pixels.assign(size_t(height + kPreviewBlockLines) * size_t(lineBytes), 0);
  host_.BeginScanningLook(showPreviewProcess, previewRequest_);

  int done = 0;
  bool keep = sane, stopped = false, complete = false;
  while (sane) {
    // Each block is written right after the rows already done. The driver's count is read as
    // unsigned 16 bits and capped at one block.
    const int n = std::min<int>(uint16_t(driver_.SS_PreviewScan(image.pixels.data() + size_t(done) * lineBytes,
                                                                  kPreviewBlockLines)),
                                kPreviewBlockLines);
    if (n == 0) break;
    uint8_t* block = image.pixels.data() + size_t(done) * lineBytes;
    // Each block arrives bottom row first; flipping it keeps the whole picture top first.
    if (n > 1) ReverseRows(block, n, uint32_t(lineBytes));
    done += n;
    if (showPreviewProcess) host_.ShowLiveRows(block, n, lineBytes);
    // Example: 150 of 600 rows done gives 25%. done is capped at height because the last block can
    // run past it.
    host_.SetProgress(unsigned(std::min(done, height)) * 100u / unsigned(height));
    host_.PumpMessages();
    if (host_.StopRequested()) {
      keep = false;
      stopped = true;
      break;
    }
    if (done >= height) {
      complete = true;
      break;
    }
  }
  // A scan that ended on its own, neither stopped nor complete, with no more than
  // kPreviewMinimumLines rows is discarded.
  if (!stopped && !complete && done <= kPreviewMinimumLines) {
    keep = false;
    host_.SetProgress(0);
  }
  host_.SetProgress(0);
  host_.EndScanningLook(showPreviewProcess);
  host_.PumpMessages();
  // Once init has succeeded, the driver's scan is ended on every path, including the ones that
  // discard the picture.
  driver_.SS_ScanEnd();
  if (!keep) return false;

  // Drops the spare block so that pixels holds exactly height rows.
  image.pixels.resize(size_t(height) * size_t(lineBytes));
  raw_ = std::move(image);
  previewLineBytes_ = uint32_t(lineBytes);
  // Only the low byte of the driver's automatic threshold is kept.
  autoThreshold_ = uint8_t(driver_.SS_GetHistoAutoThreshold(previewRequest_.Param.ImgChannel) & 0xFF);
  return true;
}

void PreviewImaging::RenderDisplayImage(uint32_t lineBytes) {
  if (!raw_) return;
  // The old display image is dropped first, so any failure below leaves no display image.
  display_.reset();
  const int height = raw_->Height();
  const size_t size = size_t(height) * lineBytes;
  // Refuses a stride shorter than a 24-bit row, a pixel buffer shorter than height rows, and a
  // height that does not fit the driver's 16-bit row count.
  if (lineBytes < RowBytes24(uint32_t(raw_->Width())) || raw_->pixels.size() < size || height > INT16_MAX) return;
  PreviewImage image;
  image.header = raw_->header;
  image.pixels.assign(raw_->pixels.begin(), raw_->pixels.begin() + size);
  ScanRequest request{};
  // With no active request, a zeroed request is used.
  if (const ScanRequest* active = host_.ActiveRequest()) request = *active;
  request.DibOrder = 1;
  request.Param.AreaSeq = 0;
  if (!driver_.SS_PreviewEffectInit(&request, &image.header)) return;
  driver_.SS_PreviewEffect(image.pixels.data(), int16_t(height));
  display_ = std::move(image);
}

bool PreviewImaging::BuildThumbnailBase() {
  if (!raw_) return false;
  thumbnailBase_.reset();
  const int w = raw_->Width(), h = raw_->Height();
  if (w <= 0 || h <= 0) return false;
  int width, height;
  double step;
  // The longer side becomes kThumbnailSide and the other keeps the aspect ratio. Example: 1200 by
  // 800 gives the side by two thirds of it, with a step of 1200 / side source pixels.
  if (h < w) {
    width = kThumbnailSide;
    height = int(kThumbnailSide * int64_t(h) / w);
    step = double(w) / kThumbnailSide;
  } else {
    height = kThumbnailSide;
    width = int(kThumbnailSide * int64_t(w) / h);
    step = double(h) / kThumbnailSide;
  }
  PreviewImage base;
  base.header = raw_->header;
  base.header.biWidth = width;
  base.header.biHeight = height;
  base.header.biSizeImage = RowBytes24(uint32_t(width)) * uint32_t(height);
  base.header.biXPelsPerMeter = base.header.biYPelsPerMeter = kThumbnailPixelsPerMetre;
  base.pixels.assign(base.header.biSizeImage, 0);
  const size_t rawSize = raw_->pixels.size(), baseSize = base.pixels.size();
  const uint32_t rowBytes = RowBytes24(uint32_t(width));
  for (int v = 0; v < height; ++v) {
    for (int i = 0; i < width; ++i) {
      // Takes the nearest source pixel, at row v × step and column i × step, using the raw stride.
      const size_t from = size_t(previewLineBytes_) * size_t(v * step) + 3 * size_t(i * step);
      const size_t to = size_t(v) * rowBytes + 3 * size_t(i);
      // Ends the row at the first pixel that would read or write past the end; the pixels left
      // over stay black.
      if (from + 2 >= rawSize || to + 2 >= baseSize) break;
      std::memcpy(&base.pixels[to], &raw_->pixels[from], 3);
    }
  }
  thumbnailBase_ = std::move(base);
  return true;
}

AutoLevels PreviewImaging::GetAutoLevels() {
  double counts[256] = {};
  // Reads the histogram for argument 0 into the 256 counts.
  driver_.SS_GetHistoCount(counts, 0);
  int first = 255, last = -1;
  // Finds the first non-empty level among 0-254; first stays 255 if there is none.
  for (int i = 0; i < 255; ++i)
    if (counts[i] > 0) {
      first = i;
      break;
    }
  // Finds the last non-empty level; last stays -1 if all 256 levels are empty.
  for (int i = 255; i >= 0; --i)
    if (counts[i] > 0) {
      last = i;
      break;
    }
  AutoLevels levels;
  // Example: last 230 gives high = 25 × 100 / 255 = 9, and first 20 gives low = -2000 / 255 = -7,
  // truncated toward zero.
  levels.high = Clamp(std::min((255 - last) * 100 / 255, 100), -100, 100);
  levels.low = Clamp(first * -100 / 255, -100, 100);
  return levels;
}

void PreviewImaging::BuildVariations() {
  variations_.clear();
  ScanRequest* active = host_.ActiveRequest();
  if (!active) return;
  const bool lineArt = active->Param.ScanMode == kScanLineArt;
  // Each variation shifts every ToneD entry by step, clamped to 0-100. In line-art mode the
  // threshold also moves by step in the given direction, starting from the automatic threshold, or
  // from the request's own threshold when the automatic one is 0.
  auto variation = [&](int step, int direction) {
    ScanRequest copy = *active;
    for (int set = 0; set < kToneSets; ++set) copy.ToneD[set] = int16_t(Clamp(active->ToneD[set] + step, 0, 100));
    if (lineArt) {
      const int base = autoThreshold_ ? autoThreshold_ : copy.Param.Threshold;
      copy.Param.Threshold = uint8_t(Clamp(base + direction * step, 0, 255));
    }
    copy.DibOrder = 1;
    variations_.push_back(copy);
  };
  // The first three variations use the request's current levels and lower the line-art threshold.
  for (int step : {0, 5, 10}) variation(step, -1);
  const AutoLevels levels = GetAutoLevels();
  // The auto levels are written into the active request itself, so the last three variations carry
  // them and so do later uses of the active request.
  for (int set = 0; set < kToneSets; ++set) {
    active->ToneC[set] = int16_t(levels.high);
    active->ToneE[set] = int16_t(levels.low);
  }
  for (int step : {0, 5, 10}) variation(step, +1);
  const int16_t sequence[kVariationCount] = {1, 2, 3, 3, 4, 5};
  for (int i = 0; i < kVariationCount; ++i) variations_[i].Param.AreaSeq = sequence[i];
}

void PreviewImaging::RenderVariationThumbnails() {
  if (!thumbnailBase_) return;
  thumbnails_.clear();
  for (ScanRequest& request : variations_) {
    // Each thumbnail starts from a fresh copy of the base.
    PreviewImage copy = *thumbnailBase_;
    const int16_t resolution = request.Param.Resolution;
    // Resolution is set to 1 only for the effect calls and restored afterwards, so each stored
    // variation keeps its own value.
    request.Param.Resolution = 1;
    const bool ok = driver_.SS_PreviewEffectInit(&request, &copy.header) &&
                    driver_.SS_PreviewEffect(copy.pixels.data(), int16_t(copy.Height()));
    request.Param.Resolution = resolution;
    // Stops at the first failure, so thumbnails_ can be shorter than variations_; only the
    // thumbnails that exist are shown.
    if (!ok) break;
    thumbnails_.push_back(std::move(copy));
  }
}

void PreviewImaging::ShowVariationThumbnails() {
  for (size_t i = 0; i < thumbnails_.size(); ++i) host_.SetVariationPicture(int(i), thumbnails_[i]);
}

void PreviewImaging::RebuildVariationPictures() {
  if (!BuildThumbnailBase()) return;
  BuildVariations();
  RenderVariationThumbnails();
  ShowVariationThumbnails();
}

void PreviewImaging::Refresh(bool render, bool rebuild) {
  if (render) {
    RenderDisplayImage(previewLineBytes_);
    host_.Repaint();
  }
  if (rebuild) RebuildVariationPictures();
}

void PreviewImaging::CopyToVariations(const ScanRequest& request) {
  for (ScanRequest& variation : variations_) {
    variation.Param.Resolution = request.Param.Resolution;
    variation.Param.Left = request.Param.Left;
    variation.Param.Top = request.Param.Top;
    variation.Param.Right = request.Param.Right;
    variation.Param.Bottom = request.Param.Bottom;
  }
}

void PreviewImaging::CopyExposureToVariations(const ScanRequest& request, int slot) {
  // A negative slot copies all four exposures; otherwise only that slot is copied, and slots above
  // 3 copy nothing.
  const int first = slot < 0 ? 0 : slot, last = slot < 0 ? 3 : slot;
  for (ScanRequest& variation : variations_)
    for (int i = first; i <= last && i < 4; ++i) variation.Param.Exposure[i] = request.Param.Exposure[i];
}

void PreviewImaging::ApplyAutoArea(bool repaint) {
  if (!raw_ || raw_->Width() <= 0 || raw_->Height() <= 0) return;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  double angle = 0;
  // The driver returns the edges in raw picture pixels, plus an angle that is not used here.
  driver_.SS_GetAutoArea(raw_->pixels.data(), &raw_->header, &left, &top, &right, &bottom, &angle, 1);
  autoArea_ = {left, top, right, bottom};
  int shownWidth = 0, shownHeight = 0;
  host_.ShownSize(shownWidth, shownHeight);
  const int64_t w = raw_->Width(), h = raw_->Height();
  // Scales the edges into the shown size. Example: edge 300 of 1200 raw columns shown at 400 gives
  // 100, and the left and top edges add 1.
  int x = int(left * int64_t(shownWidth) / w) + 1, y = int(top * int64_t(shownHeight) / h) + 1;
  int r = int(right * int64_t(shownWidth) / w), b = int(bottom * int64_t(shownHeight) / h);
  // The swaps keep the width and height non-negative when the scaled edges come back reversed.
  if (r < x) std::swap(r, x);
  if (b < y) std::swap(b, y);
  host_.SetActiveAreaRect(x, y, r - x, b - y, repaint);
}

void PreviewImaging::LoadPreviewCache() {
  std::vector<uint8_t> bytes;
  // A failed read, or a cache that fails parsing, leaves the current picture and state unchanged.
  if (!cache_.Read(bytes)) return;
  std::optional<PreviewImage> image = ParsePreviewCache(bytes.data(), bytes.size());
  if (!image) return;
  raw_ = std::move(image);
  if (LoadDefaultRequest()) {
    BmpInfoHeader header = raw_->header;
    // The stride is set from the width only when the effect init with the default request
    // succeeds.
    if (driver_.SS_PreviewEffectInit(&defaultRequest_, &header)) previewLineBytes_ = RowBytes24(raw_->Width());
  }
  RenderDisplayImage(previewLineBytes_);
  host_.ResetView();
  // The variations are built even when the thumbnail base cannot be.
  BuildVariations();
  if (BuildThumbnailBase()) {
    RenderVariationThumbnails();
    ShowVariationThumbnails();
  }
}

void PreviewImaging::SavePreviewCache() {
  // Nothing is written when there is no raw preview.
  if (raw_) cache_.Write(FormatPreviewCache(*raw_));
}
