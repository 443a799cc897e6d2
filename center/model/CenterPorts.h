// What the poll-event controller drives: the key poller, the dialog's view
// of the polling state and the key actions.
#pragma once

#include <string>

class PollPort {
 public:
  virtual ~PollPort() = default;
  virtual int EnablePoll(bool enable) = 0;  // the resulting polling state
  virtual void PollEnd() = 0;
  virtual void Beep(int frequency, int milliseconds) = 0;
};

class CenterView {
 public:
  virtual ~CenterView() = default;
  virtual bool HasStatusBar() const = 0;
  // Status pane 0's text (a string-library id, 0 for none) and the lamp.
  virtual void ShowPollState(int state, int textId) = 0;
  virtual void StartBlink() = 0;
  virtual void StopBlink() = 0;
  virtual void SetTrayIcon(int iconId) = 0;
  virtual void RemoveTrayIcon() = 0;
  virtual void ShowWaiting(bool show) = 0;
  virtual void RunEppAdvice() = 0;
  virtual bool NoMoreSppMsg() const = 0;
  // The polling switch shows the flag (check box, radios, banner).
  virtual void ShowPollingSwitch(bool on) = 0;
  // Enables or disables the polling switch (its item in the tray menu too)
  // and the settings button.
  virtual void EnableControls(bool pollingSwitch, bool settings) = 0;
  // Dispatches the thread's messages for a while; false when the program quits.
  virtual bool PumpFor(int milliseconds) = 0;
  virtual void Trace(const std::string& line) = 0;
  virtual void SaveSettings() = 0;
  // Closes the main dialog (the normal close: settings saved, polling ended).
  virtual void EndProgram() = 0;
};

class KeyActions {
 public:
  virtual ~KeyActions() = default;
  // The dispatcher's Execute of one of the six default actions.
  virtual void Execute(int action) = 0;
  virtual void OpenApplication(const std::string& path) = 0;
  virtual void OpenSettings() = 0;
};
