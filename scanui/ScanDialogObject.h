// The process's one scan dialog object: it keeps the scan quality, the stop
// flag and the saved settings whether or not its window exists, and makes the
// window in the look the library uses at that moment.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CScanDlg.h"
#include "ScanDialogLink.h"
#include "ScanDialogServices.h"

class ScanDialogObject : public ScanDialogLink {
 public:
  // standardLook is asked each time a window is made.
  ScanDialogObject(const ScanDialogServices& services, std::function<bool()> standardLook);
  ~ScanDialogObject() override;

  CScanDlg* Window() const { return window_.get(); }
  const ScanDialogData& Data() const { return data_; }

  bool WindowExists() override;
  WindowHandle CreateUI(WindowHandle parent, int preset) override;
  int DestroyUI() override;
  void RunModal() override;
  int AreaCount() override;
  ScanRequest* AreaRequest(int index) override;
  int ScanQuality() override { return data_.quality; }
  void SetScanQuality(int quality) override { data_.quality = quality; }
  bool StopRequested() override { return data_.flags.stop; }
  void ClearStop() override { data_.flags.stop = false; }
  void BeginProgress(const ScanRequest& area) override;
  void TakeFocus() override;
  void ShowProgress(unsigned percent, const uint8_t* lines, int count, int lineBytes) override;
  void EndProgress() override;
  void FinishScan() override;
  void ReturnToIdle() override;

 private:
  CScanDlg* Live() const;
  void MakeWindowObject();
  // Gives up the window object: deleted now, or once the running code of the
  // dialog's windows has returned (a running preview is asked to stop).
  void Retire();
  // Deletes the retired window objects whose code has returned.
  void DropFinished();
  // Called from the library's exports (whose caller holds the library): the
  // library's reference on itself goes once nothing of the dialog runs.
  void ReleaseLibraryWhenIdle();
  // Calls the live window, kept alive for the call.
  template <class Call>
  void WithWindow(Call call);

  ScanDialogServices services_;
  std::function<bool()> standardLook_;
  ScanDialogData data_;
  std::unique_ptr<CScanDlg> window_;
  std::vector<std::unique_ptr<CScanDlg>> retired_;
};
