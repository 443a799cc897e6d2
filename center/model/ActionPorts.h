// What the key actions and the application driver reach outside the
// control center: other programs' windows, the clock and message pump, the
// registry, files and INI files, process start-up and the user's messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A window of any program; 0 is none.
using WindowRef = std::uintptr_t;
inline constexpr WindowRef kNoWindow = 0;

class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;
  virtual WindowRef FindByClass(const std::string& windowClass) = 0;  // a top-level window
  virtual WindowRef FindByTitle(const std::string& title) = 0;        // exactly that title
  virtual WindowRef LastActivePopup(WindowRef window) = 0;
  virtual void BringToTop(WindowRef window) = 0;
  // Foreground and keyboard focus.
  virtual void Activate(WindowRef window) = 0;
  virtual void PostCommand(WindowRef window, int commandId) = 0;
  // Every child and grandchild of the window, in the system's order.
  virtual std::vector<WindowRef> Descendants(WindowRef window) = 0;
  virtual WindowRef Child(WindowRef dialog, int controlId) = 0;
  virtual bool IsEnabled(WindowRef window) = 0;
  virtual std::string Text(WindowRef window, int maxLength) = 0;
  // Left-button press with the key state, then release, at a client point.
  virtual void PostClick(WindowRef window, int x, int y, bool pressFlagsButton) = 0;
};

class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual uint32_t NowMs() = 0;
  // Dispatches the thread's messages for the time; false when the program
  // quits or closes.
  virtual bool Wait(int milliseconds) = 0;
};

enum class RegistryRoot { LocalMachine, CurrentUser };

// Where the system keeps programs' paths: a key per program file name
// ("name.exe") under the local machine, the path as its default value.
constexpr char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

class SystemRegistry {
 public:
  virtual ~SystemRegistry() = default;
  virtual std::optional<std::string> FirstSubkey(RegistryRoot root, const std::string& key) = 0;
  // A text value ("" names the key's default value), at most maxBytes long.
  virtual std::optional<std::string> ReadText(RegistryRoot root, const std::string& key, const std::string& name,
                                              size_t maxBytes) = 0;
  virtual bool KeyExists(RegistryRoot root, const std::string& key) = 0;
  // Both write into an existing key only.
  virtual void WriteNumber(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value) = 0;
  virtual void WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& value) = 0;
};

class SystemFiles {
 public:
  virtual ~SystemFiles() = default;
  virtual std::string WindowsFolder() = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual std::optional<uint64_t> FileSize(const std::string& path) = 0;
  // Overwrites one byte of an existing file; false when it cannot be opened.
  virtual bool WriteByteAt(const std::string& path, uint64_t offset, uint8_t value) = 0;
  virtual std::string ReadIni(const std::string& path, const std::string& section, const std::string& key,
                              size_t maxLength) = 0;
  virtual void WriteIni(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) = 0;
  // The system's own profile (win.ini).
  virtual void WriteSystemIni(const std::string& section, const std::string& key, const std::string& value) = 0;
};

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Starts the program (the path names it whole, blanks and all) and waits
  // until it is idle for input; false when it cannot be started.
  virtual bool Start(const std::string& programPath) = 0;
};

class UserNotices {
 public:
  virtual ~UserNotices() = default;
  virtual void Trace(const std::string& line) = 0;
  // A warning box without owner: caption the main title, OK only.
  virtual void Warn(const std::string& text) = 0;
};

struct ActionSystem {
  DesktopWindows& windows;
  WaitClock& clock;
  SystemRegistry& registry;
  SystemFiles& files;
  ProgramLauncher& launcher;
  UserNotices& notices;
};
