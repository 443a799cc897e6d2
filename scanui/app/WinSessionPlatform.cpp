/*
 * Implements the session's platform interface with Win32 calls, the outside string library and the
 * message dialog. The wait cursor is counted, so nested on and off calls balance.
 */
#include "WinSessionPlatform.h"

#include <windows.h>

#include "CMessageDlg.h"
#include "MessagePump.h"
#include "UiEnvironment.h"
#include "ZqStr32.h"

uint32_t WinSessionPlatform::TickCount() { return GetTickCount(); }

void WinSessionPlatform::PumpMessages() { PumpPending(); }

// Returns on any queued input or after ms milliseconds; there are no handles to wait on.
void WinSessionPlatform::WaitForInput(uint32_t ms) { MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT); }

// Only the first "on" saves the cursor and shows the wait cursor, and only the last "off" restores
// it. For example, on, on, off keeps the wait cursor, and a second off restores the old one. An
// extra off at depth 0 does nothing.
void WinSessionPlatform::ShowWaitCursor(bool on) {
  if (on) {
    if (waitDepth_++ == 0) previousCursor_ = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
  } else if (waitDepth_ > 0 && --waitDepth_ == 0) {
    SetCursor(static_cast<HCURSOR>(previousCursor_));
  }
}

std::string WinSessionPlatform::LoadText(int id) { return STR_LoadString(id); }

bool WinSessionPlatform::IsGermanVersion() { return STR_IsGermanVersion() != 0; }

void WinSessionPlatform::ShowErrorBox(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), ScanUiEnvironment().productTitle.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void WinSessionPlatform::ShowMessageDialog(const std::string& text) {
  CMessageDlg(text, GetActiveWindow()).Run();
}
