/*
 * Puts the jobs' user interface on Win32. Warnings go to the sink when one is set and to a message
 * box on the main window otherwise. The scanning notice is a modeless dialog held in scanning_.
 * Waits pump messages, and the closing callback goes to the pump with each timed wait.
 */
#include "JobWindows.h"

#include "CNextPageDlg.h"
#include "MessagePump.h"
#include "NimboStr.h"

namespace {

constexpr int kScanningText = 18;

}  // namespace

std::string JobWindows::Text(int id) { return NBOSTR_LoadString(id); }

void JobWindows::Warn(const std::string& text) {
  if (sink_) {
    sink_(text);
    return;
  }
  MessageBoxA(main_, text.c_str(), title_.c_str(), MB_OK | MB_ICONWARNING);
}

void JobWindows::ShowScanning(bool show) {
  if (!show) {
    // The dialog is closed only while it still has a window. The reset then also covers a dialog
    // whose modeless creation failed.
    if (scanning_ && scanning_->Handle()) scanning_->Close(0);
    scanning_.reset();
    return;
  }
  scanning_ = std::make_unique<CScanningDlg>(resources_, Text(kScanningText));
  // When creation fails the dialog object stays held, and it is never shown.
  if (scanning_->CreateModeless(main_)) {
    ShowWindow(scanning_->Handle(), SW_SHOW);
    UpdateWindow(scanning_->Handle());
  }
}

int JobWindows::RunNextPage() {
  CNextPageDlg dialog(resources_);
  const INT_PTR answer = dialog.DoModal(main_);
  // Any other answer, such as a dialog closed without a choice, counts as cancel.
  return answer == kAnotherPage || answer == kProcessPages ? static_cast<int>(answer) : kCancelPages;
}

void JobWindows::DispatchPending() { PumpPending(); }

void JobWindows::DispatchFor(int milliseconds) { PumpFor(milliseconds, closing_); }

unsigned JobWindows::NowMs() { return GetTickCount(); }
