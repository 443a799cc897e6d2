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

// One call into the library: the application's DS_Entry, the scan dialog's
// call back, or the timer that retries freeing the scan user interface. When
// the outermost call leaves the source closed, the scan user interface is
// freed (its dialog, its single-instance mutex, the scanner), outside the
// loader lock. Where code of the interface is still below (the dialog's call
// back, or a handler of its windows that dispatched the application's close)
// it goes once that code has returned: the library stays loaded and a
// window-less timer, served by the application's message loop, tries again.
class SourceCall {
 public:
  enum Caller { kApplication, kScanDialog, kRetry };
  explicit SourceCall(Caller caller);
  ~SourceCall();
  SourceCall(const SourceCall&) = delete;
  SourceCall& operator=(const SourceCall&) = delete;

 private:
  Caller caller_;
};
