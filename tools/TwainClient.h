// An application's side of TWAIN: the source manager TWAIN_32.DLL loaded by
// name, one source opened by its product name, capabilities and the layout
// set, the source enabled with or without its own user interface, the
// application's message loop passing every message to the source, and the
// images taken by the native, memory and file transfers.
#pragma once

#include "PackedDib.h"
#include "TwainRecords.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class TwainClient {
 public:
  // The application's identity carries productName.
  explicit TwainClient(const char* productName);
  ~TwainClient();
  TwainClient(const TwainClient&) = delete;
  TwainClient& operator=(const TwainClient&) = delete;

  // The manager's notices reach the application through parent's queue.
  bool OpenManager(HWND parent);
  std::vector<TW_IDENTITY> Sources();
  // The source the system keeps as its default; false when it names none.
  bool DefaultSource(TW_IDENTITY& identity);
  bool OpenSource(const std::string& productName);
  const TW_IDENTITY& Source() const { return source_; }

  bool SetOneValue(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item);
  // The current value of a capability that answers with one value; 16-bit
  // items in the low half.
  bool GetCurrent(TW_UINT16 cap, TW_UINT32& item);
  bool SetLayout(double left, double top, double right, double bottom);

  bool Enable(bool showUi);
  // Offers one message of the application's own loop to the source; true
  // when the source took it (the loop then neither translates nor dispatches
  // it). notice becomes MSG_XFERREADY, MSG_CLOSEDSREQ or MSG_NULL.
  bool ProcessEvent(MSG& message, TW_UINT16& notice);
  // Runs the application's message loop, every message offered to the source
  // first, until the source sends MSG_XFERREADY or MSG_CLOSEDSREQ; MSG_NULL
  // when timeoutMs passed or the loop was asked to quit.
  TW_UINT16 WaitForSourceEvent(DWORD timeoutMs);

  bool ImageInfo(TW_IMAGEINFO& info);
  // Each takes the image of one pending transfer; the file transfer writes it
  // to the named file itself. beforeStrip(n, rows) runs before the memory
  // transfer asks for strip n (from 0), rows lines having come.
  bool TransferNative(PackedDib& image);
  bool TransferMemory(PackedDib& image, const std::function<void(int strip, uint32_t rowsSoFar)>& beforeStrip = nullptr);
  bool TransferFile(const std::string& path);
  // Ends the transfer; the transfers still pending, -1 on failure.
  int EndTransfer();
  bool Disable();
  void CloseSource();
  void CloseManager();

  // One control triplet to the open source as it stands, without any check:
  // its return code, and its condition code when it failed.
  TW_UINT16 Control(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, TW_UINT16& condition);

  // One identity triplet to the source manager itself (destination null), as
  // applications send MSG_CLOSEDS: its return code, and the manager's
  // condition code when it failed.
  TW_UINT16 ManagerIdentity(TW_UINT16 msg, TW_IDENTITY& identity, TW_UINT16& condition);
  // Acts as a source manager that unloads a source as it closes it: every
  // close that succeeds frees the source's library at once, inside the close
  // call, whatever of the source's code may be below it. Wine's manager keeps
  // a closed source loaded.
  void FreeSourceAtClose(bool free) { freeAtClose_ = free; }
  // Calls into the source manager on the stack: non-zero while a message is
  // dispatched from inside one of them (by the source).
  int CallsRunning() const { return callsRunning_; }
  // The open source's library, null when none is open.
  HMODULE SourceModule() const { return sourceModule_; }
  // The source is no longer the manager's: forgets it without calling it.
  void ForgetSource();

  // What the last failed step said: its name, return and condition code.
  const std::string& LastError() const { return error_; }
  // The return and condition code of the last step that did not give what
  // was expected.
  TW_UINT16 LastReturn() const { return lastReturn_; }
  TW_UINT16 LastCondition() const { return lastCondition_; }

 private:
  using DsmEntryFn = TW_UINT16(WINAPI*)(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF);

  TW_UINT16 Manager(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
  TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
  TW_UINT16 Entry(TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
  TW_UINT16 CloseThroughManager(TW_IDENTITY& identity);
  TW_UINT16 Condition();
  bool Succeeded(TW_UINT16 rc, TW_UINT16 expected, const char* step);
  bool ReadStrips(const TW_IMAGEINFO& info, PackedDib& image, const std::function<void(int strip, uint32_t rowsSoFar)>& beforeStrip);

  HMODULE module_ = nullptr;
  DsmEntryFn entry_ = nullptr;
  TW_IDENTITY app_{};
  TW_IDENTITY source_{};
  HWND parent_ = nullptr;
  bool managerOpen_ = false;
  bool sourceOpen_ = false;
  bool enabled_ = false;
  bool freeAtClose_ = false;
  // The library that exports DS_Entry, found when the source opened.
  HMODULE sourceModule_ = nullptr;
  int callsRunning_ = 0;
  std::string error_;
  TW_UINT16 lastReturn_ = TWRC_SUCCESS;
  TW_UINT16 lastCondition_ = TWCC_SUCCESS;
};
