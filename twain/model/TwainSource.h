// The data source: its TWAIN state, the dispatch of DS_Entry's triplets and
// the control triplets, over the scan user interface and the platform.
#pragma once

#include "CapabilityNegotiation.h"
#include "ImageTransfers.h"
#include "ImageTriplets.h"

class TwainSource {
 public:
  TwainSource(ScanUi& ui, SourceShell& shell, TwainMemory& memory, const BufferLimits& limits,
              const TW_IDENTITY& identity);

  TW_UINT16 Entry(TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data);
  // The dialog's Scan command; 0 when the source is not waiting for one.
  int PrepareXfer();
  // The dialog was closed.
  int SendCloseDSRequest();

  const SourceSession& Session() const { return s_; }
  // Entries into the source still running on the stack.
  int EntriesRunning() const { return depth_; }

 private:
  Outcome Dispatch(TW_IDENTITY* origin, TW_UINT16 dat, TW_UINT16 msg, void* data);
  Outcome ProcessEvent(TW_EVENT* event);
  Outcome Identity(TW_IDENTITY* origin, TW_UINT16 msg, TW_IDENTITY* data);
  Outcome Reopen(TW_IDENTITY* origin, TW_IDENTITY* data);
  Outcome OpenDS(TW_IDENTITY* origin, TW_IDENTITY* data);
  Outcome CloseDS();
  // A close that reaches the busy source, and its carrying out.
  Outcome AcceptCloseWhileBusy(const void* data);
  void CarryOutDueClose();
  // The dialog's Scan, inside PrepareXfer's entry.
  int StartFromDialog();
  // Every MSG_OPENDS begins as the library's first did.
  void StartFresh();
  Outcome UserInterface(TW_UINT16 msg, TW_USERINTERFACE* ui);
  Outcome EnableDS(TW_USERINTERFACE* ui);
  Outcome PendingXfers(TW_UINT16 msg, TW_PENDINGXFERS* pending);
  Outcome EndXfer(TW_PENDINGXFERS* pending);
  Outcome XferGroup(TW_UINT16 msg, TW_UINT32* group);
  Outcome Status(TW_STATUS* status);
  Outcome ImageTriplet(TW_UINT16 dat, TW_UINT16 msg, void* data);

  // UI_ScanInit of an area, with the pixel type coded as the scan mode
  // around it when the scan runs without the dialog.
  void ScanInit(int16_t area);
  // Sets up the first image of an acquisition and announces it.
  void StartXfer();
  // Ends a scan still set up when the application leaves states 6 and 7.
  void EndScan();

  // One entry into the source: DS_Entry or one of the dialog's calls back.
  // As it ends with no busy work left below, a close accepted meanwhile is
  // carried out.
  class Entered {
   public:
    explicit Entered(TwainSource& source) : source_(source) { ++source_.depth_; }
    ~Entered();
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

   private:
    TwainSource& source_;
  };

  SourceSession s_;
  // Entries into the source on the stack.
  int depth_ = 0;
  ScanUi& ui_;
  SourceShell& shell_;
  CapabilityNegotiation caps_;
  ImageTriplets images_;
  ImageTransfers transfers_;
};
