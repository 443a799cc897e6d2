// The program's help: a compiled HTML help file (center/help) whose topics
// the system's help viewer opens.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

// The help's topics by context id.
inline constexpr int kSettingsHelp = 108;
inline constexpr int kMainDialogHelp = 109;

class HelpFile {
 public:
  // What opens the topics: the help viewer's entry point or one in its place.
  using Viewer = std::function<HWND(HWND owner, const char* location, UINT command, DWORD_PTR data)>;

  // ZqCenter.chm in the folder of the running program. The viewer is the
  // system's help viewer when none is given.
  explicit HelpFile(Viewer viewer = {});
  explicit HelpFile(std::string path, Viewer viewer = {}) : path_(std::move(path)), viewer_(std::move(viewer)) {}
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
  // The system's help viewer; empty when its library or entry is missing.
  static Viewer SystemViewer();

 private:
  // Where the viewer finds the topic: "<help file>::/<page>"; empty for an
  // unknown topic.
  std::string TopicLocation(int contextId) const;

  std::string path_;
  Viewer viewer_;
  bool viewerOpened_ = false;
};
