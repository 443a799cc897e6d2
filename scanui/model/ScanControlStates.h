// Which controls of the scan dialog are shown and enabled: by the connection
// state, and while a scan or preview runs. The ids are the dialog's command
// and child-window numbers.
#pragma once

#include <optional>
#include <vector>

namespace scan_ids {
constexpr unsigned kScanMode = 2004, kPresetA = 2010, kSavedSettings = 2013, kResolution = 2020;
constexpr unsigned kScan = 2030, kPreview = 2031, kConnect = 2032, kStop = 2033;
constexpr unsigned kPaper = 2050, kAddArea = 2051, kDeleteArea = 2052, kAreaTool = 2053, kZoomTool = 2055;
constexpr unsigned kQuality = 2056, kPanel = 2060, kAbout = 2061, kClose = 2062, kProgressBar = 2071;
constexpr unsigned kEscape = 32022;
constexpr unsigned kPreviewWindow = 4000, kFirstVariation = 4001, kLastVariation = 4006;
constexpr unsigned kHorizontalRuler = 4011, kVerticalRuler = 4012, kInches = 4013, kCentimetres = 4014;
// Sent by the settings panel when it closes itself.
constexpr unsigned kPanelClosedMessage = 1034;
}  // namespace scan_ids

struct ControlState {
  unsigned id = 0;
  std::optional<bool> shown;  // none: the control keeps its visibility
  bool enabled = true;
  bool operator==(const ControlState& o) const { return id == o.id && shown == o.shown && enabled == o.enabled; }
};

// The buttons that follow the connection (Scan, Preview, resolution, connect)
// and the scanning controls that are enabled only while connected.
std::vector<ControlState> ConnectionControls(bool connected, bool skinned);

// The controls while scanning or idle; the preview window and the settings
// panel are enabled only when idle.
std::vector<ControlState> ScanningControls(bool scanning, bool skinned);
