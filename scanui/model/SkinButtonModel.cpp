/*
 * A state machine for one skin button, in which each mouse event returns a ButtonActions telling
 * the window what to repaint, send, time or show. MouseMove starts the hover timer once, and each
 * Tick then either moves the button into its hover look and counts towards the tooltip, or undoes
 * the hover and resets everything when the pointer has left. LeftDown remembers the resting state
 * and shows the press, and LeftUp completes the click. Enable keeps the state to return to after
 * disabling. FitRect centres a picture in the button at its own aspect ratio.
 */
#include "SkinButtonModel.h"

#include <algorithm>

bool SkinButtonModel::SetState(int state) {
  // Returning false on no change lets callers skip a repaint.
  if (state_ == state) return false;
  state_ = state;
  return true;
}

ButtonActions SkinButtonModel::MouseMove() {
  ButtonActions actions;
  // While the timer runs, further moves add nothing; only Tick clears hoverTimer_.
  if (state_ == kStateDisabled || hoverTimer_) return actions;
  hoverTimer_ = true;
  actions.startTimer = true;
  return actions;
}

void SkinButtonModel::EnterState() {
  // Each resting state maps to its hover look; a toggle that is down becomes kStateOnHighlighted
  // so it can return to down on leaving.
  if (kind_ == kKindHold && state_ == kStateNormal) state_ = kStateHighlighted;
  if (kind_ == kKindToggle && state_ == kStateDown) state_ = kStateOnHighlighted;
  if (kind_ == kKindToggle && state_ == kStateNormal) state_ = kStateHighlighted;
  if (kind_ == kKindHighlight) state_ = kStateHighlighted;
}

void SkinButtonModel::LeaveState() {
  // Leaving during a press restores the state from before the press, so the press's look is
  // undone.
  if (pressed_) {
    state_ = savedState_;
  } else if (kind_ == kKindHighlight || (kind_ == kKindHold && state_ == kStateHighlighted)) {
    state_ = kStateNormal;
  } else if (kind_ == kKindToggle && state_ == kStateHighlighted) {
    state_ = kStateNormal;
  } else if (kind_ == kKindToggle && state_ == kStateOnHighlighted) {
    state_ = kStateDown;
  }
}

ButtonActions SkinButtonModel::Tick(bool over) {
  ButtonActions actions;
  if (state_ == kStateDisabled) {
    // A disabled button has nothing to follow; a later move starts again.
    hoverTimer_ = false;
    actions.killTimer = true;
    return actions;
  }
  const int before = state_;
  if (over) {
    // While the button is held, hovering neither changes the look nor counts towards the tooltip.
    if (pressed_) return actions;
    EnterState();
    if (++hoverTicks_ >= kTipTicks) {
      hoverTicks_ = 0;
      // The tooltip opens every kTipTicks ticks, but only with text, only once, and not after a
      // click until the pointer leaves.
      if (hasTipText_ && !tipOpen_ && !tipSuppressed_) actions.showTip = tipOpen_ = true;
    }
  } else {
    LeaveState();
    actions.closeTip = tipOpen_;
    // Clearing pressed_ here makes a later LeftUp return early, so releasing outside the button
    // sends no command.
    tipOpen_ = pressed_ = tipSuppressed_ = hoverTimer_ = false;
    hoverTicks_ = 0;
    actions.killTimer = actions.stopRepeat = true;
  }
  actions.repaint = state_ != before;
  return actions;
}

ButtonActions SkinButtonModel::LeftDown() {
  ButtonActions actions;
  // A disabled button ignores the press and keeps the state to restore.
  if (state_ == kStateDisabled) return actions;
  pressed_ = true;
  // The hover looks are stored as their resting forms: a toggle in kStateOnHighlighted saves
  // kStateDown and is shown as kStateNormal.
  savedState_ = state_ == kStateHighlighted ? kStateNormal : state_ == kStateOnHighlighted ? kStateDown : state_;
  if (kind_ == kKindToggle) {
    state_ = state_ == kStateDown || state_ == kStateOnHighlighted ? kStateNormal : kStateDown;
  } else {
    state_ = kStateDown;
  }
  actions.repaint = actions.startRepeat = true;
  return actions;
}

ButtonActions SkinButtonModel::LeftUp() {
  ButtonActions actions;
  if (!pressed_) return actions;
  pressed_ = false;
  // A click keeps the tooltip shut until the pointer leaves, because only the leaving branch of
  // Tick clears this flag.
  tipSuppressed_ = true;
  actions.command = state_ != kStateDisabled;
  actions.closeTip = tipOpen_;
  tipOpen_ = false;
  actions.stopRepeat = true;
  return actions;
}

bool SkinButtonModel::SetDown(bool down) { return SetState(down ? kStateDown : kStateNormal); }

bool SkinButtonModel::Enable(bool enable) {
  if (!enable) {
    // Disabling twice keeps the state saved the first time.
    if (state_ != kStateDisabled) savedState_ = state_;
    pressed_ = false;
    return SetState(kStateDisabled);
  }
  if (state_ != kStateDisabled) return false;
  // A saved disabled state falls back to normal, so enabling always leaves the button out of the
  // disabled state.
  return SetState(savedState_ == kStateDisabled ? kStateNormal : savedState_);
}

bool SkinButtonModel::SetHighlight(bool highlight) { return SetState(highlight ? kStateHighlighted : kStateNormal); }

namespace {

// The documented fit: the longer side fills the button less a 2-pixel border.
UiRect FitByWidth(int W, int h, int w) { return UiRect{0, 0, W - 4, h * (W - 4) / w - 4}; }
UiRect FitByHeight(int H, int h, int w) { return UiRect{0, 0, w * (H - 4) / h - 4, H - 4}; }

}  // namespace

UiRect FitRect(int W, int H, int w, int h) {
  // Empty pictures or buttons no wider than the border fill the whole button, with negative sizes
  // clamped to 0.
  if (w <= 0 || h <= 0 || W <= 4 || H <= 4) return UiRect{0, 0, std::max(W, 0), std::max(H, 0)};
  // A picture wider than it is tall is fitted by width first. For a button of 100 by 50 and a
  // picture of 200 by 100, this gives 96 by 44, which is centred at {2, 3, 98, 47}.
  UiRect size = h < w ? FitByWidth(W, h, w) : FitByHeight(H, h, w);
  // A picture flatter or narrower than the button would overflow the other side.
  if (size.right > W - 4 || size.bottom > H - 4) size = h < w ? FitByHeight(H, h, w) : FitByWidth(W, h, w);
  const int width = std::clamp(size.right, 0, W), height = std::clamp(size.bottom, 0, H);
  const int x = (W - width) / 2, y = (H - height) / 2;
  return UiRect{x, y, x + width, y + height};
}
