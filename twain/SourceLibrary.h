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

// One call into the library: the application's DS_Entry or the scan dialog's
// call back. When the application's outermost call leaves the source closed,
// the scan user interface is freed: outside the loader lock, and with none
// of its code on the stack.
class SourceCall {
 public:
  enum Caller { kApplication, kScanDialog };
  explicit SourceCall(Caller caller);
  ~SourceCall();
  SourceCall(const SourceCall&) = delete;
  SourceCall& operator=(const SourceCall&) = delete;

 private:
  Caller caller_;
};
