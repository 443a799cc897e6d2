/*
 * Wraps the TWAIN source manager's DSM_Entry for an application that opens one source and takes
 * images from it. Every triplet passes through Entry: Manager addresses the manager itself and
 * Call addresses the open source in source_. Succeeded turns each return code into a yes or no and
 * records the failing step's text, return and condition code. The expected order is OpenManager,
 * OpenSource, capabilities or layout, Enable, a message loop until a transfer is ready, a transfer
 * with EndTransfer, then Disable, CloseSource and CloseManager. CloseThroughManager can free the
 * source's library inside the close, as some managers do.
 */
#include "TwainClient.h"

#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

TW_FIX32 ToFix32(double value) {
  const auto scaled = static_cast<int32_t>(std::lround(value * 65536.0));
  return TW_FIX32{static_cast<TW_INT16>(scaled >> 16), static_cast<TW_UINT16>(scaled & 0xFFFF)};
}

// A one-value container in movable memory, freed with the object.
class OneValue {
 public:
  // GHND gives movable, zeroed memory; when allocation fails the handle stays null and Handle()
  // returns null.
  OneValue(TW_UINT16 itemType, TW_UINT32 item) : handle_(GlobalAlloc(GHND, sizeof(TW_ONEVALUE))) {
    if (!handle_) return;
    const TW_ONEVALUE value{itemType, item};
    // Movable memory has to be locked to get a pointer; it is unlocked again so the receiver can
    // lock it itself.
    std::memcpy(GlobalLock(handle_), &value, sizeof value);
    GlobalUnlock(handle_);
  }
  ~OneValue() {
    if (handle_) GlobalFree(handle_);
  }
  // Copying is deleted so that the same handle is never freed twice.
  OneValue(const OneValue&) = delete;
  OneValue& operator=(const OneValue&) = delete;
  HGLOBAL Handle() const { return handle_; }

 private:
  HGLOBAL handle_;
};

const char* ReturnName(TW_UINT16 rc) {
  switch (rc) {
    case TWRC_SUCCESS: return "success";
    case TWRC_FAILURE: return "failure";
    case TWRC_CANCEL: return "cancel";
    case TWRC_XFERDONE: return "transfer done";
    case TWRC_ENDOFLIST: return "end of list";
    default: return "other";
  }
}

// The loaded library that exports DS_Entry: the open source.
HMODULE SourceLibrary() {
  // Only the first 512 modules are seen; needed can report more, which the min below clamps.
  std::vector<HMODULE> modules(512);
  DWORD needed = 0;
  if (!EnumProcessModules(GetCurrentProcess(), modules.data(), DWORD(modules.size() * sizeof(HMODULE)), &needed))
    return nullptr;
  // The list shrinks to the slots EnumProcessModules actually filled.
  modules.resize(std::min<size_t>(modules.size(), needed / sizeof(HMODULE)));
  // The first module in enumeration order that exports DS_Entry wins.
  for (HMODULE module : modules)
    if (GetProcAddress(module, "DS_Entry")) return module;
  return nullptr;
}

}  // namespace

// This identity goes with every call to the manager; lstrcpynA cuts productName to fit the field
// and keeps the terminator.
TwainClient::TwainClient(const char* productName) {
  app_.Version.MajorNum = 1;
  app_.Version.Language = TWLG_USA;
  app_.Version.Country = TWCY_USA;
  std::strcpy(app_.Version.Info, "1.0");
  app_.ProtocolMajor = 1;
  app_.ProtocolMinor = 6;
  app_.SupportedGroups = DG_CONTROL | DG_IMAGE;
  std::strcpy(app_.Manufacturer, "Torvane");
  std::strcpy(app_.ProductFamily, "Test");
  lstrcpynA(app_.ProductName, productName, sizeof app_.ProductName);
}

// The source is closed before the manager, and the manager library is freed last, because both
// closes call into it.
TwainClient::~TwainClient() {
  CloseSource();
  CloseManager();
  if (module_) FreeLibrary(module_);
}

TW_UINT16 TwainClient::Entry(TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                             TW_MEMREF data) {
  // The counter stays raised while a message dispatched inside the call runs, so CallsRunning can
  // report re-entry; entry_ must already be set by OpenManager.
  ++callsRunning_;
  const TW_UINT16 rc = entry_(&app_, destination, dg, dat, msg, data);
  --callsRunning_;
  return rc;
}

TW_UINT16 TwainClient::Manager(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  return Entry(nullptr, DG_CONTROL, dat, msg, data);
}

TW_UINT16 TwainClient::Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  return Entry(&source_, dg, dat, msg, data);
}

