// zqui32.dll in a process of its own against the virtual scanner: the road
// of a TWAIN source without the dialog (connect, default request, scan
// set-up, UI_Scan until 0, scan end) gives the page's lines; a locked
// carriage is reported and the connect retried once it is unlocked; the
// model's colour profile lands in the system colour folder. Message boxes
// are answered by a watch that records their texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"
#include "ZqStr32.h"
#include "zqoem32.h"
#include "zqui32.h"

namespace {

constexpr int kPageWidth = 600, kPageHeight = 450, kPageDpi = 300;  // 2 x 1.5 inches
constexpr int kScanDpi = 150, kScanTolerance = 5;

uint8_t PageRed(int y) { return uint8_t(40 + y * 170 / kPageHeight); }
uint8_t PageBlue(int x) { return uint8_t(220 - x * 170 / kPageWidth); }
constexpr uint8_t kPageGreen = 120;
// The calibrated scanner puts white at the model's white target of a colour.
int Scanned(uint8_t level, int colour) { return level * SH_GetCaps()->CalibRefWhite[colour] / 255; }

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::string WritePage() {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "zq-ui-page.bmp";
  const uint32_t stride = (kPageWidth * 3 + 3) & ~3u, ppm = uint32_t(kPageDpi * 39.370078740157474 + 0.5);
  std::vector<uint8_t> bmp = {'B', 'M'};
  for (auto [value, bytes] : std::vector<std::pair<uint32_t, int>>{
           {54 + stride * kPageHeight, 4}, {0, 4}, {54, 4}, {40, 4}, {kPageWidth, 4}, {kPageHeight, 4}, {1, 2},
           {24, 2}, {0, 4}, {stride * kPageHeight, 4}, {ppm, 4}, {ppm, 4}, {0, 4}, {0, 4}})
    Put(bmp, value, bytes);
  for (int row = kPageHeight - 1; row >= 0; --row) {
    for (int x = 0; x < kPageWidth; ++x) bmp.insert(bmp.end(), {PageBlue(x), kPageGreen, PageRed(row)});
    bmp.resize(bmp.size() + stride - kPageWidth * 3, 0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  return path;
}

std::string LibraryFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("zqui32.dll"), path, MAX_PATH);
  const std::string file = path;
  return file.substr(0, file.find_last_of('\\') + 1);
}

// Answers the library's message boxes (captioned with the product title) on
// this thread's behalf, recording each text and running a step after it.
class MessageBoxWatch {
 public:
  explicit MessageBoxWatch(std::function<void(int count)> after = {}) : after_(std::move(after)) {
    caption_ = OEM_LoadString(1001);
    thread_ = std::thread([this] { Run(); });
  }
  ~MessageBoxWatch() {
    stop_ = true;
    thread_.join();
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  void Run() {
    while (!stop_) {
      EnumWindows(EachWindow, reinterpret_cast<LPARAM>(this));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  static BOOL CALLBACK EachWindow(HWND window, LPARAM self) {
    return reinterpret_cast<MessageBoxWatch*>(self)->Answer(window);
  }
  BOOL Answer(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[256] = {}, text[1024] = {};
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    GetWindowTextA(window, title, sizeof title);
    if (caption_ != title || answered_.count(window)) return TRUE;
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
    int count = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      texts_.push_back(text);
      count = int(texts_.size());
    }
    answered_.insert(window);
    if (after_) after_(count);
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  std::function<void(int)> after_;
  std::string caption_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> texts_;
  std::set<HWND> answered_;
};

// A file beside the library as it was, written back at the end.
class SavedFile {
 public:
  explicit SavedFile(const std::string& name) : path_(LibraryFolder() + name) {
    std::ifstream in(path_, std::ios::binary);
    existed_ = bool(in);
    if (existed_) text_.assign(std::istreambuf_iterator<char>(in), {});
  }
  ~SavedFile() {
    if (existed_)
      std::ofstream(path_, std::ios::binary) << text_;
    else
      DeleteFileA(path_.c_str());
  }

 private:
  std::string path_, text_;
  bool existed_ = false;
};

// The profile and the driver's INI files (which calibration and the lock
// test write) as they were.
struct SavedProfiles {
  SavedFile profile{"scanui.ini"}, driver{"zqdrv.ini"}, model{"ZQScan6000.ini"};
};

// The scanner port lock does not exclude the thread that holds it: whether
// it is free is asked from another thread.
bool PortLockFreeForOthers() {
  bool free = false;
  std::thread([&] {
    if (HMODULE token = SH_GetScanPort(0)) {
      free = true;
      SH_ReleaseScanPort(token);
    }
  }).join();
  return free;
}

TEST(UiScanProcess, ScansThePageThroughTheExportsWithoutTheDialog) {
  SavedProfiles saved;
  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options options;
  options.page = WritePage();
  ASSERT_TRUE(scanner.Start(options));
  MessageBoxWatch boxes;

  ASSERT_NE(UI_GetConnectStatus(), 0);
  ScanRequest request{};
  ASSERT_NE(UI_GetDefScanStruct(&request), 0);
  request.Param.ScanMode = kScanColour;
  request.Param.Resolution = kScanDpi;
  request.Param.Left = 0;
  request.Param.Top = 0;
  request.Param.Right = 2.0f;
  request.Param.Bottom = 1.5f;
  request.DibOrder = 0;
  BmpInfoHeader header{};
  int lineBytes = 0;
  ASSERT_NE(UI_ScanInit(0, &request, &header, &lineBytes, 0), 0) << SH_GetErrCode();
  EXPECT_FALSE(PortLockFreeForOthers()) << "held from the scan set-up to its end";
  ASSERT_EQ(header.biWidth, 2 * kScanDpi);
  ASSERT_EQ(header.biHeight, 3 * kScanDpi / 2);

  std::vector<uint8_t> image, buffer(size_t(lineBytes) * 64 + (1 << 16));
  int stopped = 0;
  for (short n; (n = UI_Scan(buffer.data(), 40, &stopped)) > 0;) {
    ASSERT_LE(n, 40);
    image.insert(image.end(), buffer.begin(), buffer.begin() + size_t(n) * lineBytes);
  }
  EXPECT_EQ(stopped, 0);
  EXPECT_NE(UI_ScanEnd(), 0);
  ASSERT_EQ(image.size(), size_t(lineBytes) * header.biHeight);

  // Columns and rows of the page's middle, where the calibration corrects.
  const int middle = header.biWidth / 2, pageX = middle * kPageWidth / header.biWidth;
  for (int row : {2, header.biHeight / 2, header.biHeight - 3}) {
    const uint8_t* pixel = &image[size_t(row) * lineBytes + 3 * middle];
    const int pageY = row * kPageHeight / header.biHeight;
    EXPECT_NEAR(pixel[0], Scanned(PageRed(pageY), 1), kScanTolerance) << "red of row " << row;
    EXPECT_NEAR(pixel[1], Scanned(kPageGreen, 2), kScanTolerance) << "green of row " << row;
    EXPECT_NEAR(pixel[2], Scanned(PageBlue(pageX), 3), kScanTolerance) << "blue of row " << row;
  }
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});

  EXPECT_TRUE(PortLockFreeForOthers()) << "the lock is given back at the scan's end";
}

TEST(UiScanProcess, LockedCarriageIsRetriedAfterItsMessage) {
  SavedProfiles saved;
  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options options;
  options.hooks = {"lock-carriage"};
  ASSERT_TRUE(scanner.Start(options));
  // The model's switch for the lock test, cleared once a test found it free.
  WritePrivateProfileStringA("ZQScan6000", "CheckLock", "1", (LibraryFolder() + "ZQScan6000.ini").c_str());
  // The user unlocks the carriage while the first message is shown.
  MessageBoxWatch boxes([](int count) {
    if (count == 1) VirtualScannerProcess::Control("unlock-carriage");
  });
  EXPECT_NE(UI_GetConnectStatus(), 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{STR_LoadString(2207)});
  EXPECT_TRUE(PortLockFreeForOthers()) << "the connect gave the lock back";
}

TEST(UiScanProcess, ColourProfileIsCopiedIntoTheSystemColourFolder) {
  SavedProfiles saved;
  VirtualScannerProcess scanner;
  ASSERT_TRUE(scanner.Start());
  MessageBoxWatch boxes;
  ASSERT_NE(UI_GetConnectStatus(), 0);  // learns the model key
  const std::string name = std::string(SH_GetInitKey()) + ".icm";
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string folder = std::string(system) + "\\color", target = folder + "\\" + name;
  const std::string source = LibraryFolder() + name;
  CreateDirectoryA(folder.c_str(), nullptr);
  DeleteFileA(target.c_str());
  std::ofstream(source, std::ios::binary) << "profile of the model";
  EXPECT_NE(UI_GetConnectStatus(), 0);
  std::ifstream copied(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "profile of the model");
  copied.close();
  DeleteFileA(source.c_str());
  DeleteFileA(target.c_str());
}

// The skin library's image, its range reserved once the library is freed, so
// that a call into it faults rather than runs whatever was loaded there.
class SkinLibraryRange {
 public:
  explicit SkinLibraryRange(HMODULE module) : base_(module) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    size_ = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew)
                ->OptionalHeader.SizeOfImage;
  }
  ~SkinLibraryRange() {
    if (held_) VirtualFree(held_, 0, MEM_RELEASE);
  }
  void Hold() { held_ = VirtualAlloc(base_, size_, MEM_RESERVE, PAGE_NOACCESS); }

