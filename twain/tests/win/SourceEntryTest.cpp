// ZqTW32.ds loaded as the source manager loads it, beside the tests' own scan
// user interface, and driven through DS_Entry: identity, opening,
// capabilities and the three transfers without the dialog.
#include "BmpRecords.h"
#include "FakeImage.h"
#include "TwainRecords.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using DsEntryFn = TW_UINT16(WINAPI*)(TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF);
using OemLoadStringFn = const char*(__cdecl*)(int);

// With no backslash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the result
// is empty.
std::string ExeFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The buffer keys that the source reads from the Windows folder: small bands,
// so that an image takes several.
void WriteBufferKeys() {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string ini = std::string(windows) + "\\zqoem.ini";
  // Each call writes one string key into the [TWAIN] section, creating the file if it is absent.
  WritePrivateProfileStringA("TWAIN", "TW_BUF_FRAC", "4", ini.c_str());
  WritePrivateProfileStringA("TWAIN", "TW_BUF_MAX_MB", "1", ini.c_str());
  WritePrivateProfileStringA("TWAIN", "TW_BUF_MIN_KB", "1", ini.c_str());
}

// The source in a folder of the test tree, loaded for one test.
class LoadedSource {
 public:
  // When the load fails, entry_ stays null, so Loaded reports false and the destructor does
  // nothing; the application identity carries Id 1.
  explicit LoadedSource(const char* folder) {
    module_ = LoadLibraryA((ExeFolder() + folder + "\\ZqTW32.ds").c_str());
    // The cast through void* turns the FARPROC into the entry's own function type.
    if (module_) entry_ = reinterpret_cast<DsEntryFn>(reinterpret_cast<void*>(GetProcAddress(module_, "DS_Entry")));
    app_.Id = 1;
    std::strcpy(app_.ProductName, "Source Test");
  }
  // Closed before it is freed, as an application closes it.
  ~LoadedSource() {
    // Skipped both when the load failed and after Release handed the reference away.
    if (!module_) return;
    TW_IDENTITY closing{};
    // The close is sent whether or not the source was opened, and its answer is not checked.
    if (entry_) Control(DAT_IDENTITY, MSG_CLOSEDS, &closing);
    FreeLibrary(module_);
  }
  bool Loaded() const { return entry_ != nullptr; }
  // Whether the library is still mapped, whoever holds it.
  bool Mapped() const {
    // FROM_ADDRESS finds whichever module contains entry_'s code, and UNCHANGED_REFCOUNT keeps the
    // lookup from adding a reference, so the answer depends only on other holders.
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(entry_), &module) != 0;
  }
  // The reference freed as a manager frees the library of a source that it
  // closed; the object no longer frees it.
  void Release() {
    // After this call the destructor neither closes nor frees, since module_ is null.
    FreeLibrary(module_);
    module_ = nullptr;
  }

  // Every call names app_ as its origin, the way a manager forwards an application's calls.
  TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) { return entry_(&app_, dg, dat, msg, data); }
  TW_UINT16 Control(TW_UINT16 dat, TW_UINT16 msg, void* data) { return Call(DG_CONTROL, dat, msg, data); }
  TW_UINT16 Image(TW_UINT16 dat, TW_UINT16 msg, void* data) { return Call(DG_IMAGE, dat, msg, data); }
  // Reads the status of the last operation; if the source fills nothing, the zeroed record gives
  // 0.
  TW_UINT16 Condition() {
    TW_STATUS status{};
    Control(DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
  }
  TW_IDENTITY Identity() {
    TW_IDENTITY identity{};
    Control(DAT_IDENTITY, MSG_GET, &identity);
    return identity;
  }
  TW_UINT16 Open() {
    // The source reports its own identity, and Id 2 stands for the one a manager would assign
    // before opening.
    TW_IDENTITY assigned = Identity();
    assigned.Id = 2;
    return Control(DAT_IDENTITY, MSG_OPENDS, &assigned);
  }
  TW_UINT16 SetOne(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    // The value travels in a movable global block holding one TW_ONEVALUE; it is freed right after
    // the call, whatever the result, so the source must copy it during MSG_SET.
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, GlobalAlloc(GMEM_MOVEABLE, sizeof(TW_ONEVALUE))};
    const TW_ONEVALUE value{itemType, item};
    std::memcpy(GlobalLock(capability.hContainer), &value, sizeof value);
    GlobalUnlock(capability.hContainer);
    const TW_UINT16 rc = Control(DAT_CAPABILITY, MSG_SET, &capability);
    GlobalFree(capability.hContainer);
    return rc;
  }
  // The current value of a one-value capability; -1 when it has none.
  int64_t GetCurrent(TW_UINT16 cap) {
    // The source allocates hContainer and this helper frees it; a failed get returns -1 before any
    // handle is touched.
    TW_CAPABILITY capability{cap, 0, nullptr};
    if (Control(DAT_CAPABILITY, MSG_GETCURRENT, &capability) != TWRC_SUCCESS) return -1;
    TW_ONEVALUE value{};
    std::memcpy(&value, GlobalLock(capability.hContainer), sizeof value);
    GlobalUnlock(capability.hContainer);
    GlobalFree(capability.hContainer);
    // A container of another type also yields -1, even though its first bytes were copied above.
    return capability.ConType == TWON_ONEVALUE ? int64_t{value.Item} : -1;
  }
  TW_UINT16 EnableWithoutUi(bool indicators) {
    // Indicators have to be set before enabling; a failed set returns failure without enabling.
    if (SetOne(CAP_INDICATORS, TWTY_BOOL, indicators) != TWRC_SUCCESS) return TWRC_FAILURE;
    // ShowUI and ModalUI false with no parent window: the source scans without showing its dialog.
    TW_USERINTERFACE ui{FALSE, FALSE, nullptr};
    return Control(DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
  }
  TW_UINT16 EndXfer(TW_UINT16& count) {
    TW_PENDINGXFERS pending{};
    const TW_UINT16 rc = Control(DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    // Reported even on failure, so callers can see what the source left in Count.
    count = pending.Count;
    return rc;
  }

 private:
  HMODULE module_ = nullptr;
  DsEntryFn entry_ = nullptr;
  TW_IDENTITY app_{};
};

// Rows top-down, each checked against the fake's line.
void ExpectFakeRows(const std::vector<std::vector<uint8_t>>& rows, int32_t lineBytes) {
  // ASSERT inside a void helper ends only this helper; the calling test goes on.
  ASSERT_EQ(size_t(kFakeHeight), rows.size());
  for (int line = 0; line < kFakeHeight; ++line) {
    ASSERT_EQ(size_t(lineBytes), rows[line].size());
    EXPECT_EQ(std::vector<uint8_t>(lineBytes, FakeLineByte(line)), rows[line]) << "line " << line;
  }
}

// The rows of a bottom-up bitmap's pixels, top-down.
std::vector<std::vector<uint8_t>> BottomUpRows(const uint8_t* pixels, int32_t lineBytes) {
  std::vector<std::vector<uint8_t>> rows;
  for (int line = 0; line < kFakeHeight; ++line) {
    const uint8_t* row = pixels + int64_t{kFakeHeight - 1 - line} * lineBytes;
    rows.emplace_back(row, row + lineBytes);
  }
  return rows;
}

// An 8-bit gray image carries 256 palette entries and a 1-bit image 2, each 4 bytes; 24-bit colour
// carries none.
int PaletteEntries(int bitCount) { return bitCount == 8 ? 256 : bitCount == 1 ? 2 : 0; }

void ExpectNativeImage(LoadedSource& source, int bitCount) {
  TW_HANDLE image = nullptr;
  // A finished native transfer hands back a global handle to a packed DIB: the info header, then
  // the palette, then the pixel rows.
  ASSERT_EQ(TWRC_XFERDONE, source.Image(DAT_IMAGENATIVEXFER, MSG_GET, &image));
  const auto* dib = static_cast<const uint8_t*>(GlobalLock(image));
  BmpInfoHeader header{};
  std::memcpy(&header, dib, sizeof header);
  EXPECT_EQ(kFakeWidth, header.biWidth);
  EXPECT_EQ(kFakeHeight, header.biHeight);
  EXPECT_EQ(bitCount, header.biBitCount);
  // For 8 bits the pixels start 1024 bytes after the header; for 24 bits, right after it.
  const size_t offset = sizeof header + PaletteEntries(bitCount) * 4;
  // Padded strides: 24 bits gives (1200 + 31) / 32 * 4 = 152 bytes, 8 bits gives 52, and 1 bit
  // gives 8.
  ExpectFakeRows(BottomUpRows(dib + offset, FakeLineBytes(bitCount)), FakeLineBytes(bitCount));
  GlobalUnlock(image);
  // The handle belongs to the application once the transfer is done, so the test frees it.
  GlobalFree(image);
}

void ExpectMemoryImage(LoadedSource& source, int bitCount) {
  TW_SETUPMEMXFER setup{};
  ASSERT_EQ(TWRC_SUCCESS, source.Control(DAT_SETUPMEMXFER, MSG_GET, &setup));
  const int32_t lineBytes = FakeLineBytes(bitCount);
  // The buffer takes the size the source prefers, so with the small bands from WriteBufferKeys the
  // image spans several strips.
  std::vector<uint8_t> buffer(setup.Preferred);
  std::vector<std::vector<uint8_t>> rows;
  TW_UINT16 rc = TWRC_SUCCESS;
  // kFakeHeight + 1 calls are enough for strips of even one row plus the call that ends the
  // transfer, so a source that never finishes cannot keep the loop going forever.
  for (int strip = 0; rc == TWRC_SUCCESS && strip <= kFakeHeight; ++strip) {
    TW_IMAGEMEMXFER xfer{};
    xfer.Memory = TW_MEMORY{TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
    rc = source.Image(DAT_IMAGEMEMXFER, MSG_GET, &xfer);
    // Any other answer ends the loop, and the ASSERT below then fails because rc is not
    // TWRC_XFERDONE.
    if (rc != TWRC_SUCCESS && rc != TWRC_XFERDONE) break;
    // Each strip must begin where the rows gathered so far end, so strips come top-down and
    // without gaps.
    EXPECT_EQ(rows.size(), xfer.YOffset);
    EXPECT_EQ(TW_UINT32(lineBytes), xfer.BytesPerRow);
    EXPECT_EQ(xfer.Rows * lineBytes, xfer.BytesWritten);
    for (TW_UINT32 row = 0; row < xfer.Rows; ++row)
      rows.emplace_back(buffer.begin() + row * lineBytes, buffer.begin() + (row + 1) * lineBytes);
  }
  ASSERT_EQ(TWRC_XFERDONE, rc);
  ExpectFakeRows(rows, lineBytes);
}

void ExpectFileImage(LoadedSource& source, int bitCount) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  TW_SETUPFILEXFER setup{};
  // snprintf cuts the path to the size of FileName rather than overrunning it.
  std::snprintf(setup.FileName, sizeof setup.FileName, "%szqtw_source_test.bmp", folder);
  setup.Format = TWFF_BMP;
  ASSERT_EQ(TWRC_SUCCESS, source.Control(DAT_SETUPFILEXFER, MSG_SET, &setup));
  // The file transfer carries no data; the source writes to the file named in the setup.
  ASSERT_EQ(TWRC_XFERDONE, source.Image(DAT_IMAGEFILEXFER, MSG_GET, nullptr));
  std::ifstream file(setup.FileName, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  file.close();
  // Deleted before any check, so a failing assertion leaves no file behind.
  DeleteFileA(setup.FileName);
  // The 14-byte BMP file header precedes the info header; for 1 bit, the pixels then follow 8
  // palette bytes.
  const size_t offset = 14 + sizeof(BmpInfoHeader) + PaletteEntries(bitCount) * 4;
  // The file must hold exactly the headers, the palette and 30 padded rows, for 1 bit another 8 *
  // 30 = 240 bytes, with nothing after them.
  ASSERT_EQ(offset + size_t(FakeLineBytes(bitCount)) * kFakeHeight, bytes.size());
  EXPECT_EQ('B', bytes[0]);
  EXPECT_EQ('M', bytes[1]);
  ExpectFakeRows(BottomUpRows(bytes.data() + offset, FakeLineBytes(bitCount)), FakeLineBytes(bitCount));
}

class SourceEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBufferKeys();
    // The member initializer has already loaded the source by this point, so the check covers the
    // load for every test in the fixture.
    ASSERT_TRUE(source.Loaded());
  }
  LoadedSource source{"twain_fakeui"};
};

