// What the scan user interface's windows take from their application: the
// module with their resources, the layout switches, the bound skin library
// and the display depth. The application object fills it at start-up.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "SmallDialogLayout.h"
#include "ZqRes32g.h"

class CSkinStore;

struct SkinFunctions {
  RES_GetWindowRectFn GetWindowRect = nullptr;
  RES_GetWindowRgnFn GetWindowRgn = nullptr;
  RES_GetBmpResFn GetBmpRes = nullptr;
  RES_GetCtrlStateCountFn GetCtrlStateCount = nullptr;
  RES_FreeBmpResFn FreeBmpRes = nullptr;
};

struct UiEnvironment {
  HINSTANCE resources = nullptr;  // bitmaps, dialog templates and texts of the interface
  bool standardUi = true;
  bool specialEdition = false;     // the product family is the special edition
  std::string productTitle;
  SkinFunctions skin;
  CSkinStore* skins = nullptr;     // the scan dialog's skin pictures (skinned layout)
  int displayBits = 0;             // bits per pixel of the screen; 0 asks the display
  // Asks the scanner under its port lock; false when the lock was not had.
  std::function<bool(ScannerFacts&)> queryScanner;
};

// The process's one environment of the interface.
UiEnvironment& ScanUiEnvironment();

// Whether pictures are shown through the 3-3-2 palette.
bool DisplayIs8Bit();

// A text of the interface's own string table.
std::string LoadUiString(UINT id);
