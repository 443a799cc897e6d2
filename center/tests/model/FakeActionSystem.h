// The outside world of the key actions in memory: windows, a simulated
// clock, registry, files and INI files, program start-up, the user's
// messages and the jobs. Every call that acts is recorded in one list.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ActionPorts.h"
#include "KeyJobs.h"

// Ordered record of events shared by all the fakes; Count returns how many entries match a string
// exactly.
struct ActionLog {
  std::vector<std::string> events;
  void Add(const std::string& e) { events.push_back(e); }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
};

// Simulated time moves only through Wait. Each wait is recorded and added to now, then the
// duringWait hook runs so a test can change the world mid-wait, such as making a window appear.
// Wait returns false once quitting is set.
class FakeClock : public WaitClock {
 public:
  uint32_t now = 0;
  std::vector<int> waits;
  std::function<void()> duringWait;
  bool quitting = false;

  uint32_t NowMs() override { return now; }
  bool Wait(int ms) override {
    waits.push_back(ms);
    now += static_cast<uint32_t>(ms);
    if (duringWait) duringWait();
    return !quitting;
  }
  // Sum of every recorded wait in milliseconds.
  int TotalWaited() const {
    int sum = 0;
    for (int w : waits) sum += w;
    return sum;
  }
};

// A window whose parent is kNoWindow is top-level; id is the control number that Child and
// PostClick use.
struct FakeWindow {
  std::string windowClass, title, text;
  WindowRef parent = kNoWindow;
  int id = 0;
  bool enabled = true;
  WindowRef popup = kNoWindow;  // its last active popup, from popupAt on
  uint32_t popupAt = 0;
};

class FakeDesktop : public DesktopWindows {
 public:
  FakeDesktop(ActionLog& log, FakeClock& clock) : log_(log), clock_(clock) {}
  std::map<WindowRef, FakeWindow> windows;

  // References are handed out from 100 upward in order of addition. Because the map is ordered by
  // reference, each search finds the earliest added match.
  WindowRef Add(const FakeWindow& w) {
    windows[next_] = w;
    return next_++;
  }
  WindowRef FindByClass(const std::string& c) override {
    // Only top-level windows are searched.
    for (const auto& [ref, w] : windows)
      if (w.parent == kNoWindow && w.windowClass == c) return ref;
    return kNoWindow;
  }
  // Counts FindByTitle calls so a test can check how often a title lookup happened.
  int titleSearches = 0;
  WindowRef FindByTitle(const std::string& t) override {
    ++titleSearches;
    for (const auto& [ref, w] : windows)
      if (w.parent == kNoWindow && w.title == t) return ref;
    return kNoWindow;
  }
  WindowRef LastActivePopup(WindowRef ref) override {
    auto it = windows.find(ref);
    if (it == windows.end()) return kNoWindow;
    // An unknown window gives kNoWindow. A window with no popup, or asked before popupAt on the
    // fake clock, reports itself.
    return it->second.popup != kNoWindow && clock_.now >= it->second.popupAt ? it->second.popup : ref;
  }
  void BringToTop(WindowRef ref) override { log_.Add("top " + std::to_string(ref)); }
  void Activate(WindowRef ref) override { log_.Add("activate " + std::to_string(ref)); }
  void PostCommand(WindowRef ref, int id) override {
    log_.Add("post " + std::to_string(ref) + " " + std::to_string(id));
  }
  // Depth-first: each child, in reference order, is followed by all of its own descendants before
  // its next sibling.
  std::vector<WindowRef> Descendants(WindowRef ref) override {
    std::vector<WindowRef> all;
    for (const auto& [child, w] : windows) {
      if (w.parent != ref) continue;
      all.push_back(child);
      for (WindowRef inner : Descendants(child)) all.push_back(inner);
    }
    return all;
  }
  WindowRef Child(WindowRef dialog, int id) override {
    for (const auto& [ref, w] : windows)
      if (w.parent == dialog && w.id == id) return ref;
    return kNoWindow;
  }
  // The count check comes first so operator[] never inserts an entry for an unknown reference.
  bool IsEnabled(WindowRef ref) override { return windows.count(ref) && windows[ref].enabled; }
  std::string Text(WindowRef ref, int maxLength) override {
    // The text is cut to maxLength characters, and an unknown window gives an empty string.
    return windows.count(ref) ? windows[ref].text.substr(0, static_cast<size_t>(maxLength)) : "";
  }
  void PostClick(WindowRef ref, int x, int y, bool flags) override {
    // Logged as "click <control id> x,y" followed by " button" or " 0" depending on flags.
    log_.Add("click " + std::to_string(windows[ref].id) + " " + std::to_string(x) + "," + std::to_string(y) +
             (flags ? " button" : " 0"));
  }

 private:
  ActionLog& log_;
  FakeClock& clock_;
  WindowRef next_ = 100;
};

class FakeRegistry : public SystemRegistry {
 public:
  explicit FakeRegistry(ActionLog& log) : log_(log) {}
  // "L\\key" or "U\\key" -> value name -> text; a key with no values still exists.
  std::map<std::string, std::map<std::string, std::string>> keys;

