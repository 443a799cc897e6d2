// The library's pictures and icons.
#pragma once

#include <windows.h>

// The packed DIB of bitmap resource id, null when absent.
const void* LoadOemPicture(unsigned id);
// The icon resource id, null when absent or not a resource id.
HICON LoadOemIcon(int id);
