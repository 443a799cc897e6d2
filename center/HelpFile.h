// The program's help: a compiled HTML help file whose topics the system's
// help viewer opens by context id (center/help/HelpTopics.h).
#pragma once

#include <windows.h>

#include <string>

class HelpFile {
 public:
  // ZqCenter.chm in the folder of the running program.
  HelpFile();
  explicit HelpFile(std::string path) : path_(std::move(path)) {}
  // Closes the viewer windows opened through this file.
  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  const std::string& Path() const { return path_; }
  // Opens the topic in the help viewer, owned by owner. A missing help file
  // or viewer is reported in a message box that names it; false then.
  bool ShowTopic(HWND owner, int contextId);
  // The help viewer's window that this thread shows; null when none is.
  static HWND ShownViewer();

 private:
  std::string path_;
  bool viewerOpened_ = false;
};
