#include "ScanDialogObject.h"

#include "CPreviewWnd.h"
#include "CProgressBarWnd.h"

ScanDialogObject::ScanDialogObject(const ScanDialogServices& services, std::function<bool()> standardLook)
    : services_(services), standardLook_(std::move(standardLook)) {}

ScanDialogObject::~ScanDialogObject() { window_.reset(); }

CScanDlg* ScanDialogObject::Live() const { return window_ && IsWindow(window_->Handle()) ? window_.get() : nullptr; }

void ScanDialogObject::MakeWindowObject() {
  window_.reset();
  window_ = std::make_unique<CScanDlg>(standardLook_ ? standardLook_() : true, services_, data_);
}

bool ScanDialogObject::WindowExists() { return Live() != nullptr; }

WindowHandle ScanDialogObject::CreateUI(WindowHandle parent, int preset) {
  if (Live()) return Live()->Handle();
  MakeWindowObject();
  return window_->CreateUI(static_cast<HWND>(parent), preset != 0);
}

int ScanDialogObject::DestroyUI() {
  CScanDlg* window = Live();
  const int result = window ? DestroyWindow(window->Handle()) : 0;
  window_.reset();
  return result;
}

void ScanDialogObject::RunModal() {
  if (Live()) return;
  MakeWindowObject();
  window_->RunModal();
  window_.reset();
}

int ScanDialogObject::AreaCount() {
  CScanDlg* window = Live();
  return window && window->PreviewWindow() ? static_cast<int>(window->PreviewWindow()->Model().Areas().size()) : 0;
}

ScanRequest* ScanDialogObject::AreaRequest(int index) {
  CScanDlg* window = Live();
  if (!window || !window->PreviewWindow() || index < 0) return nullptr;
  const auto& areas = window->PreviewWindow()->Model().Areas();
  return static_cast<size_t>(index) < areas.size() ? &areas[index]->request : nullptr;
}

void ScanDialogObject::BeginProgress(const ScanRequest& area) {
  if (CScanDlg* window = Live()) window->PrepareProgressImage(&area);
}

void ScanDialogObject::TakeFocus() {
  if (CScanDlg* window = Live()) window->TakeFocus();
}

void ScanDialogObject::ShowProgress(unsigned percent, const uint8_t* lines, int count, int lineBytes) {
  CScanDlg* window = Live();
  if (!window) return;
  window->SetProgressPercent(static_cast<int>(percent > 100 ? 100 : percent));
  window->DrawProgressLines(lines, count, lineBytes);
}

void ScanDialogObject::EndProgress() {
  CScanDlg* window = Live();
  if (!window) return;
  window->SetProgressPercent(0);
  window->DiscardProgressImage();
}

void ScanDialogObject::FinishScan() {
  if (CScanDlg* window = Live()) window->FinishScan();
}

void ScanDialogObject::ReturnToIdle() {
  if (CScanDlg* window = Live()) window->ReturnToIdle();
}
