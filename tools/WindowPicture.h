// Pictures of windows for the screenshot programs.
#pragma once

#include <windows.h>

#include <string>

// Lets the window finish painting, then writes its client area as a 24-bit
// BMP file; false (and a message on stderr) when the file cannot be written.
bool SaveWindowPicture(HWND hwnd, const std::string& path);
