// Draws a tracker (hatched border, resize handles) and runs the mouse loop
// that moves or resizes it. The geometry it works on belongs to its owner.
#pragma once

#include <windows.h>

#include "DragRect.h"
#include "TrackerGeometry.h"

class CSelectTracker {
 public:
  explicit CSelectTracker(TrackerGeometry& geometry) : geometry_(geometry) {}
  CSelectTracker(const CSelectTracker&) = delete;
  CSelectTracker& operator=(const CSelectTracker&) = delete;
  virtual ~CSelectTracker() = default;

  void Draw(HDC dc) const;
  RECT GetTrueRect() const;
  // Sets the cursor for a client-area hit; false when it did not.
  bool SetCursor(HWND window, UINT hitTest) const;
  // Runs the drag from the point until the button goes up (true when the
  // rectangle changed), Escape or the right button (restored). Refused while
  // any window has the mouse captured.
  bool Track(HWND window, POINT point, bool allowInversion, HWND clip);
  int HitTest(POINT point) const { return geometry_.HitTest(UiPoint{point.x, point.y}); }
  int NormalizeHit(int hit) const { return geometry_.NormalizeHit(hit); }

 protected:
  // Moves the drag frame to the rectangle.
  virtual void DrawTrackerRect(const RECT& rect, HWND clip, HDC dc, HWND window);
  virtual void OnChangedRect(const RECT& /*old*/) {}

  TrackerGeometry& geometry_;

 private:
  // Handles one message of the loop; false when the loop ends.
  bool TrackMessage(const MSG& message, HWND window, class TrackerDrag& drag, HDC dc);
  void EndFrame(HDC dc);
  int FrameBorder() const;

  DragRect frame_;
  bool cancelled_ = false;
};
