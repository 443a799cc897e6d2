// How the application object makes the process's one scan dialog object.
// The library's scan dialog provides this function; where there is none, the
// windowless dialog object stands in (its UI_CreateUI makes no window).
#pragma once

#include <memory>

#include "ScanDialogLink.h"

class CScanUiApp;

// Template 120 in the standard layout, else 4022; no parent.
std::unique_ptr<ScanDialogLink> CreateScanDialogObject(CScanUiApp& app, bool standardLayout);
