// A dialog from a resource template: modal, modeless or a child dialog (a
// template with the child style), whose messages go to member functions.
#pragma once

#include "MessageTarget.h"

class Dialog : public MessageTarget {
 public:
  Dialog(HINSTANCE resources, UINT templateId) : resources_(resources), templateId_(templateId) {}

  // Runs the dialog until EndDialog; -1 when it could not be made.
  INT_PTR DoModal(HWND parent);
  // A modeless or child dialog; null when it could not be made.
  HWND CreateModeless(HWND parent);
  // Ends a modal dialog, or destroys a modeless one.
  void Close(INT_PTR result);

 protected:
  // WM_INITDIALOG; false when the focus was set.
  virtual bool OnInit() { return true; }
  // OK and Cancel close the dialog unless a derived class takes them.
  bool OnCommand(int id, int code, HWND control) override;

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE resources_;
  UINT templateId_;
  bool modal_ = false;
};
