// The data source's side of the windowing system: the scan dialog's messages
// and visibility, the notices to the source manager and the progress window;
// and the library's own lifetime against the manager's.
#pragma once

#include "ProgressDialog.h"
#include "SourceShell.h"

#include <memory>

class SourceWindows : public SourceShell {
 public:
  explicit SourceWindows(HINSTANCE resources) : resources_(resources) {}
  ~SourceWindows() override;

  bool IsDialogMessage(void* window, const void* event) override;
  void ShowWindow(void* window, bool show) override;
  void Notify(TW_IDENTITY* source, TW_IDENTITY* app, TW_UINT16 message) override;

  void CreateProgress(void* owner) override;
  bool HasProgress() override { return progress_ != nullptr; }
  void SetProgress(int percent) override;
  bool PumpProgress() override;
  void DestroyProgress() override;

  void KeepLoaded() override;

 private:
  HINSTANCE resources_;
  std::unique_ptr<ProgressDialog> progress_;
};
