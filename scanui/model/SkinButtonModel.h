// The behaviour of a skin button: its state under hover, press and release,
// the clicks it completes and when its tooltip opens.
#pragma once

#include "UiGeometry.h"

// States of a skin button, also the index of its picture.
enum ButtonState { kStateHighlighted = 0, kStateDown = 1, kStateNormal = 2, kStateDisabled = 3, kStateOnHighlighted = 4 };

// Kinds: 0 push button with hover highlight, 2 toggle, 4 push button that can
// be held down; any other value a push button without highlight.
enum ButtonKind { kKindHighlight = 0, kKindToggle = 2, kKindHold = 4 };

// What the window has to do after an event.
struct ButtonActions {
  bool repaint = false;
  bool command = false;      // send the click to the parent
  bool showTip = false;
  bool closeTip = false;
  bool startRepeat = false;  // the press began (auto-repeat of the settings panel)
  bool stopRepeat = false;
  bool startTimer = false;   // the hover timer
  bool killTimer = false;
};

class SkinButtonModel {
 public:
  explicit SkinButtonModel(int kind) : kind_(kind) {}

  int State() const { return state_; }
  bool Pressed() const { return pressed_; }
  bool HoverTimerRunning() const { return hoverTimer_; }
  void SetHasTipText(bool hasTipText) { hasTipText_ = hasTipText; }

  ButtonActions MouseMove();
  // A tick of the hover timer with where the pointer is.
  ButtonActions Tick(bool over);
  ButtonActions LeftDown();
  ButtonActions LeftUp();

  // Each returns whether the look changed.
  bool SetDown(bool down);
  bool Enable(bool enable);
  bool SetHighlight(bool highlight);

  // Ticks of hovering after which the tooltip opens.
  static constexpr int kTipTicks = 14;

 private:
  bool SetState(int state);
  void EnterState();
  void LeaveState();

  int kind_;
  int state_ = kStateNormal;
  int savedState_ = kStateNormal;
  bool pressed_ = false;
  bool hoverTimer_ = false;
  int hoverTicks_ = 0;
  bool hasTipText_ = false;
  bool tipOpen_ = false;
  bool tipSuppressed_ = false;
};

// Where a picture of w by h is drawn in a button of W by H at its own aspect
// ratio: width, height and top-left as left, top, right, bottom.
UiRect FitRect(int buttonWidth, int buttonHeight, int pictureWidth, int pictureHeight);
