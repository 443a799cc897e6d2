// The library's one data source and what it runs on, made at the first call
// into the library and deleted when the library is freed.
#pragma once

#include "GlobalMemory.h"
#include "SourceWindows.h"
#include "TwainSource.h"
#include "UiLibrary.h"

#include <windows.h>

struct SourceLibrary {
  explicit SourceLibrary(HMODULE module);

  UiLibrary ui;
  SourceWindows windows;
  GlobalMemory memory;
  TwainSource source;
};

// The library's instance.
TwainSource& Source();