TEST_F(SourceEntry, IdentityFromTheOemTexts) {
  // GetModuleHandleA does not load the library, so this finds only the copy the source already
  // loaded.
  auto oemText = reinterpret_cast<OemLoadStringFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("zqoem32.dll"), "OEM_LoadString")));
  ASSERT_NE(nullptr, oemText);
  const TW_IDENTITY identity = source.Identity();
  EXPECT_STREQ("Torvane", identity.Manufacturer);
  // The identity strings keep at most 33 characters plus their terminator, so longer texts are
  // compared after cutting.
  EXPECT_EQ(std::string(oemText(1000)).substr(0, 33), identity.ProductFamily);
  EXPECT_EQ(std::string(oemText(1001)).substr(0, 33), identity.ProductName);
  // The version text is compared from its second character, at most 19 characters of it.
  EXPECT_EQ(std::string(oemText(1003)).substr(1, 19), identity.Version.Info);
  EXPECT_EQ(1, identity.ProtocolMajor);
  EXPECT_EQ(6, identity.ProtocolMinor);
  EXPECT_EQ(TW_UINT32(DG_CONTROL | DG_IMAGE), identity.SupportedGroups);
}

TEST_F(SourceEntry, OpensAndNegotiatesCapabilities) {
  ASSERT_EQ(TWRC_SUCCESS, source.Open());
  // A manager opens a source again only when it forgot the open session.
  EXPECT_EQ(TWRC_SUCCESS, source.Open());
  EXPECT_EQ(TWPT_GRAY, source.GetCurrent(ICAP_PIXELTYPE));
  // Setting RGB and reading it back shows the source keeps the set value as the current one.
  ASSERT_EQ(TWRC_SUCCESS, source.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB));
  EXPECT_EQ(TWPT_RGB, source.GetCurrent(ICAP_PIXELTYPE));
  ASSERT_EQ(TWRC_SUCCESS, source.SetOne(ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY));
  EXPECT_EQ(TWSX_MEMORY, source.GetCurrent(ICAP_XFERMECH));
  TW_IDENTITY closing{};
  EXPECT_EQ(TWRC_SUCCESS, source.Control(DAT_IDENTITY, MSG_CLOSEDS, &closing));
}