// As a manager that unloads sources does it: the library is freed before
// the close call returns, into whatever code is below it.
TW_UINT16 TwainClient::CloseThroughManager(TW_IDENTITY& identity) {
  // The source's library is dropped only after a successful close; on failure sourceModule_ is
  // kept.
  const TW_UINT16 rc = Manager(DAT_IDENTITY, MSG_CLOSEDS, &identity);
  if (rc != TWRC_SUCCESS) return rc;
  // With freeAtClose_ false the library is left to the manager, but sourceModule_ is cleared
  // either way.
  if (freeAtClose_ && sourceModule_) {
    std::printf("the source's library freed as the close returns\n");
    FreeLibrary(sourceModule_);
  }
  sourceModule_ = nullptr;
  return rc;
}

TW_UINT16 TwainClient::Control(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, TW_UINT16& condition) {
  const TW_UINT16 rc = Call(DG_CONTROL, dat, msg, data);
  // Only TWRC_FAILURE carries a condition code; every other return reports TWCC_SUCCESS.
  condition = rc == TWRC_FAILURE ? Condition() : TWCC_SUCCESS;
  return rc;
}

// The source's condition once a source is open, else the manager's.
TW_UINT16 TwainClient::Condition() {
  TW_STATUS status{};
  // status starts zeroed, so a status call that itself fails yields the zero condition.
  Entry(sourceOpen_ ? &source_ : nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
  return status.ConditionCode;
}

// A match leaves the earlier error text and codes untouched; only a mismatch overwrites them.
bool TwainClient::Succeeded(TW_UINT16 rc, TW_UINT16 expected, const char* step) {
  if (rc == expected) return true;
  lastReturn_ = rc;
  lastCondition_ = rc == TWRC_FAILURE ? Condition() : TW_UINT16(TWCC_SUCCESS);
  char text[160];
  std::snprintf(text, sizeof text, "%s: %s (%u), condition %u", step, ReturnName(rc), rc, unsigned(lastCondition_));
  error_ = text;
  return false;
}

bool TwainClient::OpenManager(HWND parent) {
  // The library is loaded once and kept across calls; only the destructor frees it.
  if (!module_) module_ = LoadLibraryA("TWAIN_32.DLL");
  if (module_) entry_ = reinterpret_cast<DsmEntryFn>(reinterpret_cast<void*>(GetProcAddress(module_, "DSM_Entry")));
  if (!entry_) {
    error_ = "TWAIN_32.DLL or its DSM_Entry not found";
    return false;
  }
  parent_ = parent;
  // The manager receives the address of the member parent_, which stays valid for the later
  // MSG_CLOSEDSM.
  managerOpen_ = Succeeded(Manager(DAT_PARENT, MSG_OPENDSM, &parent_), TWRC_SUCCESS, "open the source manager");
  return managerOpen_;
}

std::vector<TW_IDENTITY> TwainClient::Sources() {
  std::vector<TW_IDENTITY> sources;
  TW_IDENTITY identity{};
  // The first non-success ends the list, normally TWRC_ENDOFLIST, but a failure also ends it
  // quietly with what was gathered so far.
  for (TW_UINT16 msg = MSG_GETFIRST; Manager(DAT_IDENTITY, msg, &identity) == TWRC_SUCCESS; msg = MSG_GETNEXT) {
    sources.push_back(identity);
    identity = TW_IDENTITY{};
  }
  return sources;
}

bool TwainClient::DefaultSource(TW_IDENTITY& identity) {
  identity = TW_IDENTITY{};
  return Succeeded(Manager(DAT_IDENTITY, MSG_GETDEFAULT, &identity), TWRC_SUCCESS, "get the default source");
}

bool TwainClient::OpenSource(const std::string& productName) {
  for (const TW_IDENTITY& identity : Sources()) {
    // The first source whose ProductName matches exactly is taken; source_ is overwritten even
    // when the open then fails.
    if (productName != identity.ProductName) continue;
    source_ = identity;
    sourceOpen_ = Succeeded(Manager(DAT_IDENTITY, MSG_OPENDS, &source_), TWRC_SUCCESS, "open the source");
    // The source's library is looked up only after the open, once the manager has loaded it.
    if (sourceOpen_) sourceModule_ = SourceLibrary();
    return sourceOpen_;
  }
  error_ = "no source named \"" + productName + "\"";
  return false;
}

bool TwainClient::SetOneValue(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
  // value lives until the function returns, so its container is freed only after MSG_SET has come
  // back.
  OneValue value(itemType, item);
  TW_CAPABILITY capability{cap, TWON_ONEVALUE, value.Handle()};
  char step[48];
  std::snprintf(step, sizeof step, "set capability 0x%04x", cap);
  return Succeeded(Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability), TWRC_SUCCESS, step);
}

