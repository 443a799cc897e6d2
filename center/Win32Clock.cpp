/*
 * A wait pumps messages and returns false when the pump does or the closing callback reports true.
 */
#include "Win32Clock.h"

#include <windows.h>

#include "MessagePump.h"

uint32_t Win32Clock::NowMs() { return GetTickCount(); }

bool Win32Clock::Wait(int milliseconds) { return PumpFor(milliseconds, closing_) && !(closing_ && closing_()); }
