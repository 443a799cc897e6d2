/*
 * Looks up texts in kStringTable by binary search, which only works while the table stays sorted
 * by id; an unknown id gets an empty literal.
 */
#include "ZqStr32.h"

#include "StringTable.h"

#include <algorithm>

extern "C" const char* STR_LoadString(int id) {
  const StringEntry* end = kStringTable + kStringCount;
  const StringEntry* entry =
      std::lower_bound(kStringTable, end, id, [](const StringEntry& e, int key) { return e.id < key; });
  return entry != end && entry->id == id ? entry->text : "";
}

extern "C" int STR_IsGermanVersion(void) {
#ifdef ZQ_GERMAN_VERSION
  return 1;
#else
  return 0;
#endif
}
