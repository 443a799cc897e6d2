/*
 * Implements the scan user-interface calls on top of the driver, the dialog link, the platform and
 * the profiles. Short queries take the scanner port only for their own duration through PortHold.
 * A scan instead keeps the port in state_.portToken from ScanInit until ScanEnd. The calls are
 * expected in the order StartScanSession, ScanInit, repeated Scan, ScanEnd, EndScanSession, and
 * state_ carries the idle flag, line count and timing between them. When the minimum-time switch
 * is on, ending a scan blocks, while still dispatching messages, until kMinimumScanMs have passed
 * since the first block was requested.
 */
#include "ScanUiSession.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ScanDialogTexts.h"
#include "ScanUiIni.h"

namespace {

// The wait limit of 15 seconds is shared by PortHold, ScanInit and ScanEnd.
constexpr uint32_t kPortWaitMs = 15000;

// The scanner port lock for the length of one call.
class PortHold {
 public:
  // The token is taken in the initializer, so a zero token, meaning the port was not obtained in
  // time, is what operator bool reports; callers must test it before driving the scanner.
  explicit PortHold(UiDriver& driver) : driver_(driver), token_(driver.SH_GetScanPort(kPortWaitMs)) {}
  ~PortHold() {
    // Only a nonzero token is released, so a failed acquisition leaves nothing to give back.
    if (token_) driver_.SH_ReleaseScanPort(token_);
  }
  // Copying is deleted so that one token can never be released twice.
  PortHold(const PortHold&) = delete;
  PortHold& operator=(const PortHold&) = delete;
  explicit operator bool() const { return token_ != 0; }

