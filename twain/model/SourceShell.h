// What the data source needs of the windowing system and the source manager:
// the scan dialog's window, the notifications and the progress window.
#pragma once

#include "TwainRecords.h"

class SourceShell {
 public:
  virtual ~SourceShell() = default;

  // True when the dialog takes the application's event.
  virtual bool IsDialogMessage(void* window, const void* event) = 0;
  virtual void ShowWindow(void* window, bool show) = 0;
  // MSG_XFERREADY or MSG_CLOSEDSREQ through the source manager.
  virtual void Notify(TW_IDENTITY* source, TW_IDENTITY* app, TW_UINT16 message) = 0;

  // The progress window of a scan without the dialog.
  virtual void CreateProgress(void* owner) = 0;
  virtual bool HasProgress() = 0;
  virtual void SetProgress(int percent) = 0;
  // Dispatches the waiting messages; true once the user cancelled.
  virtual bool PumpProgress() = 0;
  virtual void DestroyProgress() = 0;

  // Keeps the source's library loaded until the process ends: a manager may
  // free it as soon as a close is accepted, while code of the library (a
  // transfer, a message pump, a notice to the manager) still runs below
  // that close.
  virtual void KeepLoaded() = 0;
};
