// What the control center's process tests share: the test program's folder
// (ZqCenter.exe's too), files read whole, waits for a condition and the
// main dialog of a running ZqCenter.exe.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

std::string BinFolder();
// ZqCenter.exe of the folder started; null when it could not be.
HANDLE StartCenter();
std::string ReadFile(const std::string& path);
// Polls done until it holds (true) or deadlineMs passed (false).
bool WaitFor(const std::function<bool()>& done, DWORD deadlineMs);
// The top-level window of the process holding key button 1004 (the waiting
// dialog bears the same caption); null when there is none yet.
HWND MainDialog(HANDLE process);
// Answers command (Cancel, or a button of the next-page question) to every
// visible dialog of the process other than the main dialog, as a user would.
void AnswerOtherDialogs(HANDLE process, int command = IDCANCEL);
