// The main dialog's status bar: a text pane, the version pane when asked,
// and an owner-drawn last pane with the polling lamp (or the state pictures).
#pragma once

#include <windows.h>

#include <string>

#include "StatusLamp.h"

class CScanStatusBar {
 public:
  CScanStatusBar(bool pictureMode, HINSTANCE resources) : pictureMode_(pictureMode), resources_(resources) {}
  ~CScanStatusBar();
  CScanStatusBar(const CScanStatusBar&) = delete;
  CScanStatusBar& operator=(const CScanStatusBar&) = delete;

  // A bar at the bottom of the parent; version empty for no version pane.
  bool Create(HWND parent, const std::string& version);
  void Destroy();
  HWND Handle() const { return hwnd_; }
  int Height() const;
  void SetText(const std::string& text);
  void SetState(int state);
  const StatusLamp& Lamp() const { return lamp_; }
  // The state pane in the bar's client coordinates.
  RECT StatePane() const;
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 private:
  bool pictureMode_;
  HINSTANCE resources_;
  HWND hwnd_ = nullptr;
  int statePane_ = 1;
  StatusLamp lamp_;
};
