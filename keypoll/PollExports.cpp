// The key poller's exports over the library's polling service.
#include "ZqPoll.h"

#include "PollLibrary.h"

namespace {

// Reaches the library's single manager and is valid only between load and unload.
CPollManager& Manager() { return Poll().manager; }

}  // namespace

extern "C" {

// The message names are registered once each, and the target is set before Init reads the interval
// and the debug switch.
int PollInitKey(const char* downName, const char* upName, const char* statusName, HWND window) {
  Poll().messenger.Register(downName, upName, statusName);
  Poll().messenger.SetTarget(window);
  return Manager().Init();
}

// The three arguments are ignored. With a null target, posts go to HWND_BROADCAST.
int PollInit(int, int, int) {
  Poll().messenger.SetTarget(nullptr);
  return Manager().Init();
}

int EnablePoll(BOOL enable) { return Manager().EnablePoll(enable); }
int PollEnd(void) { return Manager().PollEnd(); }
int IsPollEnable(void) { return Manager().IsPollEnable(); }
int IsScannerHot(void) { return Manager().IsScannerHot(); }
int POLL_IsScannerOn(void) { return Manager().IsScannerOn(); }

int SetInterval(int ms) { return Manager().SetInterval(ms); }
int POLL_SetPollInterval(int ms) { return Manager().SetPollInterval(ms); }
int POLL_GetInterval(void) { return Manager().Interval(); }

// Does the same as POLL_SetPollSense.
int SetSensitivity(int value) { return POLL_SetPollSense(value); }
// Each setter returns 0 without a detector. Otherwise it returns 1, possibly before the change is
// applied, because a busy manager defers it.
int POLL_SetPollSense(int value) { return Manager().SetSetting(&KeyDetectorSettings::Sensitivity, value); }
int POLL_SetPollDPI(int value) { return Manager().SetSetting(&KeyDetectorSettings::PollDPI, value); }
int POLL_SetPollScanMode(int value) { return Manager().SetSetting(&KeyDetectorSettings::PollScanMode, value); }
int POLL_SetPollPixelGap(int value) { return Manager().SetSetting(&KeyDetectorSettings::PixelGap, value); }
// Both the key position offset and the key width map to the KeyWidth field.
int POLL_SetPollKeyPosOffset(int value) { return Manager().SetSetting(&KeyDetectorSettings::KeyWidth, value); }

int POLL_GetSensitivity(void) { return Manager().GetSetting(&KeyDetectorSettings::Sensitivity, 0); }
int POLL_GetNumOfKey(void) { return Manager().GetSetting(&KeyDetectorSettings::NumOfKey, 0); }
int POLL_GetPollDPI(void) { return Manager().GetSetting(&KeyDetectorSettings::PollDPI, 0); }
// Without a detector, scan mode reads as 1 and the other settings read as 0.
int POLL_GetPollScanMode(void) { return Manager().GetSetting(&KeyDetectorSettings::PollScanMode, 1); }
int POLL_GetPixelGap(void) { return Manager().GetSetting(&KeyDetectorSettings::PixelGap, 0); }
int POLL_GetKeyPosOffset(void) { return Manager().GetSetting(&KeyDetectorSettings::KeyWidth, 0); }
int POLL_GetKeyWidth(void) { return Manager().GetSetting(&KeyDetectorSettings::KeyWidth, 0); }

// Fixed answers: the key positions are the scanner model's, not the poller's.
int POLL_GetKeyPos(int) { return 1; }
int POLL_GetDefaultKeyPos(int) { return 1; }
int POLL_GetScanLineSize(void) { return 1; }
int POLL_GetMotorPos(void) { return 1; }
int POLL_GetConnectMode(void) { return 1; }
int POLL_GetConnectAddr(void) { return 1; }
// No line buffer is handed out, so callers get null.
BYTE* POLL_GetReferenceLine(void) { return nullptr; }
BYTE* POLL_GetScanLine(void) { return nullptr; }
// Both key position calls do nothing.
void POLL_OptimizeKeyPos(int) {}
void POLL_ResetKeyToDefaultPos(void) {}
}
