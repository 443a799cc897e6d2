// What the window tests share: a parent window that records commands, solid
// pictures, pixel probes and the environment of each test.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CUiDib.h"
#include "UiEnvironment.h"
#include "Window.h"

// A 24-bit picture of one colour.
std::unique_ptr<CUiDib> SolidPicture(int width, int height, COLORREF colour);

// The colour at (x, y) of the window after it painted.
COLORREF Probe(HWND hwnd, int x, int y);
// Pixels of the window's rectangle that are not black, or of one colour.
int CountNonBlack(HWND hwnd, const RECT& rect);
int CountColour(HWND hwnd, const RECT& rect, COLORREF colour);
// Dispatches what is queued, for a while.
void Settle(int milliseconds = 30);
// The file of that name in the temporary folder.
std::string TempPath(const char* name);

class TestParent : public Window {
 public:
  TestParent();
  ~TestParent() override;
  std::vector<int> commands;

 protected:
  bool OnCommand(int id, int code, HWND control) override;
};

// Resets the environment for the standard or skinned look and restores it.
class EnvironmentScope {
 public:
  explicit EnvironmentScope(bool standardUi, int displayBits = 24);
  ~EnvironmentScope();

 private:
  UiEnvironment saved_;
};
