// The member functions a window or dialog answers its messages with. The one
// dispatch lives here; Window and Dialog only differ in what an unhandled
// message gets.
#pragma once

#include <windows.h>

class MessageTarget {
 public:
  MessageTarget() = default;
  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;
  virtual ~MessageTarget() = default;

  HWND Handle() const { return hwnd_; }

  void Invalidate(bool erase = false) const;
  void Update() const;
  RECT ClientRect() const;
  UINT_PTR StartTimer(UINT_PTR id, UINT milliseconds) const;
  void StopTimer(UINT_PTR id) const;
  void CaptureMouse() const;
  // Windows made with `new` delete themselves once their window is gone and
  // no handler of the module's windows runs.
  void SetSelfDeleting(bool selfDeleting) { selfDeleting_ = selfDeleting; }

 protected:
  // Each returns true when it handled the message.
  virtual bool OnCreate() { return true; }
  virtual void OnDestroy() {}
  virtual bool OnPaint() { return false; }
  virtual bool OnEraseBackground(HDC) { return false; }
  virtual void OnTimer(UINT_PTR) {}
  virtual bool OnMouseMove(UINT, POINT) { return false; }
  virtual bool OnLButtonDown(UINT, POINT) { return false; }
  virtual bool OnLButtonUp(UINT, POINT) { return false; }
  virtual bool OnCommand(int /*id*/, int /*code*/, HWND) { return false; }
  // Any other message; set result when handled.
  virtual bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  // After the window is gone: deletes a self-deleting object.
  virtual void OnFinalDestroy();

  // Routes one message to the member functions; false when unhandled.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Attach(HWND hwnd);
  static MessageTarget* FromHandle(HWND hwnd);
  // Called after the default processing of WM_NCDESTROY.
  void Detach();

 private:
  friend class Window;
  friend class Dialog;

  HWND hwnd_ = nullptr;
  bool selfDeleting_ = false;
};
