// The running main dialog's logic: the key poller's messages, key presses,
// the polling state and its switch, and the order of shut-down.
#pragma once

#include <array>

#include "CenterPorts.h"
#include "KeyActionConfig.h"

inline constexpr int kNoKey = 6;
inline constexpr int kTrayIconOff = 174;
inline constexpr int kTrayIconOn = 175;

struct KeySetup {
  std::array<KeyActionConfig, kKeyCount>* configs = nullptr;
  bool invokeApp = true;
  int oemId = 0;
};

class PollEventController {
 public:
  PollEventController(PollPort& poll, CenterView& view, KeyActions& actions, KeySetup keys, bool pollingOn);

  // Start-up: polling switched on as the profile says, or the off state shown.
  void Start();

  // The registered messages; wParam is the key (6 none) or the state.
  void OnPushButton(int key);
  void OnKeyDown(int key);
  void OnKeyUp();
  void OnPollStatus(int state, long lParam);

  // A key button clicked or a key pressed on the scanner.
  void OnKeyButton(int key);
  void SetPollState(int state);
  void OnBlinkTick();
  // The polling switch (check box, radios, tray menu); ignored during a key
  // action and after the port refused polling.
  void SetPolling(bool on);
  void TogglePolling() { SetPolling(!pollingOn_); }
  // Settings and the tray menu are refused while a key action runs.
  bool CanUseControls() const { return !busy_; }
  // The dialog's close: true when it may close now. During a key action the
  // action is asked to stop (Closing) and the program ends when it returns.
  bool RequestClose();
  bool Closing() const { return closing_; }
  void Shutdown();

  // The debug dialog's "Invoke Application": whether key presses run their
  // default actions.
  void SetInvokeApp(bool on) { keys_.invokeApp = on; }
  bool InvokeApp() const { return keys_.invokeApp; }

  bool PollingOn() const { return pollingOn_; }
  bool PollingLocked() const { return locked_; }
  bool Busy() const { return busy_; }
  int PollState() const { return state_; }
  bool ClickUp() const { return clickUp_; }

 private:
  void RunKey(int key);
  void RunAction(int key);

  PollPort& poll_;
  CenterView& view_;
  KeyActions& actions_;
  KeySetup keys_;
  bool pollingOn_;
  bool clickUp_ = true;
  bool busy_ = false;
  bool closing_ = false;
  bool locked_ = false;
  bool blinking_ = false;
  bool waiting_ = false;
  bool inBlinkTick_ = false;
  int state_ = -1;
};
