// The first acquisition of TwainAcquire's dialog run meeting a fault of the
// scanner: unplugged (the virtual scanner's unplug hook) after the scan's
// set-up, in the first band, in the middle of the image or before its last
// band, or its port lock held by another process while the dialog's Scan sets
// the scan up. Inside the one call of a native or file transfer the unplug
// comes from an application timer set before the call, which the source's
// own message pump dispatches. The application takes the transfer as it
// ends, ends the acquisition, the fault goes (plugged back, lock released),
// and 1.5 s later the dialog must be back in its idle look for the next Scan.
#pragma once

#include "MessageBoxGuard.h"
#include "TwainClient.h"

#include <windows.h>

#include <cstdint>
#include <string>

class TransferFault {
 public:
  enum class Kind { kUnplugAfterSetUp, kUnplugInFirstBand, kUnplugMidImage, kUnplugAtLastBand, kPortHeld };
  // The names of --fault: setup, first, middle, last (memory transfer only),
  // port-held.
  static bool Parse(const std::string& name, const std::string& transfer, Kind& kind);

  TransferFault(Kind kind, std::string transfer, std::string path, const MessageBoxGuard& guard);
  ~TransferFault();
  TransferFault(const TransferFault&) = delete;
  TransferFault& operator=(const TransferFault&) = delete;

  // Before the first Scan is pressed.
  bool BeforeScan();
  // The first acquisition, announced: its one image transferred through the
  // fault and the acquisition ended; false, with the reason printed, when
  // anything is not as it must be.
  bool EndFaultyRound(TwainClient& client);
  // The message boxes that the fault was expected to bring.
  int BoxesExpected() const { return boxesExpected_; }

  // The role of the process that holds the scanner port lock (--port-holder).
  static int HoldScanPort();

 private:
  TW_UINT16 TransferThroughFault(TwainClient& client);
  bool Transfer(TwainClient& client, uint32_t height);
  // A mid-image unplug inside the one call of a native or file transfer.
  bool UnplugInsideTheCall() const { return kind_ == Kind::kUnplugMidImage && transfer_ != "memory"; }
  bool CheckOutcome(TW_UINT16 rc, TW_UINT16 condition, int boxes);
  bool EndAcquisition(TwainClient& client, TW_UINT16 rc);
  bool RemoveFault();
  bool DialogIdle(TwainClient& client);
  bool StartHolder();
  void StopHolder();

  Kind kind_;
  std::string transfer_;
  std::string path_;
  const MessageBoxGuard& guard_;
  int boxesExpected_ = 0;
  bool unplugged_ = false;
  HANDLE held_ = nullptr;
  HANDLE release_ = nullptr;
  HANDLE holder_ = nullptr;
};
