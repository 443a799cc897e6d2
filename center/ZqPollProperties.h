// The debug dialog's key poller: the POLL_ exports of ZqPoll.dll.
#pragma once

#include "DebugDialogModel.h"

// The debug dialog's PollProperties port on ZqPoll.dll. Get and Set cover the settings a
// PollProperty names, and the other members read the connection, motor, key positions and scan
// lines.
class ZqPollProperties : public PollProperties {
 public:
  int Get(PollProperty property) override;
  void Set(PollProperty property, int value) override;
  int ConnectMode() override;
  int ConnectAddress() override;
  int MotorPosition() override;
  int KeyPosition(int key) override;
  int DefaultKeyPosition(int key) override;
  void OptimizeKeyPositions(int on) override;
  void ResetKeyPositions() override;
  int NumberOfKeys() override;
  int ScanLineSize() override;
  const uint8_t* ReferenceLine() override;
  const uint8_t* ScanLine() override;
};
