// The control center's string library: its user-interface texts by id.
#pragma once

extern "C" {
// A copy of the text in the library's 4096-byte ring (valid until later
// calls have used up the rest of the ring); an empty text for an id without
// a string. Never null.
const char* __cdecl NBOSTR_LoadString(int id);
}

using NBOSTR_LoadStringFn = const char*(__cdecl*)(int);
