// The scan dialog's Scan, Preview, Stop and Connect commands as decisions
// over the scanner, the scan session and the dialog, apart from the windows.
// Every path gives back the scanner port lock it took.
#pragma once

class ScanCommandPorts {
 public:
  virtual ~ScanCommandPorts() = default;
  // The scanner port lock, taken with the commands' 15000 ms wait.
  virtual bool TakePortLock() = 0;
  virtual void ReleasePortLock() = 0;
  virtual bool ScannerReady() = 0;
  virtual bool CarriageMoving() = 0;
  // Connects (the caller holds the lock) and shows the outcome in the dialog;
  // true when a scanner is connected.
  virtual bool Connect() = 0;
  virtual bool Connected() = 0;
  virtual void UpdateConnectionButtons() = 0;
  virtual bool HasPreviewWindow() = 0;
  virtual bool StandAlone() = 0;
  // The dialog is shown and enabled (a data source may hide or disable it).
  virtual bool DialogActive() = 0;
  // The session state of the interface functions: idle, and whether a data
  // source's session runs (from its start to its end, or while its scan holds
  // the port), which stays true between its areas.
  virtual bool SessionIdle() = 0;
  virtual void SetSessionIdle(bool idle) = 0;
  virtual bool DataSourceSessionOpen() = 0;
  virtual void SetScanningState(bool scanning, bool withProgress) = 0;
  virtual void ShowProgressFace(bool progress) = 0;
  // Asks the data source to set up the transfer; false when it cannot be reached.
  virtual bool NotifyDataSource() = 0;
  virtual void ScanToFiles() = 0;
  virtual void RunPreview() = 0;
  virtual void FocusDialog() = 0;
  // A text of the string library, in the look's message window.
  virtual void ShowMessage(int textId) = 0;
  // The text of the device's error word; nothing for a code without one.
  virtual void ShowDeviceError() = 0;
  virtual void SetWaitCursor(bool wait) = 0;
};

// The flags of the commands; they outlive the dialog window, since the scan
// session reads the stop flag whether or not the window exists.
struct ScanCommandFlags {
  bool stop = false;
  bool automatic = false;
  bool previewRunning = false;
  // A Scan command is handing over to the data source.
  bool scanStarting = false;
};

class ScanCommandFlow {
 public:
  ScanCommandFlow(ScanCommandPorts& ports, ScanCommandFlags& flags) : ports_(ports), flags_(flags) {}

  void Scan();
  void Preview();
  // Asks the running scan or preview to stop; the scan ends once, where it
  // runs. A data source's scan ends in the source, so the dialog returns to
  // its idle look at once.
  void Stop();
  void ConnectButton();

  bool StopRequested() const { return flags_.stop; }
  bool PreviewRunning() const { return flags_.previewRunning; }
  bool Automatic() const { return flags_.automatic; }
  void SetAutomatic(bool on) { flags_.automatic = on; }

 private:
  void ScanStandAlone();
  void ScanWithDataSource();
  bool Busy();

  ScanCommandPorts& ports_;
  ScanCommandFlags& flags_;
};
