#include "HelpFile.h"

#include <htmlhelp.h>

#include <cstdio>
#include <map>

#include "NimboOem.h"
#include "NimboStr.h"
#include "ThreadDialog.h"

namespace {

constexpr char kHelpFileName[] = "ZqCenter.chm";
constexpr char kViewerLibrary[] = "hhctrl.ocx";
constexpr char kViewerClass[] = "HH Parent";
constexpr int kCannotFindText = 41;  // "Kann %s nicht finden"

// The pages that show the topics. They are opened by name: the help
// compiler writes its context map with the folder it compiled in, which the
// viewer would look for inside the file.
const std::map<int, const char*> kTopicPages = {{kSettingsHelp, "einstellung.htm"},
                                                {kMainDialogHelp, "hauptfenster.htm"}};

std::string ProgramFolderFile(const char* name) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string file = path;
  const size_t slash = file.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + name;
}

void ReportMissing(HWND owner, const std::string& what) {
  char text[MAX_PATH + 64];
  std::snprintf(text, sizeof text, NBOSTR_LoadString(kCannotFindText), what.c_str());
  MessageBoxA(owner, text, NBOOEM_GetMainTitle(), MB_ICONWARNING | MB_OK);
}

}  // namespace

HelpFile::HelpFile(Viewer viewer) : path_(ProgramFolderFile(kHelpFileName)), viewer_(std::move(viewer)) {}

HelpFile::~HelpFile() {
  if (viewerOpened_) viewer_(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

// The library stays loaded for the process, as the viewer's windows may
// outlive any one caller.
HelpFile::Viewer HelpFile::SystemViewer() {
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
  static const HtmlHelpFn entry = [] {
    const HMODULE library = LoadLibraryA(kViewerLibrary);
    void* found = library ? reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")) : nullptr;
    return reinterpret_cast<HtmlHelpFn>(found);
  }();
  return entry ? Viewer(entry) : Viewer();
}

bool HelpFile::ShowTopic(HWND owner, int contextId) {
  if (GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
    ReportMissing(owner, path_);
    return false;
  }
  if (!viewer_) viewer_ = SystemViewer();
  if (!viewer_) {
    ReportMissing(owner, kViewerLibrary);
    return false;
  }
  const std::string topic = TopicLocation(contextId);
  if (topic.empty()) return false;
  viewerOpened_ = true;
  return viewer_(owner, topic.c_str(), HH_DISPLAY_TOPIC, 0) != nullptr;
}

std::string HelpFile::TopicLocation(int contextId) const {
  const auto page = kTopicPages.find(contextId);
  return page == kTopicPages.end() ? std::string() : path_ + "::/" + page->second;
}

HWND HelpFile::ShownViewer() { return FindThreadWindow(GetCurrentThreadId(), kViewerClass); }