bool TwainClient::GetCurrent(TW_UINT16 cap, TW_UINT32& item) {
  // The source allocates the container; this code frees it below whatever its type.
  TW_CAPABILITY capability{cap, 0, nullptr};
  char step[48];
  std::snprintf(step, sizeof step, "current value of capability 0x%04x", cap);
  if (!Succeeded(Call(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &capability), TWRC_SUCCESS, step)) return false;
  // The size is checked before copying, so a short block is reported as "not one value" instead of
  // being read.
  const bool one = capability.ConType == TWON_ONEVALUE && capability.hContainer &&
                   GlobalSize(capability.hContainer) >= sizeof(TW_ONEVALUE);
  if (one) {
    TW_ONEVALUE value{};
    std::memcpy(&value, GlobalLock(capability.hContainer), sizeof value);
    GlobalUnlock(capability.hContainer);
    const bool sixteen = value.ItemType == TWTY_INT16 || value.ItemType == TWTY_UINT16 || value.ItemType == TWTY_BOOL;
    // 16-bit items keep only their low half; an item reading 0x12340005 becomes 5.
    item = sixteen ? value.Item & 0xFFFF : value.Item;
  }
  if (capability.hContainer) GlobalFree(capability.hContainer);
  // This failure sets error_ but leaves LastReturn and LastCondition as they were.
  if (!one) error_ = std::string(step) + ": not one value";
  return one;
}

bool TwainClient::SetLayout(double left, double top, double right, double bottom) {
  // The frame is followed by document, page and frame numbers, all 1.
  TW_IMAGELAYOUT layout{{ToFix32(left), ToFix32(top), ToFix32(right), ToFix32(bottom)}, 1, 1, 1};
  return Succeeded(Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS, "set the layout");
}

bool TwainClient::Enable(bool showUi) {
  TW_USERINTERFACE ui{TW_BOOL(showUi), FALSE, parent_};
  enabled_ = Succeeded(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS, "enable the source");
  return enabled_;
}

bool TwainClient::ProcessEvent(MSG& message, TW_UINT16& notice) {
  TW_EVENT event{&message, MSG_NULL};
  const TW_UINT16 rc = Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
  const bool known = event.TWMessage == MSG_XFERREADY || event.TWMessage == MSG_CLOSEDSREQ;
  notice = known ? event.TWMessage : MSG_NULL;
  // TWRC_DSEVENT means the source consumed the message; any other code leaves it to the
  // application's loop.
  return rc == TWRC_DSEVENT;
}

TW_UINT16 TwainClient::WaitForSourceEvent(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // WM_QUIT is posted again so the caller's own loop also sees it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return MSG_NULL;
      }
      TW_UINT16 notice = MSG_NULL;
      const bool taken = ProcessEvent(message, notice);
      // A notice ends the wait even when the source took the message.
      if (notice != MSG_NULL) return notice;
      if (taken) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // Unsigned subtraction keeps the elapsed time right across the GetTickCount wrap.
    const DWORD waited = GetTickCount() - start;
    if (waited >= timeoutMs) {
      error_ = "no event from the source in time";
      return MSG_NULL;
    }
    // The wait ends on new input or when the remaining time runs out; the loop then checks both.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - waited, QS_ALLINPUT);
  }
}

bool TwainClient::ImageInfo(TW_IMAGEINFO& info) {
  info = TW_IMAGEINFO{};
  return Succeeded(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS, "image information");
}

bool TwainClient::TransferNative(PackedDib& image) {
  TW_HANDLE handle = nullptr;
  // Only TWRC_XFERDONE counts as a finished native transfer.
  if (!Succeeded(Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle), TWRC_XFERDONE, "native transfer"))
    return false;
  const bool assigned = image.Assign(GlobalLock(handle), GlobalSize(handle));
  GlobalUnlock(handle);
  // The handle is freed whether or not Assign accepted the bitmap.
  GlobalFree(handle);
  if (!assigned) error_ = "native transfer: the bitmap is not a packed 1, 8 or 24-bit DIB";
  return assigned;
}

bool TwainClient::TransferMemory(PackedDib& image, const std::function<void(int strip, uint32_t rowsSoFar)>& beforeStrip) {
  TW_IMAGEINFO info{};
  if (!ImageInfo(info)) return false;
  // Only 1, 8 or 24 bits per pixel are allowed, the same depths the native path accepts.
  if (info.ImageWidth <= 0 || info.ImageLength <= 0 ||
      (info.BitsPerPixel != 1 && info.BitsPerPixel != 8 && info.BitsPerPixel != 24)) {
    error_ = "memory transfer: the image information describes no image";
    return false;
  }
  image.Make(info.ImageWidth, info.ImageLength, info.BitsPerPixel);
  return ReadStrips(info, image, beforeStrip);
}

