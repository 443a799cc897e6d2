/*
 * Owns the live window object in window_ and keeps retired ones in retired_ until their code has
 * returned. Retire moves aside a window that is running, or any window while handlers are on the
 * stack, and takes a reference on the library; it then asks to run DropFinished after the
 * handlers. The export calls first run ReleaseLibraryWhenIdle, which drops that reference once
 * nothing is retired and no handler runs. Calls into the window go through WithWindow, which holds
 * a CScanDlg::Running guard while they run.
 */
#include "ScanDialogObject.h"

#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"
#include "ModuleSelfReference.h"
#include "RunningHandlers.h"

#include <algorithm>

ScanDialogObject::ScanDialogObject(const ScanDialogServices& services, std::function<bool()> standardLook)
    : services_(services), standardLook_(std::move(standardLook)) {}

ScanDialogObject::~ScanDialogObject() {
  window_.reset();
  retired_.clear();
}

CScanDlg* ScanDialogObject::Live() const { return window_ && IsWindow(window_->Handle()) ? window_.get() : nullptr; }

template <class Call>
void ScanDialogObject::WithWindow(Call call) {
  CScanDlg* window = Live();
  if (!window) return;
  // The guard is held for the whole call; Retire checks IsRunning before it deletes a window.
  const CScanDlg::Running running(*window);
  call(*window);
}

void ScanDialogObject::Retire() {
  if (window_ && (window_->IsRunning() || RunningHandlers::Any())) {
    // The stop flag is set when the window was running and kept when it was already set.
    data_.flags.stop = window_->IsRunning() || data_.flags.stop;
    retired_.push_back(std::move(window_));
    // Code of the dialog's windows is still on the stack and returns into
    // this library; whoever closed the dialog may free the library next.
    ModuleSelfReference::Take();
    RunningHandlers::AfterHandlers([this] { DropFinished(); });
  }
  window_.reset();
  // This also deletes older retired windows that have returned by now.
  DropFinished();
}

void ScanDialogObject::DropFinished() {
  // Nothing is deleted while any handler is running, not even windows that are idle.
  if (RunningHandlers::Any()) return;
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](const auto& old) { return !old->IsRunning(); }),
                 retired_.end());
}

void ScanDialogObject::ReleaseLibraryWhenIdle() {
  DropFinished();
  // The reference is dropped only with no retired window and no handler left.
  if (retired_.empty() && !RunningHandlers::Any()) ModuleSelfReference::Drop();
}

void ScanDialogObject::MakeWindowObject() {
  Retire();
  // The look is asked each time a window is made; with no function, the standard look is used.
  window_ = std::make_unique<CScanDlg>(standardLook_ ? standardLook_() : true, services_, data_);
}

bool ScanDialogObject::WindowExists() { return Live() != nullptr; }

WindowHandle ScanDialogObject::CreateUI(WindowHandle parent, int preset) {
  ReleaseLibraryWhenIdle();
  // A live window is returned as it is; no second window is made.
  if (Live()) return Live()->Handle();
  MakeWindowObject();
  return window_->CreateUI(static_cast<HWND>(parent), preset != 0);
}

int ScanDialogObject::DestroyUI() {
  ReleaseLibraryWhenIdle();
  CScanDlg* window = Live();
  // Returns DestroyWindow's result, or 0 when there is no live window; the object is retired in
  // either case.
  const int result = window ? DestroyWindow(window->Handle()) : 0;
  Retire();
  return result;
}

void ScanDialogObject::RunModal() {
  if (Live()) return;
  MakeWindowObject();
  window_->RunModal();
  Retire();
}

int ScanDialogObject::AreaCount() {
  CScanDlg* window = Live();
  return window && window->PreviewWindow() ? static_cast<int>(window->PreviewWindow()->Model().Areas().size()) : 0;
}

ScanRequest* ScanDialogObject::AreaRequest(int index) {
  CScanDlg* window = Live();
  if (!window || !window->PreviewWindow() || index < 0) return nullptr;
  const auto& areas = window->PreviewWindow()->Model().Areas();
  // An index past the end gives null; the pointer refers into the window's areas.
  return static_cast<size_t>(index) < areas.size() ? &areas[index]->request : nullptr;
}

void ScanDialogObject::BeginProgress(const ScanRequest& area) {
  WithWindow([&](CScanDlg& window) { window.PrepareProgressImage(&area); });
}

void ScanDialogObject::TakeFocus() {
  WithWindow([](CScanDlg& window) { window.TakeFocus(); });
}

void ScanDialogObject::ShowProgress(unsigned percent, const uint8_t* lines, int count, int lineBytes) {
  WithWindow([&](CScanDlg& window) {
    // The percentage is capped; for example, 130 is shown as 100.
    window.SetProgressPercent(static_cast<int>(percent > 100 ? 100 : percent));
    window.DrawProgressLines(lines, count, lineBytes);
  });
}

void ScanDialogObject::EndProgress() {
  WithWindow([](CScanDlg& window) {
    window.SetProgressPercent(0);
    window.DiscardProgressImage();
  });
}

void ScanDialogObject::FinishScan() {
  WithWindow([](CScanDlg& window) { window.FinishScan(); });
}

void ScanDialogObject::ReturnToIdle() {
  WithWindow([](CScanDlg& window) { window.ReturnToIdle(); });
}
