// The imaging side of the preview window: the preview scan of the bed (raw
// preview, rows top first), the display image rendered from it with the
// active area's settings, the thumbnail base (at most 80 pixels a side), the
// six variation requests (three gamma steps, three more with automatic
// levels) and their thumbnails for the variation buttons, the automatic area
// fitted to the paper found in the preview, and the preview cache file.
//
// The preview window owns one and calls:
//   RunPreview()                  the Preview command
//   Refresh(render, rebuild)      after the dialog changed the active request
//   CopyToVariations(request)     after the active area's resolution or window changed
//   ApplyAutoArea(repaint)        when auto edge is switched on
//   LoadPreviewCache()            at the window's creation
//   SavePreviewCache()            at the window's destruction
// and paints DisplayImage() (none: white). The steps below them are public
// for the dialog's commands and for tests.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "PreviewImage.h"
#include "PreviewImagingHost.h"
#include "UiDriver.h"

constexpr int kVariationCount = 6;
constexpr int kThumbnailSide = 80;
constexpr int16_t kPreviewBlockLines = 5;
constexpr int kPreviewMinimumLines = 10;

struct AutoLevels {
  int high = 0, low = 0;
};

class PreviewImaging {
 public:
  PreviewImaging(UiDriver& driver, PreviewImagingHost& host, PreviewCacheStore& cache, int16_t oemGamma)
      : driver_(driver), host_(host), cache_(cache), oemGamma_(oemGamma) {}

  // Profile switches of main_control.
  bool autoEdge = true;
  bool showPreviewProcess = false;

  void RunPreview();
  void Refresh(bool render, bool rebuild);
  void CopyToVariations(const ScanRequest& request);
  // The request's exposure into every variation: all four values, or the one
  // at `slot` (0 to 3; -1 for all).
  void CopyExposureToVariations(const ScanRequest& request, int slot);
  void ApplyAutoArea(bool repaint);
  void LoadPreviewCache();
  void SavePreviewCache();

  bool DoPreviewScan();
  void RenderDisplayImage(uint32_t lineBytes);
  bool BuildThumbnailBase();
  AutoLevels GetAutoLevels();
  void BuildVariations();
  void RenderVariationThumbnails();
  void ShowVariationThumbnails();

  const std::optional<PreviewImage>& RawPreview() const { return raw_; }
  const std::optional<PreviewImage>& DisplayImage() const { return display_; }
  const std::optional<PreviewImage>& ThumbnailBase() const { return thumbnailBase_; }
  const std::vector<ScanRequest>& VariationRequests() const { return variations_; }
  const std::vector<PreviewImage>& VariationThumbnails() const { return thumbnails_; }
  uint32_t PreviewLineBytes() const { return previewLineBytes_; }
  uint8_t AutoThreshold() const { return autoThreshold_; }
  // The paper edges of the last automatic area, in raw preview pixels.
  const std::array<int32_t, 4>& AutoArea() const { return autoArea_; }

 private:
  bool LoadDefaultRequest();
  ScanRequest PreviewRequest();
  void RebuildVariationPictures();

  UiDriver& driver_;
  PreviewImagingHost& host_;
  PreviewCacheStore& cache_;
  int16_t oemGamma_;

  std::optional<PreviewImage> raw_, display_, thumbnailBase_;
  std::vector<ScanRequest> variations_;
  std::vector<PreviewImage> thumbnails_;
  uint8_t autoThreshold_ = 0;
  bool defaultLoaded_ = false, capsLoaded_ = false;
  uint32_t previewLineBytes_ = 0;
  std::array<int32_t, 4> autoArea_{};
  ScanRequest defaultRequest_{}, previewRequest_{};
  ScannerCaps caps_{};
};
