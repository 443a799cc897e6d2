// Lists of names as the library exports them: each name ended by a zero
// byte, the list ended by an empty name.
#pragma once

#include <cstddef>

// Index of the name in the list, compared without regard to (ASCII) case;
// -1 when absent or for a null name.
int FindListName(const char* list, const char* name);
// The name at the index, or null past the list's end.
const char* ListNameAt(const char* list, int index);
