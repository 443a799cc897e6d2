// Painting of the interface's drawn dialogs: the whole client area through
// an off-screen bitmap copied in one step.
#pragma once

#include <functional>

#include "OffscreenBitmap.h"

void PaintBuffered(HWND hwnd, const std::function<void(const OffscreenBitmap&, HDC)>& draw);
