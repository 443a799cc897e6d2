// The program's help: a compiled HTML help file (center/help) whose topics
// the system's help viewer opens.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

// The help's topics by context id.
inline constexpr int kSettingsHelp = 108;
inline constexpr int kMainDialogHelp = 109;

class HelpFile {
 public:
  // ZqCenter.chm in the folder of the running program.
  HelpFile();
  explicit HelpFile(std::string path) : path_(std::move(path)) {}
  // Closes the viewer windows opened through this file.
  ~HelpFile();
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // Opens the topic with that context id in the help viewer, owned by
  // owner. A missing help file or viewer is reported in a message box that
  // names it; false then, as for an unknown topic.
  bool ShowTopic(HWND owner, int contextId);
  // The help viewer's window that this thread shows; null when none is.
  static HWND ShownViewer();

 private:
  // Where the viewer finds the topic: "<help file>::/<page>"; empty for an
  // unknown topic.
  std::string TopicLocation(int contextId) const;

  std::string path_;
  bool viewerOpened_ = false;
};