 private:
  UiDriver& driver_;
  PortToken token_;
};

// Shows the wait cursor for the object's lifetime; the destructor hides it again on every return
// path.
class WaitCursor {
 public:
  explicit WaitCursor(SessionPlatform& platform) : platform_(platform) { platform_.ShowWaitCursor(true); }
  ~WaitCursor() { platform_.ShowWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  SessionPlatform& platform_;
};

}  // namespace

int ScanUiSession::GetConnectStatus() {
  // Declared before the lock, so it is destroyed after it: the cursor stays visible until the port
  // has been released.
  WaitCursor cursor(*s_.platform);
  PortHold lock(*s_.driver);
  // Failing to get the port, like failing to connect, resets the control-centre action in
  // scanui.ini to none.
  if (!lock) {
    ResetControlCenterAction();
    return 0;
  }
  const int connected = ConnectWithRetries();
  if (connected) {
    // The colour profile is installed only after a successful connection and only when a file
    // system was supplied.
    if (s_.files) InstallColorProfile(*s_.files, s_.driver->SH_GetInitKey(), s_.libraryFolder, s_.systemFolder);
  } else {
    ResetControlCenterAction();
  }
  return connected;
}

// A locked carriage is worth another try once the user has read the message
// (and unlocked it); any other failure is final.
int ScanUiSession::ConnectWithRetries() {
  // With kConnectRetries at 5 this makes at most six attempts. Each failure first shows its modal
  // error box, so a retry only starts after the user has closed the box.
  for (int attempt = 0; attempt <= kConnectRetries; ++attempt) {
    if (s_.driver->SS_ConnectScannerAuto()) return 1;
    const int code = s_.driver->SH_GetErrCode();
    // An error code with no text id shows no box, but its code is still checked below.
    if (const int id = DriverErrorTextId(code)) s_.platform->ShowErrorBox(s_.platform->LoadText(id));
    if (code != kErrCarriageLocked) return 0;
  }
  // Reached only when the last attempt also failed with kErrCarriageLocked.
  return 0;
}

int ScanUiSession::GetScannerCaps(ScannerCaps* caps) {
  PortHold lock(*s_.driver);
  // Returns 0 both when the port was not obtained within 15 seconds and when the driver query
  // itself fails.
  return lock ? s_.driver->SH_GetScannerCaps(caps) : 0;
}

int ScanUiSession::GetDefScanStruct(ScanRequest* request) {
  if (!request) return 0;
  PortHold lock(*s_.driver);
  return lock ? s_.driver->GetDefaultRequest(request, s_.oemGamma) : 0;
}

int ScanUiSession::StartScanSession(int16_t* areaCount) {
  // Only an idle session can start; a second call during a scan returns 0 and changes nothing.
  // ScanEnd is what sets sessionIdle back to 1.
  if (state_.sessionIdle != 1) return 0;
  state_.sessionIdle = 0;
  state_.sessionOpen = 1;
  // Only the shown dialog's Scan starts a session, and it has put the dialog
  // in its scanning look: the session's end returns it to idle even when no
  // scan could be set up.
  state_.uiShown = 1;
  // Without a dialog the reported area count is 0.
  if (areaCount) *areaCount = static_cast<int16_t>(s_.dialog ? s_.dialog->AreaCount() : 0);
  return 1;
}

int ScanUiSession::GetScanInfo(int fromArea, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                               int16_t area) {
  if (!request) return 0;
  // With fromArea 0, the driver computes the header and line bytes from the caller's request,
  // without taking the port.
  if (!fromArea) return s_.driver->SS_CalcScanInfo(request, header, lineBytes);
  ScanRequest* stored = s_.dialog ? s_.dialog->AreaRequest(area) : nullptr;
  if (!stored) return 0;
  // The caller's DibOrder is written into the stored request before the whole record is copied
  // back, so the caller keeps its DibOrder. In this branch header and lineBytes are left
  // untouched.
  stored->DibOrder = request->DibOrder;
  std::memcpy(request, stored, sizeof(ScanRequest));
  return 1;
}

int ScanUiSession::ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                            int16_t area) {
  if (!request) return 0;
  // Whether or not the set-up succeeds, the scan's end follows it in the
  // dialog it was asked for.
  state_.uiShown = uiShown;
  // Dropping the previous scan's area copy keeps Scan from starting its progress display with a
  // stale request when this set-up finds no stored area.
  state_.activeArea.reset();
  // Decided once per scan; ScanEnd and EndScanSession read it from state_.
  state_.minimumTimeOn = MinimumTimeSwitch();
  // A stored area is used only for a scan shown in an existing dialog. Its request then replaces
  // the caller's, and the caller's DibOrder is kept as in GetScanInfo.
  ScanRequest* stored = uiShown && s_.dialog ? s_.dialog->AreaRequest(area) : nullptr;
  if (stored) {
    stored->DibOrder = request->DibOrder;
    std::memcpy(request, stored, sizeof(ScanRequest));
  }
  const int quality = CurrentScanQuality();
  // A token left over from an earlier ScanInit that had no ScanEnd is released before a new one is
  // taken, so the session holds at most one token.
  if (state_.portToken) s_.driver->SH_ReleaseScanPort(state_.portToken);
  state_.portToken = s_.driver->SH_GetScanPort(kPortWaitMs);

  int result = 0;
  if (state_.portToken) {
    s_.driver->SH_SetScanQuality(quality);
    ScanParamBlock defaults{};
    // Only scans shown in the dialog take the driver's default exposure. It is copied into the
    // stored area too, so the area keeps it for later scans.
    if (uiShown && s_.driver->SH_GetDefaultScanParam(&defaults)) {
      std::memcpy(request->Param.Exposure, defaults.Exposure, sizeof defaults.Exposure);
      if (stored) std::memcpy(stored->Param.Exposure, defaults.Exposure, sizeof defaults.Exposure);
    }
    int32_t bottomUp = 0;
    result = s_.driver->SS_ScanInit(request, header, lineBytes, &bottomUp);
  }
  if (result) {
    // The area is copied by value, so the progress display does not depend on the area still
    // existing.
    if (stored) state_.activeArea = *stored;
    // These point into the caller's memory, and Scan reads them for its progress display, so they
    // must stay valid until ScanEnd.
    state_.outputHeader = header;
    state_.lineBytes = lineBytes;
    state_.linesDone = 0;
  } else if (state_.portToken) {
    s_.driver->SH_ReleaseScanPort(state_.portToken);
    state_.portToken = 0;
  }
  return result;
}

