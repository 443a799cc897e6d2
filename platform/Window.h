// A window of a class registered by the layer, whose messages go to the
// object's member functions.
#pragma once

#include "MessageTarget.h"

class Window : public MessageTarget {
 public:
  // Registers the class once, under the instance of the module this layer is
  // linked into; all share the layer's procedure.
  static bool RegisterWindowClass(const char* className, UINT style, HBRUSH background);
  // Removes every class the module registered, so that none outlives the
  // module's code; a library calls it when it is freed. False when a class
  // stays (a window of it still exists).
  static bool UnregisterWindowClasses();
  HWND Create(const char* className, const char* text, DWORD style, DWORD exStyle, const RECT& rect, HWND parent,
              UINT_PTR id);
  void Destroy() const;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
