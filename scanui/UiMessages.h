// Error messages of the interface: a system message box captioned with the
// product name in the standard layout, the message dialog in the skinned one.
#pragma once

#include <windows.h>

#include <string>

void ShowUiMessage(HWND parent, const std::string& text);
// A text of the string library by id.
void ShowUiMessage(HWND parent, int textId);