int16_t ScanUiSession::Scan(uint8_t* buffer, int lines, int* stopped) {
  ScanDialogLink* dialog = s_.dialog;
  // Scan returns 0 lines when there is no dialog or no token, that is after a failed ScanInit or
  // after ScanEnd.
  if (!dialog || !state_.portToken) return 0;
  if (state_.uiShown) {
    // Progress begins only on the first block of a scan, and only when an area copy exists.
    if (state_.linesDone == 0 && state_.activeArea) dialog->BeginProgress(*state_.activeArea);
    dialog->TakeFocus();
  }
  // Messages are dispatched before the stop test so that a Stop click already waiting in the queue
  // is seen.
  s_.platform->PumpMessages();
  // The clock starts at the first block requested, not at ScanInit. Only WaitForMinimumTime clears
  // timing again.
  if (state_.minimumTimeOn && !state_.timing) {
    state_.startTick = s_.platform->TickCount();
    state_.timing = 1;
  }
  // A stop reads no lines and leaves the port held; the caller is still expected to call ScanEnd.
  if (dialog->StopRequested()) {
    if (stopped) *stopped = 1;
    return 0;
  }
  if (!buffer || lines <= 0 || !state_.portToken) return 0;
  // The driver counts lines in 16 bits.
  const int16_t band = static_cast<int16_t>(std::min(lines, 32767));
  // Negative driver results count as 0 lines, so linesDone never decreases.
  const int16_t n = std::max<int16_t>(s_.driver->SS_Scan(buffer, band), 0);
  state_.linesDone += n;
  if (state_.uiShown) {
    // biHeight is negative for a top-down bitmap, so its absolute value is used. Example: height
    // -2000 with 500 lines done gives 25 percent. A missing header or zero height gives 0, and the
    // value is capped at 100.
    const int64_t height = state_.outputHeader ? std::llabs(int64_t(state_.outputHeader->biHeight)) : 0;
    const unsigned percent = height ? unsigned(uint64_t(state_.linesDone) * 100 / uint64_t(height)) : 0;
    dialog->ShowProgress(std::min(percent, 100u), buffer, n, state_.lineBytes ? *state_.lineBytes : 0);
    s_.platform->PumpMessages();
  }
  return n;
}

int ScanUiSession::ScanEnd() {
  // This runs before linesDone is reset, because the wait only applies above kMinimumScanLines
  // lines. It may block for up to 35 seconds.
  WaitForMinimumTime();
  state_.linesDone = 0;
  // If no port is held, one is fetched so that the driver still receives SS_ScanEnd. If none
  // arrives within 15 seconds, the driver is not told and the result is 0.
  if (!state_.portToken) state_.portToken = s_.driver->SH_GetScanPort(kPortWaitMs);
  int result = 0;
  if (state_.portToken) {
    result = s_.driver->SS_ScanEnd();
    s_.driver->SH_ReleaseScanPort(state_.portToken);
    state_.portToken = 0;
  }
  ScanDialogLink* dialog = s_.dialog;
  // A stopped scan skips EndProgress, but FinishScan still runs, and sessionIdle is already back
  // to 1 when it is called.
  if (dialog && state_.uiShown && !dialog->StopRequested()) dialog->EndProgress();
  state_.sessionIdle = 1;
  if (dialog && state_.uiShown) dialog->FinishScan();
  return result;
}

int ScanUiSession::EndScanSession() {
  state_.sessionOpen = 0;
  // After a normal ScanEnd this waits for nothing, since timing and linesDone are already cleared;
  // it only waits when the session ends without ScanEnd.
  if (state_.minimumTimeOn) WaitForMinimumTime();
  if (ScanDialogLink* dialog = s_.dialog) {
    // The stop flag is cleared here, so the next session starts without it. Otherwise a shown
    // dialog is returned to idle.
    if (dialog->StopRequested())
      dialog->ClearStop();
    else if (state_.uiShown)
      dialog->ReturnToIdle();
  }
  return 1;
}

int ScanUiSession::IsScannerReady() {
  PortHold lock(*s_.driver);
  return lock ? s_.driver->SH_IsScannerReady() : 0;
}

int ScanUiSession::DisplayErrorMsg(int16_t textId) {
  // A textId of 0 takes the last scan error's text. An empty text shows nothing, and the call
  // returns 1 in either case.
  const std::string text = textId ? s_.platform->LoadText(textId) : GetScanErrorText();
  if (!text.empty()) s_.platform->ShowMessageDialog(text);
  return 1;
}