// The scan user interface is loaded when the source opens and freed when it
// closes, after a last UI_CloseUI that ends its use also without the dialog;
// the source itself stays loaded.
TEST_F(SourceEntry, FreesTheUserInterfaceWhenItCloses) {
  // A library left loaded by an earlier test would make every check below meaningless, hence
  // ASSERT.
  ASSERT_EQ(nullptr, GetModuleHandleA("zqui32.dll")) << "left loaded before the test";
  EXPECT_EQ(1, source.Identity().ProtocolMajor);
  // Asking for the identity alone must not load the scan user interface.
  EXPECT_EQ(nullptr, GetModuleHandleA("zqui32.dll")) << "loaded for the identity";
  // A second round shows the interface loads again after being freed.
  for (int round = 0; round < 2; ++round) {
    // Cleared so that only this round's close can set it.
    SetEnvironmentVariableA(kFakeClosedVariable, nullptr);
    ASSERT_EQ(TWRC_SUCCESS, source.Open());
    EXPECT_NE(nullptr, GetModuleHandleA("zqui32.dll")) << "round " << round;
    TW_IDENTITY closing{};
    ASSERT_EQ(TWRC_SUCCESS, source.Control(DAT_IDENTITY, MSG_CLOSEDS, &closing));
    EXPECT_EQ(nullptr, GetModuleHandleA("zqui32.dll")) << "round " << round << ": still loaded after the close";
    EXPECT_NE(0u, GetEnvironmentVariableA(kFakeClosedVariable, nullptr, 0)) << "round " << round << ": no UI_CloseUI";
  }
}

