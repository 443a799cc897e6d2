// The poll-event controller's key poller: ZqPoll.dll and the driver's beep.
#pragma once

#include "CenterPorts.h"

class ZqPollPort : public PollPort {
 public:
  int EnablePoll(bool enable) override;
  void PollEnd() override;
  void Beep(int frequency, int milliseconds) override;
};