void ScanUiSession::SetQualityMode(int16_t quality) {
  // With a dialog, qualitySetByCaller_ makes CurrentScanQuality trust the dialog's value even
  // before its window exists. Without a dialog, the value goes to the scanui.ini entry that
  // CurrentScanQuality reads.
  if (s_.dialog) {
    s_.dialog->SetScanQuality(quality);
    qualitySetByCaller_ = true;
  } else if (s_.scanUiIni) {
    s_.scanUiIni->WriteInt(scanui_ini::kMainControl, scanui_ini::kScanQuality, quality);
  }
}

void ScanUiSession::ResetControlCenterAction() {
  if (s_.scanUiIni) s_.scanUiIni->WriteInt(scanui_ini::kControlCenter, scanui_ini::kUIAct, scanui_ini::kUIActNone);
}

void ScanUiSession::ForgetDialogWindow() { state_.activeArea.reset(); }

std::string ScanUiSession::GetDriverErrorText() {
  const int id = DriverErrorTextId(s_.driver->SH_GetErrCode());
  // An error code with no text id yields an empty string.
  return id ? s_.platform->LoadText(id) : std::string();
}

std::string ScanUiSession::GetScanErrorText() {
  switch (s_.driver->SS_GetErrCode()) {
    // Code -1 defers to the driver-level error text; codes 1 to 3 have fixed texts, and any other
    // code yields an empty string.
    case -1: return GetDriverErrorText();
    case 1: return s_.platform->LoadText(kTextOutOfMemory);
    case 2: return s_.platform->LoadText(kTextNoOutputFile);
    case 3: return s_.platform->LoadText(kTextScanFailure);
    default: return {};
  }
}

void ScanUiSession::WaitWithMessages(uint32_t ms) {
  const uint32_t start = s_.platform->TickCount();
  // The start tick is read first, but a zero wait returns without dispatching anything.
  if (ms == 0) return;
  for (;;) {
    s_.platform->PumpMessages();
    // Unsigned subtraction keeps elapsed right across the 2^32 wrap. Example: start 0xFFFFFF00 and
    // now 0x100 give 0x200.
    const uint32_t elapsed = s_.platform->TickCount() - start;
    if (elapsed >= ms) return;
    // Waits at most the remaining time and wakes early for any message, which the next pass then
    // dispatches.
    s_.platform->WaitForInput(ms - elapsed);
  }
}

bool ScanUiSession::MinimumTimeSwitch() {
  // Any one of three sources turns the switch on: the platform check, IsGermany in scanui.ini, or
  // DelayAllLang in zqoem.ini. A missing profile counts as off.
  if (s_.platform->IsGermanVersion()) return true;
  if (s_.scanUiIni &&
      s_.scanUiIni->GetInt(scanui_ini::kMainControl, scanui_ini::kIsGermany, scanui_ini::kIsGermanyDefault))
    return true;
  return s_.oemIni &&
         s_.oemIni->GetInt(zqoem_ini::kOemSetting, zqoem_ini::kDelayAllLang, zqoem_ini::kDelayAllLangDefault);
}

// A dialog whose window never opened has not read its quality yet: the
// profile's holds, unless the caller set one.
int ScanUiSession::CurrentScanQuality() {
  // Otherwise the quality comes from scanui.ini, or its default when there is no profile.
  if (s_.dialog && (s_.dialog->WindowExists() || qualitySetByCaller_)) return s_.dialog->ScanQuality();
  if (!s_.scanUiIni) return scanui_ini::kScanQualityDefault;
  return s_.scanUiIni->GetInt(scanui_ini::kMainControl, scanui_ini::kScanQuality, scanui_ini::kScanQualityDefault);
}

void ScanUiSession::WaitForMinimumTime() {
  // Example: 10 seconds after the first block with 500 lines done, it waits 25 more seconds. At 40
  // seconds, or with 100 lines or fewer, it does not wait.
  if (state_.minimumTimeOn && state_.timing && state_.linesDone > kMinimumScanLines) {
    const uint32_t elapsed = s_.platform->TickCount() - state_.startTick;
    if (elapsed < kMinimumScanMs) WaitWithMessages(kMinimumScanMs - elapsed);
  }
  // Cleared in every case, so the next scan restarts the clock at its own first block.
  state_.timing = 0;
}
