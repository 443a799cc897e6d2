/*
 * Tests the message pump, the INI profile, the file error codes and the Application lifecycle,
 * judging each only by the results of the calls.
 */
#include "Application.h"
#include "File.h"
#include "IniProfile.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A timer whose handler outlasts its interval, as on a busy machine: the
// queue never runs empty until the flood ends.
ULONGLONG floodEnd = 0;
void CALLBACK SlowTick(HWND, UINT, UINT_PTR id, DWORD) {
  // Sleeping 20 ms in a 10 ms timer keeps a WM_TIMER pending at every check until floodEnd, when
  // the timer kills itself.
  Sleep(20);
  if (GetTickCount64() >= floodEnd) KillTimer(nullptr, id);
}

TEST(MessagePump, PumpForEndsOnTimeWhileMessagesKeepComing) {
  floodEnd = GetTickCount64() + 8000;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, SlowTick);
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(PumpFor(100));
  // The 4000 ms limit lies well below the 8000 ms flood, so a pass means time, not an empty queue,
  // ended PumpFor.
  EXPECT_LT(GetTickCount64() - start, 4000u) << "the flood, not the 100 ms, ended the wait";
  KillTimer(nullptr, timer);
}

std::string TempPath(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

TEST(IniProfile, ValuesOfAnyLengthAndDefaults) {
  const IniProfile profile(TempPath("zq_platform_test.ini"));
  // The file is deleted first so that values from an earlier run cannot satisfy the reads.
  DeleteFileA(profile.Path().c_str());
  const std::string longValue(5000, 'x');
  ASSERT_TRUE(profile.WriteString("s", "long", longValue));
  ASSERT_TRUE(profile.WriteInt("s", "n", -17));
  EXPECT_EQ(profile.GetString("s", "long", ""), longValue);
  EXPECT_EQ(profile.GetInt("s", "n", 0), -17);
  EXPECT_EQ(profile.GetInt("s", "absent", 9), 9);
  EXPECT_EQ(profile.GetString("s", "absent", "d"), "d");
  EXPECT_EQ(profile.GetString("s", "absent", ""), "");
  DeleteFileA(profile.Path().c_str());
}

TEST(File, ErrorsAreValues) {
  const std::string path = TempPath("zq_platform_test.bin");
  File file;
  size_t done = 99;
  // A File that was never opened reports ERROR_INVALID_HANDLE and sets done to 0.
  EXPECT_EQ(file.Read(&done, 1, done), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file.Open(TempPath("zq_no_such_folder\\x.bin"), File::kRead), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(file.Open(TempPath("zq_no_such_file.bin"), File::kRead), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Open returns 0 on success and an error code otherwise.
  ASSERT_EQ(file.Open(path, File::kCreate), 0u);
  EXPECT_EQ(file.Write("abcdef", 6, done), 0u);
  EXPECT_EQ(done, 6u);
  ASSERT_EQ(file.Open(path, File::kRead), 0u);
  long long size = 0;
  EXPECT_EQ(file.Size(size), 0u);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(file.Seek(2, FILE_BEGIN), 0u);
  char buffer[8] = {};
  // After the seek to offset 2 of the six bytes, an eight-byte read returns the remaining four.
  EXPECT_EQ(file.Read(buffer, sizeof buffer, done), 0u);
  EXPECT_EQ(std::string(buffer, done), "cdef");
  EXPECT_NE(file.Write("x", 1, done), 0u) << "a file opened for reading refuses a write";
  file.Close();
  DeleteFileA(path.c_str());
}

class RecordingApp : public Application {
 public:
  bool startOk = true;
  int starts = 0, exits = 0, deferredRuns = 0;
  bool InitInstance() override {
    ++starts;
    Defer([this] { ++deferredRuns; });
    // Run is expected to return this exit code, 5.
    PostQuitMessage(5);
    return startOk;
  }
  int ExitInstance() override {
    ++exits;
    return 0;
  }
};

TEST(Application, ProgramAndLibraryLifecycle) {
  RecordingApp program;
  EXPECT_EQ(Application::Current(), &program);
  EXPECT_EQ(program.Run(GetModuleHandleA(nullptr)), 5);
  EXPECT_EQ(program.deferredRuns, 1);
  EXPECT_EQ(program.exits, 1);

  RecordingApp library;
  EXPECT_TRUE(library.OnDllMain(GetModuleHandleA(nullptr), DLL_PROCESS_ATTACH));
  EXPECT_EQ(library.deferredRuns, 0) << "deferred work waits for the first call";
  library.RunDeferred();
  library.RunDeferred();
  // Two RunDeferred calls run the deferred work only once.
  EXPECT_EQ(library.deferredRuns, 1);
  library.OnDllMain(nullptr, DLL_PROCESS_DETACH);
  library.OnDllMain(nullptr, DLL_PROCESS_DETACH);
  // Two detaches still count as one exit.
  EXPECT_EQ(library.exits, 1);

  RecordingApp failing;
  failing.startOk = false;
  EXPECT_FALSE(failing.OnDllMain(GetModuleHandleA(nullptr), DLL_PROCESS_ATTACH));
  failing.OnDllMain(nullptr, DLL_PROCESS_DETACH);
  EXPECT_EQ(failing.exits, 1) << "a failed start-up is shut down once";
  // Each InitInstance above posted a quit; those messages are removed so that no later test's pump
  // sees them.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
