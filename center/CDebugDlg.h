// The debug dialog (176): modeless and always on top. It shows and sets the
// key poller's properties, lists the main dialog's trace lines, marks the
// key last pressed and holds the scan-line view.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CScanLineWnd.h"
#include "DebugDialogModel.h"
#include "Dialog.h"

// The main dialog's switch that the "Invoke Application" check box sets.
struct InvokeAppSwitch {
  std::function<bool()> get;
  std::function<void(bool)> set;
};

class CDebugDlg : public Dialog {
 public:
  CDebugDlg(HINSTANCE resources, PollProperties& poll, InvokeAppSwitch invokeApp);
  ~CDebugDlg() override;

  bool IsOpen() const { return Handle() != nullptr; }
  void TraceLine(const std::string& text);
  void Refresh();
  void ShowKey(int key);
  const CScanLineWnd* View() const { return view_.get(); }
  const KeyMarkers& Markers() const { return markers_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnDestroy() override;

 private:
  void FillFields();
  void ShowKeyPositions();
  void ShowMarkers();
  // The "Invoke Application" box shows the main dialog's setting.
  void ShowInvokeApp() const;
  // The six fields; none when one is not a number in its range (it gets
  // the focus).
  std::optional<FieldValues> TakeFields();
  void SetText(int id, const std::string& text) const;
  void SetNumber(int id, int value) const;

  HINSTANCE resources_;
  PollProperties& poll_;
  InvokeAppSwitch invokeApp_;
  std::unique_ptr<CScanLineWnd> view_;
  KeyMarkers markers_;
  HBITMAP plain_ = nullptr, marked_ = nullptr;
  std::array<int, kKeyCount> defaultPositions_{};
};
