/*
 * Builds lists of control states (an id, an optional visibility and an enabled flag) for the
 * dialog to apply: one list for the connection state and one for scanning versus idle. Only the
 * skinned look changes visibility here; the plain look only enables and disables.
 */
#include "ScanControlStates.h"

using namespace scan_ids;

namespace {

// These controls only follow the connection's enabled state and keep their visibility.
constexpr unsigned kFollowConnection[] = {2010, 2011, 2013, 2012, 2060, 2050, 2051, 2052, 2053, 2054, 2055, 2004};

// Enabled only while idle, in both looks.
std::vector<unsigned> IdleOnlyControls() {
  std::vector<unsigned> ids{kScanMode, 2010, 2011, 2012, 2013};
  for (unsigned id = 2050; id <= 2056; ++id) ids.push_back(id);
  for (unsigned id = 2060; id <= 2062; ++id) ids.push_back(id);
  for (unsigned id = kFirstVariation; id <= kLastVariation; ++id) ids.push_back(id);
  return ids;
}

}  // namespace

std::vector<ControlState> ConnectionControls(bool connected, bool skinned) {
  // Only the skinned look hides Preview and the resolution control when disconnected. For example,
  // skinned and disconnected gives shown false and enabled false, while plain and disconnected
  // gives shown true and enabled false.
  const bool hiddenWhenOff = skinned && !connected;
  // Connect is shown and enabled exactly while disconnected, and Scan exactly while connected, in
  // both looks.
  std::vector<ControlState> states{
      {kConnect, !connected, !connected},
      {kScan, connected, connected},
      {kPreview, !hiddenWhenOff, connected},
      {kResolution, !hiddenWhenOff, connected},
  };
  for (unsigned id : kFollowConnection) states.push_back({id, std::nullopt, connected});
  for (unsigned id = kFirstVariation; id <= kLastVariation; ++id) states.push_back({id, std::nullopt, connected});
  return states;
}

std::vector<ControlState> ScanningControls(bool scanning, bool skinned) {
  // Stop is shown and enabled only while scanning.
  std::vector<ControlState> states{{kStop, scanning, scanning}};
  for (unsigned id : {kScan, kPreview, kResolution}) {
    ControlState state{id, std::nullopt, !scanning};
    // In the plain look the visibility stays unset, so these controls keep whatever visibility
    // they had.
    if (skinned) state.shown = !scanning;
    states.push_back(state);
  }
  for (unsigned id : IdleOnlyControls()) states.push_back({id, std::nullopt, !scanning});
  return states;
}