  // Local-machine keys get the prefix "L\" and every other root "U\".
  static std::string Path(RegistryRoot root, const std::string& key) {
    return (root == RegistryRoot::LocalMachine ? "L\\" : "U\\") + key;
  }
  // Returns the next path part of the first stored key, in map order, lying below the given key.
  // For example, "L\Soft\A\B" under "Soft" gives "A".
  std::optional<std::string> FirstSubkey(RegistryRoot root, const std::string& key) override {
    const std::string prefix = Path(root, key) + "\\";
    for (const auto& [path, values] : keys) {
      if (path.compare(0, prefix.size(), prefix) == 0) {
        const std::string rest = path.substr(prefix.size());
        return rest.substr(0, rest.find('\\'));
      }
    }
    return std::nullopt;
  }
  // The size limit is ignored; a missing key or value name gives nullopt.
  std::optional<std::string> ReadText(RegistryRoot root, const std::string& key, const std::string& name,
                                      size_t) override {
    auto k = keys.find(Path(root, key));
    if (k == keys.end()) return std::nullopt;
    auto v = k->second.find(name);
    if (v == k->second.end()) return std::nullopt;
    return v->second;
  }
  bool KeyExists(RegistryRoot root, const std::string& key) override { return keys.count(Path(root, key)) != 0; }
  // Registry writes are only logged, never stored, so later reads do not see them; numbers are
  // logged with a "#" before the value.
  void WriteNumber(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value) override {
    log_.Add("reg " + Path(root, key) + " " + name + "=#" + std::to_string(value));
  }
  void WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                 const std::string& value) override {
    log_.Add("reg " + Path(root, key) + " " + name + "=" + value);
  }

 private:
  ActionLog& log_;
};

class FakeFiles : public SystemFiles {
 public:
  explicit FakeFiles(ActionLog& log) : log_(log) {}
  // A path counts as an existing file exactly when it has an entry here.
  std::map<std::string, uint64_t> sizes;              // existing files
  std::map<std::string, std::string> ini;             // "path|section|key" -> value

  std::string WindowsFolder() override { return "C:\\WINDOWS"; }
  bool FileExists(const std::string& path) override { return sizes.count(path) != 0; }
  std::optional<uint64_t> FileSize(const std::string& path) override {
    auto it = sizes.find(path);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  // The write is logged even for a missing file, and the result is whether the file exists; stored
  // sizes never change.
  bool WriteByteAt(const std::string& path, uint64_t offset, uint8_t value) override {
    log_.Add("byte " + path + " @" + std::to_string(offset) + "=" + std::to_string(value));
    return FileExists(path);
  }
  // The length limit is ignored, and a missing entry reads as an empty string.
  std::string ReadIni(const std::string& path, const std::string& section, const std::string& key,
                      size_t) override {
    auto it = ini.find(path + "|" + section + "|" + key);
    return it == ini.end() ? "" : it->second;
  }
  // Unlike registry and win.ini writes, this write is stored, so a later ReadIni returns it.
  void WriteIni(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) override {
    ini[path + "|" + section + "|" + key] = value;
    log_.Add("ini " + path + " [" + section + "] " + key + "=" + value);
  }
  void WriteSystemIni(const std::string& section, const std::string& key, const std::string& value) override {
    log_.Add("win.ini [" + section + "] " + key + "=" + value);
  }

 private:
  ActionLog& log_;
};

class FakeLauncher : public ProgramLauncher {
 public:
  explicit FakeLauncher(ActionLog& log) : log_(log) {}
  bool succeeds = true;
  std::function<void()> onStart;  // the program making its windows

  // Start is logged even when it fails, and onStart runs only on success, before the result is
  // returned.
  bool Start(const std::string& path) override {
    log_.Add("start " + path);
    if (succeeds && onStart) onStart();
    return succeeds;
  }

 private:
  ActionLog& log_;
};

class FakeNotices : public UserNotices {
 public:
  explicit FakeNotices(ActionLog& log) : log_(log) {}
  // Trace lines are kept apart from the shared log, so only warnings show up among the events.
  std::vector<std::string> traces;

  void Trace(const std::string& line) override { traces.push_back(line); }
  void Warn(const std::string& text) override { log_.Add("warn " + text); }

 private:
  ActionLog& log_;
};

class FakeJobs : public KeyJobs {
 public:
  explicit FakeJobs(ActionLog& log) : log_(log) {}
  // The value RunPrintJob returns; each print job is logged as "copy" or "fax" followed by the
  // scan mode and the resolution.
  bool prepares = true;

  bool RunPrintJob(PrintKind kind, int scanMode, int resolution) override {
    log_.Add(std::string(kind == PrintKind::Copy ? "copy " : "fax ") + std::to_string(scanMode) + " " +
             std::to_string(resolution));
    return prepares;
  }
  void RunMailJob() override { log_.Add("mail"); }

 private:
  ActionLog& log_;
};

// The whole outside world, wired together.
struct FakeActionWorld {
  // Members are built in declaration order, so log and clock exist before the fakes that hold
  // references to them. system is built last from six of the fakes, but jobs is not passed to it.
  ActionLog log;
  FakeClock clock;
  FakeDesktop desktop{log, clock};
  FakeRegistry registry{log};
  FakeFiles files{log};
  FakeLauncher launcher{log};
  FakeNotices notices{log};
  FakeJobs jobs{log};
  ActionSystem system{desktop, clock, registry, files, launcher, notices};
};
