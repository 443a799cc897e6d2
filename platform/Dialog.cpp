/*
 * Creates the dialog from its template, passing the object's MessageTarget pointer as the creation
 * parameter. Route binds the window to that object on WM_INITDIALOG, hands later messages to its
 * Dispatch and unbinds it on WM_NCDESTROY. Close picks EndDialog or DestroyWindow from modal_, so
 * it follows whichever of DoModal or CreateModeless ran last.
 */
#include "Dialog.h"

#include "RunningHandlers.h"

INT_PTR Dialog::DoModal(HWND parent) {
  modal_ = true;
  // The pointer is cast to MessageTarget* here and cast back from it in Route, so both sides use
  // the same base address.
  return DialogBoxParamA(resources_, MAKEINTRESOURCEA(templateId_), parent, &Dialog::Procedure,
                         reinterpret_cast<LPARAM>(static_cast<MessageTarget*>(this)));
}

HWND Dialog::CreateModeless(HWND parent) {
  modal_ = false;
  return CreateDialogParamA(resources_, MAKEINTRESOURCEA(templateId_), parent, &Dialog::Procedure,
                            reinterpret_cast<LPARAM>(static_cast<MessageTarget*>(this)));
}

void Dialog::Close(INT_PTR result) {
  // With no window, as after an earlier Close, nothing is done.
  if (!Handle()) return;
  if (modal_) {
    EndDialog(Handle(), result);
  } else {
    DestroyWindow(Handle());
  }
}

bool Dialog::OnCommand(int id, int, HWND) {
  if (id != IDOK && id != IDCANCEL) return false;
  Close(id);
  return true;
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const RunningHandlers::Scope running;
  return Route(hwnd, message, wParam, lParam);
}

INT_PTR Dialog::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    MessageTarget* target = reinterpret_cast<MessageTarget*>(lParam);
    target->Attach(hwnd);
    return static_cast<Dialog*>(target)->OnInit() ? TRUE : FALSE;
  }
  MessageTarget* target = FromHandle(hwnd);
  if (!target) return FALSE;
  if (message == WM_NCDESTROY) {
    target->Detach();
    return FALSE;
  }
  LRESULT result = 0;
  // An unhandled message returns FALSE so the system's default dialog handling runs; a handled one
  // leaves its result in DWLP_MSGRESULT.
  if (!target->Dispatch(message, wParam, lParam, result)) return FALSE;
  SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  // These messages take the dialog procedure's own return value as their result.
  const bool direct = message == WM_ERASEBKGND || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
  return direct ? static_cast<INT_PTR>(result) : TRUE;
}
