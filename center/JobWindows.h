// The jobs' user interface: the waiting and next-page dialogs, warning boxes
// and the message dispatch of the waits, on the main window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "CScanningDlg.h"
#include "ScanJobPorts.h"

class JobWindows : public JobUi {
 public:
  using WarningSink = std::function<void(const std::string&)>;
  // warningSink: takes the warnings instead of message boxes when set.
  // closing: true once the program is closing; null when it never is.
  JobWindows(HINSTANCE resources, HWND mainWindow, std::string mainTitle, WarningSink warningSink = nullptr,
             std::function<bool()> closing = nullptr)
      : resources_(resources),
        main_(mainWindow),
        title_(std::move(mainTitle)),
        sink_(std::move(warningSink)),
        closing_(std::move(closing)) {}
  ~JobWindows() override { ShowScanning(false); }

  std::string Text(int id) override;
  void Warn(const std::string& text) override;
  void ShowScanning(bool show) override;
  int RunNextPage() override;
  void DispatchPending() override;
  void DispatchFor(int milliseconds) override;
  unsigned NowMs() override;
  bool Closing() override { return closing_ && closing_(); }

 private:
  HINSTANCE resources_;
  HWND main_;
  std::string title_;
  WarningSink sink_;
  std::function<bool()> closing_;
  std::unique_ptr<CScanningDlg> scanning_;
};
