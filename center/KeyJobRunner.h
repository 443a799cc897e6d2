// The copy, fax and e-mail jobs on Windows: each key press creates, runs and
// deletes one job over the driver, the spooler, Simple MAPI and the jobs'
// dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "IniProfileStore.h"
#include "JobWindows.h"
#include "KeyJobs.h"
#include "MapiBinding.h"

struct KeyJobSetup {
  HINSTANCE resources = nullptr;
  HWND mainWindow = nullptr;
  std::string profilePath;  // the program's INI file
  std::string scanUiPath;   // scanui.ini
  std::string mainTitle;
  const MapiEntries* mapi = nullptr;  // null when Simple MAPI is not available
  std::function<void()> deleteTempFiles;  // the previous e-mail job's page files
  JobWindows::WarningSink warningSink;    // null: warning boxes
  std::function<bool()> closing;          // true once the program is closing; null never
};

class KeyJobRunner : public KeyJobs {
 public:
  explicit KeyJobRunner(KeyJobSetup setup) : setup_(std::move(setup)), profile_(setup_.profilePath) {}

  bool RunPrintJob(PrintKind kind, int scanMode, int resolution) override;
  void RunMailJob() override;

 private:
  KeyJobSetup setup_;
  IniProfileStore profile_;
};