TEST_F(SourceEntry, BadRequestsFailWithTheirConditions) {
  // A null pointer for the identity is refused with a bad value.
  EXPECT_EQ(TWRC_FAILURE, source.Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, nullptr));
  EXPECT_EQ(TWCC_BADVALUE, source.Condition());
  // 0x8000 is not among the groups the source supports, so it is a protocol error.
  EXPECT_EQ(TWRC_FAILURE, source.Call(0x8000, DAT_IDENTITY, MSG_GET, nullptr));
  EXPECT_EQ(TWCC_BADPROTOCOL, source.Condition());
  ASSERT_EQ(TWRC_SUCCESS, source.Open());
  TW_EVENT event{nullptr, MSG_PROCESSEVENT};
  // With no dialog shown, no event belongs to the source.
  EXPECT_EQ(TWRC_NOTDSEVENT, source.Control(DAT_EVENT, MSG_PROCESSEVENT, &event));
  EXPECT_EQ(TWRC_FAILURE, source.Control(DAT_CAPABILITY, MSG_GET, nullptr));
  EXPECT_EQ(TWCC_BADVALUE, source.Condition());
}

struct XferCase {
  TW_UINT16 mech;
  TW_UINT16 pixelType;
  int bitCount;
  bool indicators;
};

TEST_F(SourceEntry, TransfersTheFakeImage) {
  // Every mechanism meets every pixel type, and indicators are on in some cases so transfers are
  // checked with and without them.
  const XferCase cases[] = {
      {TWSX_NATIVE, TWPT_RGB, 24, false}, {TWSX_NATIVE, TWPT_GRAY, 8, true},  {TWSX_NATIVE, TWPT_BW, 1, false},
      {TWSX_MEMORY, TWPT_RGB, 24, true},  {TWSX_MEMORY, TWPT_GRAY, 8, false}, {TWSX_MEMORY, TWPT_BW, 1, false},
      {TWSX_FILE, TWPT_RGB, 24, false},   {TWSX_FILE, TWPT_GRAY, 8, false},   {TWSX_FILE, TWPT_BW, 1, true},
  };
  for (const XferCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mechanism " << c.mech << ", pixel type " << c.pixelType);
    // Each case opens again because the previous case closed the source.
    ASSERT_EQ(TWRC_SUCCESS, source.Open());
    ASSERT_EQ(TWRC_SUCCESS, source.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, c.pixelType));
    ASSERT_EQ(TWRC_SUCCESS, source.SetOne(ICAP_XFERMECH, TWTY_UINT16, c.mech));
    ASSERT_EQ(TWRC_SUCCESS, source.EnableWithoutUi(c.indicators));
    if (c.mech == TWSX_NATIVE) ExpectNativeImage(source, c.bitCount);
    if (c.mech == TWSX_MEMORY) ExpectMemoryImage(source, c.bitCount);
    if (c.mech == TWSX_FILE) ExpectFileImage(source, c.bitCount);
    // 99 would remain if the source wrote nothing, so the zero check below cannot pass by
    // accident.
    TW_UINT16 count = 99;
    EXPECT_EQ(TWRC_SUCCESS, source.EndXfer(count));
    EXPECT_EQ(0, count);
    TW_USERINTERFACE ui{};
    // The source is disabled before it is closed, as an application leaves an enabled source.
    EXPECT_EQ(TWRC_SUCCESS, source.Control(DAT_USERINTERFACE, MSG_DISABLEDS, &ui));
    TW_IDENTITY closing{};
    EXPECT_EQ(TWRC_SUCCESS, source.Control(DAT_IDENTITY, MSG_CLOSEDS, &closing));
  }
}

