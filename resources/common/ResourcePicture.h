// Pictures of a module's resources, handed out as their own resource data.
#pragma once

#include <windows.h>

// The packed DIB (header, colour table, rows) of bitmap resource id, locked;
// null when the module has no such bitmap. The data lives as long as the
// module is loaded and is never freed by the caller.
const void* LockBitmapResource(HMODULE module, unsigned id);
