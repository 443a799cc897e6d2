/*
 * Serves resource texts by id through one shared ring; ids outside 1 to 65535 give an empty text.
 */
#include "NimboStr.h"

#include "ResourceText.h"
#include "StringRing.h"
#include "ThisModule.h"

namespace {
StringRing<4096> ring;
}

extern "C" const char* __cdecl NBOSTR_LoadString(int id) {
  return ring.Copy(id > 0 && id <= 0xFFFF ? LoadResourceText(ThisModule(), static_cast<unsigned>(id)) : std::string());
}