// Without its scan user interface the source lists itself but never opens.
TEST(SourceWithoutUi, ListsButDoesNotOpen) {
  // This folder holds the source without the scan user interface library beside it.
  LoadedSource source("twain_noui");
  ASSERT_TRUE(source.Loaded());
  EXPECT_STREQ("Torvane", source.Identity().Manufacturer);
  EXPECT_EQ(TWRC_FAILURE, source.Open());
  // The failed open leaves an operation error as its condition.
  EXPECT_EQ(TWCC_OPERATIONERROR, source.Condition());
}

// An application's window whose procedure closes the source when a posted
// message reaches it, the manager freeing the library once the close is
// accepted.
constexpr UINT kCloseSource = WM_APP + 1;
// Shared between the test and the window procedure, which receives no other way to reach the
// source.
LoadedSource* sourceToClose = nullptr;
TW_UINT16 closeAnswer = TWRC_FAILURE;

LRESULT CALLBACK ClosingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kCloseSource) return DefWindowProcA(window, message, wParam, lParam);
  TW_IDENTITY closing{};
  // Runs inside the transfer, from the message that the source's own pump dispatches.
  closeAnswer = sourceToClose->Control(DAT_IDENTITY, MSG_CLOSEDS, &closing);
  // Dropping the test's reference mirrors a manager freeing the library; whatever still maps it
  // afterwards is not the test.
  if (closeAnswer == TWRC_SUCCESS) sourceToClose->Release();
  return 0;
}

