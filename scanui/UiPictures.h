// Pictures of the interface's own bitmap resources.
#pragma once

#include <windows.h>

#include <memory>

#include "CUiDib.h"

// The prepared picture of the bitmap resource; null when missing or unusable.
std::unique_ptr<CUiDib> LoadPicture(HINSTANCE module, UINT id);