 private:
  void* base_;
  SIZE_T size_ = 0;
  void* held_ = nullptr;
};

// What the close run from the preview's loop found.
struct CloseInPreview {
  bool previewRunning = false, closed = false, skinLoaded = false;
  SkinLibraryRange* range = nullptr;
} g_closeInPreview;

void CALLBACK CloseDuringThePreview(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  CloseInPreview& close = g_closeInPreview;
  if (!close.previewRunning) return;
  UI_CloseUI();
  close.closed = true;
  close.skinLoaded = GetModuleHandleA("ZqRes32g.dll") != nullptr;
  if (!close.skinLoaded) close.range->Hold();
}

// The skinned dialog closed (UI_CloseUI) while its preview runs: the close
// ends the library's use of the skin library, but the dialog object, whose
// code still runs, keeps it loaded until the object is deleted and has given
// its pictures back; the library goes then.
TEST(UiScanProcess, SkinnedDialogClosedDuringItsPreviewKeepsTheSkinLibraryUntilItIsDeleted) {
  ASSERT_EQ(OEM_UseStandardUI(), 0) << "the skinned look";
  SavedProfiles saved;
  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options options;
  options.page = WritePage();
  ASSERT_TRUE(scanner.Start(options));
  MessageBoxWatch boxes;
  ASSERT_NE(UI_GetConnectStatus(), 0);
  const HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const HWND dialog = UI_CreateUI(owner, 0);
  ASSERT_NE(dialog, nullptr);
  const HMODULE skin = GetModuleHandleA("ZqRes32g.dll");
  ASSERT_NE(skin, nullptr) << "the skinned look binds the skin library";
  SkinLibraryRange range(skin);
  g_closeInPreview = CloseInPreview{};
  g_closeInPreview.range = &range;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 500;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  }
  SetTimer(nullptr, 0, 50, CloseDuringThePreview);
  g_closeInPreview.previewRunning = true;
  SendMessageA(dialog, WM_COMMAND, 2031, 0);
  g_closeInPreview.previewRunning = false;
  ASSERT_TRUE(g_closeInPreview.closed) << "the close ran in the preview's loop";
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(g_closeInPreview.skinLoaded) << "the skin library was freed under the running dialog";
  UI_CloseUI();  // as the source does before it frees the library
  EXPECT_EQ(GetModuleHandleA("ZqRes32g.dll"), nullptr) << "the last dialog that used it gave it back";
  EXPECT_TRUE(PortLockFreeForOthers());
  DestroyWindow(owner);
}

}  // namespace

namespace {

// This process holds the library, so a second one that links it cannot start:
// the library's start-up refuses the load.
TEST(UiScanProcess, ASecondProcessCannotLoadTheLibrary) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" --gtest_list_tests";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process));
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  constexpr DWORD kDllInitFailed = 0xC0000142;
  EXPECT_EQ(code, kDllInitFailed);
}

}  // namespace