// Strips of whole top-down lines, red-green-blue, placed by their row offset.
bool TwainClient::ReadStrips(const TW_IMAGEINFO& info, PackedDib& image,
                             const std::function<void(int strip, uint32_t rowsSoFar)>& beforeStrip) {
  TW_SETUPMEMXFER setup{};
  if (!Succeeded(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS, "memory set-up")) return false;
  // The larger of the two sizes is used; Preferred 0 and MinBufSize 4096 give a 4096-byte buffer.
  std::vector<uint8_t> buffer(std::max(setup.Preferred, setup.MinBufSize));
  uint32_t rowsSoFar = 0;
  for (int n = 0;; ++n) {
    if (beforeStrip) beforeStrip(n, rowsSoFar);
    TW_IMAGEMEMXFER strip{};
    // The same application-owned buffer is handed over for every strip.
    strip.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
    const TW_UINT16 rc = Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
    // TWRC_SUCCESS means more strips follow, TWRC_XFERDONE marks the last; any other code fails
    // through Succeeded.
    if (rc != TWRC_SUCCESS && !Succeeded(rc, TWRC_XFERDONE, "memory transfer")) return false;
    const uint32_t lineBytes = uint32_t(image.LineBytes());
    // A strip is refused when its rows are narrower than a line, run past the image's last row, or
    // hold more bytes than the buffer; the 64-bit product keeps that last test from overflowing.
    if (strip.BytesPerRow < lineBytes || strip.YOffset + strip.Rows > uint32_t(info.ImageLength) ||
        uint64_t(strip.BytesPerRow) * strip.Rows > buffer.size()) {
      error_ = "memory transfer: a strip outside the image or the buffer";
      return false;
    }
    for (uint32_t row = 0; row < strip.Rows; ++row) {
      uint8_t* line = image.TopDownLine(int32_t(strip.YOffset + row));
      // Only lineBytes of each row are copied, so the strip's padding is dropped; for example a
      // 304-byte row filling a 300-byte line loses 4 bytes.
      std::memcpy(line, buffer.data() + size_t(row) * strip.BytesPerRow, lineBytes);
      // A 24-bit strip arrives as red-green-blue and is swapped to the blue-green-red order of a
      // DIB.
      if (info.BitsPerPixel == 24)
        for (int32_t x = 0; x < info.ImageWidth; ++x) std::swap(line[3 * x], line[3 * x + 2]);
    }
    rowsSoFar += strip.Rows;
    if (rc == TWRC_XFERDONE) return true;
  }
}

bool TwainClient::TransferFile(const std::string& path) {
  TW_SETUPFILEXFER setup{};
  // A path longer than FileName is cut to fit.
  lstrcpynA(setup.FileName, path.c_str(), sizeof setup.FileName);
  setup.Format = TWFF_BMP;
  // The file transfer is asked for only when the set-up succeeded.
  return Succeeded(Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup), TWRC_SUCCESS, "file set-up") &&
         Succeeded(Call(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr), TWRC_XFERDONE, "file transfer");
}

int TwainClient::EndTransfer() {
  TW_PENDINGXFERS pending{};
  if (!Succeeded(Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS, "end the transfer"))
    return -1;
  return pending.Count;
}

bool TwainClient::Disable() {
  // enabled_ is cleared before the call, so a failed disable is not tried again.
  if (!enabled_) return true;
  TW_USERINTERFACE ui{FALSE, FALSE, parent_};
  enabled_ = false;
  return Succeeded(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS, "disable the source");
}

void TwainClient::CloseSource() {
  if (!sourceOpen_) return;
  // The source is disabled before it is closed, and sourceOpen_ is cleared whatever the close
  // returns.
  Disable();
  CloseThroughManager(source_);
  sourceOpen_ = false;
}

TW_UINT16 TwainClient::ManagerIdentity(TW_UINT16 msg, TW_IDENTITY& identity, TW_UINT16& condition) {
  // MSG_CLOSEDS goes through CloseThroughManager so the freeing at close applies here too;
  // sourceOpen_ is left for ForgetSource.
  const TW_UINT16 rc = msg == MSG_CLOSEDS ? CloseThroughManager(identity) : Manager(DAT_IDENTITY, msg, &identity);
  TW_STATUS status{};
  if (rc == TWRC_FAILURE) Manager(DAT_STATUS, MSG_GET, &status);
  condition = status.ConditionCode;
  return rc;
}

void TwainClient::ForgetSource() {
  // No call is made, and sourceModule_ is left as it is.
  sourceOpen_ = false;
  enabled_ = false;
}

void TwainClient::CloseManager() {
  if (!managerOpen_) return;
  // The return code is ignored; managerOpen_ is cleared either way, while module_ stays loaded
  // until the destructor.
  Manager(DAT_PARENT, MSG_CLOSEDSM, &parent_);
  managerOpen_ = false;
}
