// How the application object makes the process's one scan dialog object.
#pragma once

#include <memory>

#include "ScanDialogLink.h"

class CScanUiApp;

// Template 120 in the standard layout, else 4022; no parent.
std::unique_ptr<ScanDialogLink> CreateScanDialogObject(CScanUiApp& app);
