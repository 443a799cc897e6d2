// Message loops for the waits of the user interface: they dispatch what they
// take from the queue and never drop a message.
#pragma once

#include <windows.h>

#include <functional>

// Dispatches every queued message of the thread. A WM_QUIT is put back and
// the call returns false.
bool PumpPending();

// Dispatches messages as they come for the given time (at most one for 0 or
// less), sleeping while the queue is empty; ends when the time is up however
// many messages keep coming, and early once stop() holds (asked after each
// message). False when a WM_QUIT came (it is
// put back and the wait ends at once).
bool PumpFor(int milliseconds, const std::function<bool()>& stop = nullptr);

// Dispatches messages until done() holds. With filter WM_PAINT the window
// (and its children) is only painted and the queue stays as it is; with
// filter 0 all queued messages are dispatched. Returns early, with
// done() false, when the window cannot paint (gone, hidden or minimised),
// when nothing is left to paint, on WM_QUIT, or after timeoutMs.
bool PumpUntil(HWND hwnd, UINT filter, const std::function<bool()>& done, DWORD timeoutMs);

// Waits until the system tick count changes: one step of an animation.
void WaitForNextTick();
