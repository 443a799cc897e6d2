// The string library: user-visible texts, file names and the name lists of
// the driver's code sets, by numeric id. Plain C functions.
#pragma once

extern "C" {
// The text of the id; never null: an id without a text gives "". The text
// is the library's own constant and stays valid while the library is loaded.
const char* STR_LoadString(int id);
// Non-zero in the German build.
int STR_IsGermanVersion(void);
}
