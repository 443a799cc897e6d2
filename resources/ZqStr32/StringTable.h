// The library's texts, sorted by id.
#pragma once

struct StringEntry {
  int id;
  const char* text;
};

extern const StringEntry kStringTable[];
extern const int kStringCount;
