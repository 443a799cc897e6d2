/*
 * Forwards the poll controller's port to ZqPoll.dll's poll switch and end calls, and to the
 * scanner driver's beep.
 */
#include "ZqPollPort.h"

#include "ScannerInterface.h"
#include "ZqPoll.h"

int ZqPollPort::EnablePoll(bool enable) { return ::EnablePoll(enable ? TRUE : FALSE); }

void ZqPollPort::PollEnd() { ::PollEnd(); }

void ZqPollPort::Beep(int frequency, int milliseconds) {
  SH_Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(milliseconds));
}
