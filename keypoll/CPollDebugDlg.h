// The key poller's modeless debug window: the graph of the optical keys'
// reference and scan lines with their average, maximum and minimum, the keys
// of the last poll, and a status bar with the poller's activity, the key
// design, the port address and the connection mode.
#pragma once

#include "CWaveWnd.h"
#include "Dialog.h"
#include "PollDebugSink.h"

#include <array>

class CPollDebugDlg : public Dialog, public PollDebugSink {
 public:
  static constexpr int kPanes = 4;

  // Template and pane texts come from resources.
  explicit CPollDebugDlg(HINSTANCE resources);
  ~CPollDebugDlg() override;

  // Creates the window at the bottom centre of the work area and shows it;
  // false (and a trace) when it cannot be made.
  bool Open();

  void Pane(int pane, const std::string& text) override;
  void ShowLineStats(const uint8_t* reference, const uint8_t* scan, int n, int fullScale) override;
  void ShowKeysGot(int count) override;
  void ShowKeyPosted(int key) override;

  HWND StatusBar() const { return bar_; }
  const CWaveWnd& Wave() const { return wave_; }
  // Pane widths as the sizing texts measure in the bar's font; 0 for the
  // stretching pane.
  std::array<int, kPanes> PaneWidths() const;

 protected:
  bool OnInit() override;
  void OnDestroy() override { bar_ = nullptr; }

 private:
  void CreateWave();
  void CreateStatusBar();
  void MakeRoomForBar();
  void PlaceAtBottomCentre() const;
  void SetNumber(int id, int value) const;

  HINSTANCE resources_;
  CWaveWnd wave_;
  HWND bar_ = nullptr;
};
