/*
 * Forwards the debug dialog's poller properties directly to the POLL_ exports. Get and Set
 * translate each PollProperty into the matching getter or setter. The other members pass their
 * argument and result straight through. Nothing is cached here, so every read asks the library
 * again.
 */
#include "ZqPollProperties.h"

#include "ZqPoll.h"

int ZqPollProperties::Get(PollProperty property) {
  switch (property) {
    case PollProperty::Interval: return POLL_GetInterval();
    case PollProperty::Sensitivity: return POLL_GetSensitivity();
    case PollProperty::Dpi: return POLL_GetPollDPI();
    case PollProperty::ScanMode: return POLL_GetPollScanMode();
    case PollProperty::PixelGap: return POLL_GetPixelGap();
    case PollProperty::KeyPosOffset: return POLL_GetKeyPosOffset();
  }
  // This is reached only for a value outside the listed enumerators, which then reads as 0.
  return 0;
}

// A property outside the listed cases is ignored, and nothing is written.
void ZqPollProperties::Set(PollProperty property, int value) {
  switch (property) {
    case PollProperty::Interval: POLL_SetPollInterval(value); break;
    case PollProperty::Sensitivity: POLL_SetPollSense(value); break;
    case PollProperty::Dpi: POLL_SetPollDPI(value); break;
    case PollProperty::ScanMode: POLL_SetPollScanMode(value); break;
    case PollProperty::PixelGap: POLL_SetPollPixelGap(value); break;
    case PollProperty::KeyPosOffset: POLL_SetPollKeyPosOffset(value); break;
  }
}

int ZqPollProperties::ConnectMode() { return POLL_GetConnectMode(); }
int ZqPollProperties::ConnectAddress() { return POLL_GetConnectAddr(); }
int ZqPollProperties::MotorPosition() { return POLL_GetMotorPos(); }
int ZqPollProperties::KeyPosition(int key) { return POLL_GetKeyPos(key); }
int ZqPollProperties::DefaultKeyPosition(int key) { return POLL_GetDefaultKeyPos(key); }
void ZqPollProperties::OptimizeKeyPositions(int on) { POLL_OptimizeKeyPos(on); }
void ZqPollProperties::ResetKeyPositions() { POLL_ResetKeyToDefaultPos(); }
int ZqPollProperties::NumberOfKeys() { return POLL_GetNumOfKey(); }
int ZqPollProperties::ScanLineSize() { return POLL_GetScanLineSize(); }
// Both line pointers are returned exactly as the library gives them, without a copy.
const uint8_t* ZqPollProperties::ReferenceLine() { return POLL_GetReferenceLine(); }
const uint8_t* ZqPollProperties::ScanLine() { return POLL_GetScanLine(); }
