// A window of a class registered by the layer, whose messages go to the
// object's member functions.
#pragma once

#include "MessageTarget.h"

class Window : public MessageTarget {
 public:
  // Registers the class once per process; all share the layer's procedure.
  static bool RegisterWindowClass(const char* className, UINT style, HBRUSH background);
  HWND Create(const char* className, const char* text, DWORD style, DWORD exStyle, const RECT& rect, HWND parent,
              UINT_PTR id);
  void Destroy() const;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
