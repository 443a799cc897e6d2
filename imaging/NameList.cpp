/*
 * Searches zero-ended name lists, comparing names without regard to ASCII case, and finds a name
 * by its index.
 */
#include "NameList.h"

#include <cstring>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
  }
  // Both names must end together, so a name that is a prefix of the other does not match.
  return *a == *b;
}

}  // namespace

int FindListName(const char* list, const char* name) {
  if (!name) return -1;
  for (int index = 0; *list; ++index, list += std::strlen(list) + 1) {
    if (SameName(list, name)) return index;
  }
  return -1;
}

const char* ListNameAt(const char* list, int index) {
  if (index < 0) return nullptr;
  for (; *list; list += std::strlen(list) + 1) {
    // Counts the index down once per name and returns the name where it reaches 0.
    if (index-- == 0) return list;
  }
  return nullptr;
}
