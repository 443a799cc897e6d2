// One set of fakes wired into a job context.
#pragma once

#include "FakeProfile.h"
#include "ScanJobFakes.h"

struct ScanJobWorld {
  JobLog log;
  FakeUi ui{log};
  FakeJobFiles files{log};
  // Declared after log, files and ui, which it is given, because members are constructed in
  // declaration order.
  FakeScanner scanner{log, files, ui.clock};
  FakeProfile profile;
  FakePrinters printers{log, files};
  FakeMail mail{log};
  // Must stay below every fake it is given, for the same reason.
  ScanJobContext context{scanner, ui, files, profile, "Scan Center"};

  ScanJobWorld() {
    scanner.caps.OpticalDPI[0] = 300;
    scanner.caps.WindowRight[0] = 2550;
    scanner.caps.WindowBottom[0] = 3508;
    scanner.defaults.Param.Top = 0.25f;
    scanner.defaults.Param.ScanMode = 3;
    scanner.defaults.Param.Resolution = 600;
  }
  std::vector<std::string> Scanned() const {
    std::vector<std::string> paths;
    for (const std::string& e : log.events) {
      // A match at position 0 means the event starts with "scan C:", and substr(5) drops "scan ",
      // so "scan C:\a.tif" gives "C:\a.tif".
      if (e.rfind("scan C:", 0) == 0) paths.push_back(e.substr(5));
    }
    return paths;
  }
  size_t IndexOf(const std::string& event) const {
    for (size_t i = 0; i < log.events.size(); ++i) {
      if (log.events[i] == event) return i;
    }
    // An event that is not found returns the event count, which is past any real index.
    return log.events.size();
  }
};
