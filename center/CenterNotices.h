// The key actions' trace lines (into the control center's trace) and their
// warning boxes.
#pragma once

#include "ActionPorts.h"
#include "CenterTrace.h"

class CenterNotices : public UserNotices {
 public:
  explicit CenterNotices(CenterTrace& trace) : trace_(trace) {}
  void Trace(const std::string& line) override;
  // The text also goes to the trace, so that the box's reason is kept.
  void Warn(const std::string& text) override;

 private:
  CenterTrace& trace_;
};