// The close comes from the message that the progress window's pump
// dispatches in the middle of a transfer: the library that the manager frees
// stays loaded under the transfer, which returns cancelled, and the session's
// scan user interface is closed and freed. Last: the library stays loaded.
TEST(SourceFreedByItsManager, StaysLoadedUnderATransferThatTheCloseInterrupts) {
  WriteBufferKeys();
  LoadedSource source("twain_fakeui");
  ASSERT_TRUE(source.Loaded());
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ClosingWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "SourceEntryCloser";
  ASSERT_NE(0, RegisterClassA(&windowClass));
  // HWND_MESSAGE makes a message-only window: never shown, but still receives posted messages.
  HWND window = CreateWindowA("SourceEntryCloser", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance,
                              nullptr);
  ASSERT_NE(nullptr, window);
  ASSERT_EQ(TWRC_SUCCESS, source.Open());
  ASSERT_EQ(TWRC_SUCCESS, source.EnableWithoutUi(true));
  SetEnvironmentVariableA(kFakeClosedVariable, nullptr);
  sourceToClose = &source;
  // Posted before the transfer starts, so it is delivered only once a pump runs during the
  // transfer.
  PostMessageA(window, kCloseSource, 0, 0);
  TW_HANDLE image = nullptr;
  EXPECT_EQ(TWRC_CANCEL, source.Image(DAT_IMAGENATIVEXFER, MSG_GET, &image));
  EXPECT_EQ(TWRC_SUCCESS, closeAnswer);
  EXPECT_EQ(nullptr, image);
  // The test gave its reference away in Release, so mapping here means another holder kept the
  // library.
  EXPECT_TRUE(source.Mapped());
  EXPECT_NE(0u, GetEnvironmentVariableA(kFakeClosedVariable, nullptr, 0)) << "no UI_CloseUI";
  EXPECT_EQ(nullptr, GetModuleHandleA("zqui32.dll")) << "the scan user interface outlives the close";
  // The window and its class are removed so that a later test can register the name again.
  DestroyWindow(window);
  UnregisterClassA("SourceEntryCloser", windowClass.hInstance);
}

}  // namespace
