/*
 * Drives the main dialog from poller messages and key presses through the CenterView, PollPort and
 * KeyActions interfaces. A key action runs with busy_ set, polling paused and controls disabled; a
 * close requested meanwhile is recorded in closing_ and carried out when the action returns.
 * state_ holds the last shown poll state, and state 3 also starts the status-bar blink while
 * polling is on. State 5 sets locked_, after which SetPolling ignores every request.
 */
#include "PollEventController.h"

#include <cstdio>

namespace {

// States 2 and 3 share one text, and any state not listed gets id 0.
int StateTextId(int state) {
  switch (state) {
    case 0: return 35;
    case 1: return 36;
    case 2:
    case 3: return 14;
    case 4: return 37;
    default: return 0;
  }
}

const char* StatusTrace(int state) {
  switch (state) {
    case 0: return "scanner not found\n";
    case 1: return "printer port in use\n";
    case 3: return "polling...\n";
    case 5: return "disable polling -- CanPollLPT fail\n";
    case 6: return "get abnormal key pressed -- Phantom key\n";
    default: return "unknow status\n";
  }
}

// snprintf cuts off lines longer than 95 characters.
std::string Format(const char* format, int a, int b = 0) {
  char line[96];
  std::snprintf(line, sizeof line, format, a, b);
  return line;
}

}  // namespace

PollEventController::PollEventController(PollPort& poll, CenterView& view, KeyActions& actions, KeySetup keys,
                                         bool pollingOn)
    : poll_(poll), view_(view), actions_(actions), keys_(keys), pollingOn_(pollingOn) {}

void PollEventController::Start() {
  if (pollingOn_) {
    SetPolling(true);
    return;
  }
  view_.ShowPollingSwitch(false);
  view_.SetTrayIcon(kTrayIconOff);
  SetPollState(2);
}

void PollEventController::OnPushButton(int key) {
  view_.Trace(Format("get key = %d\n", key));
  RunKey(key);
}

void PollEventController::OnKeyDown(int key) {
  view_.Trace(Format("key Down , **>>>>> key = %d, m_bClickUp = %d\n", key, clickUp_));
  // Only the first key-down after a key-up runs the key, so a held key does not repeat.
  if (!clickUp_) return;
  RunKey(key);
  clickUp_ = false;
}

void PollEventController::OnKeyUp() { clickUp_ = true; }

void PollEventController::OnPollStatus(int state, long lParam) {
  view_.Trace(StatusTrace(state));
  // The port refused polling: controls stay disabled while locked_ is set, and the polling switch
  // is hidden.
  if (state == 5) {
    locked_ = true;
    view_.EnableControls(false, !busy_);
    poll_.EnablePoll(false);
    pollingOn_ = false;
    view_.ShowPollingSwitch(false);
    SetPollState(2);
  }
  // State 7 carries the waiting flag in lParam; the view is told only when it changes.
  if (state == 7 && (lParam != 0) != waiting_) {
    waiting_ = lParam != 0;
    view_.ShowWaiting(waiting_);
  }
  // State 6, a phantom key, is not shown while the status bar exists.
  if (state != 6 || !view_.HasStatusBar()) SetPollState(state);
  if (state == 0 || state == 1 || state == 2 || state == 5) view_.SetTrayIcon(kTrayIconOff);
  if (state == 3) view_.SetTrayIcon(kTrayIconOn);
  if (state == 8 && !view_.NoMoreSppMsg()) view_.RunEppAdvice();
}

void PollEventController::RunKey(int key) {
  if (key >= 0 && key < kKeyCount) OnKeyButton(key);
}

void PollEventController::OnKeyButton(int key) {
  if (busy_ || key < 0 || key >= kKeyCount) return;
  busy_ = true;
  view_.EnableControls(false, false);
  // Polling is paused for the action and resumed only if it was on before and is still on
  // afterwards.
  const bool stopped = pollingOn_;
  bool quitting = false;
  if (stopped) {
    poll_.EnablePoll(false);
    // PumpFor returning false means the program is quitting, so the action is skipped.
    quitting = !view_.PumpFor(500);
  }
  if (!quitting && !closing_) {
    poll_.Beep(250, 600);
    RunAction(key);
  }
  // The close waited for this action, so the program ends here instead of re-enabling controls.
  if (closing_) {
    // Polling stays switched as it was, for the settings the close saves.
    busy_ = false;
    view_.EndProgram();
    return;
  }
  if (stopped && pollingOn_) poll_.EnablePoll(true);
  busy_ = false;
  view_.EnableControls(!locked_, true);
}

bool PollEventController::RequestClose() {
  if (!busy_) return true;
  if (!closing_) view_.Trace("close requested during a key action\n");
  closing_ = true;
  return false;
}

void PollEventController::RunAction(int key) {
  if (!keys_.configs) return;
  const KeyActionConfig& config = (*keys_.configs)[key];
  const int a = config.CurAct;
  // CurAct above 5 runs extra application CurAct - 6; in the five-key edition action 5 opens the
  // settings; other actions run only while invokeApp is on.
  if (a > 5) {
    const size_t j = static_cast<size_t>(a - 6);
    if (j < config.paths.size() && !config.paths[j].empty()) actions_.OpenApplication(config.paths[j]);
  } else if (keys_.oemId == kFiveKeyEdition && a == 5) {
    actions_.OpenSettings();
  } else if (keys_.invokeApp && a >= 0) {
    actions_.Execute(a);
  }
}

void PollEventController::SetPollState(int state) {
  // Repeating the current state does nothing, so blink changes and the trace happen once per
  // change.
  if (state == state_) return;
  if (state == 3) {
    if (pollingOn_ && !blinking_) {
      view_.StartBlink();
      blinking_ = true;
    }
  } else if (blinking_) {
    view_.StopBlink();
    blinking_ = false;
  }
  state_ = state;
  view_.ShowPollState(state, StateTextId(state));
  view_.Trace(Format("state %d\n", state));
}

void PollEventController::OnBlinkTick() {
  // inBlinkTick_ keeps a tick that arrives while PumpFor(20) processes messages from redrawing
  // recursively.
  if (inBlinkTick_ || !view_.HasStatusBar()) return;
  inBlinkTick_ = true;
  view_.ShowPollState(state_, StateTextId(state_));
  view_.PumpFor(20);
  inBlinkTick_ = false;
}

void PollEventController::SetPolling(bool on) {
  if (busy_ || locked_) return;
  pollingOn_ = on;
  view_.ShowPollingSwitch(on);
  // The value EnablePoll returns becomes the shown poll state.
  SetPollState(poll_.EnablePoll(on));
  view_.SetTrayIcon(on ? kTrayIconOn : kTrayIconOff);
}

void PollEventController::Shutdown() {
  view_.SaveSettings();
  poll_.EnablePoll(false);
  poll_.PollEnd();
  view_.RemoveTrayIcon();
  if (blinking_) view_.StopBlink();
  blinking_ = false;
}
