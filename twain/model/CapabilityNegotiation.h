// DAT_CAPABILITY: the 22 listed capabilities and CAP_DEVICEONLINE, each a
// fixed value, a field of the current and default requests or a switch of
// the source, answered in movable containers that become the application's.
#pragma once

#include "CapContainers.h"
#include "ScanUi.h"
#include "SourceSession.h"

#include <vector>

class CapabilityNegotiation {
 public:
  CapabilityNegotiation(SourceSession& session, ScanUi& ui, TwainMemory& memory)
      : s_(session), ui_(ui), containers_(memory) {}

  // The message's state rule has been checked.
  Outcome Handle(TW_UINT16 msg, TW_CAPABILITY& cap);

  static const std::vector<TW_UINT32>& SupportedCaps();

  // Table rows of the capabilities that share one shape.
  struct RangeCap;
  struct FixedCap;

 private:

  Outcome Fixed(const FixedCap& entry, TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome Ranged(const RangeCap& entry, TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome XferCount(TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome PixelType(TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome XferMech(TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome Indicators(TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome BitDepth(TW_UINT16 msg, TW_CAPABILITY& cap);
  Outcome Physical(TW_UINT16 msg, TW_CAPABILITY& cap, int extent);
  Outcome ReadOnly(TW_UINT16 msg, TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item);

  Outcome One(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item);
  Outcome Enumerated(TW_CAPABILITY& cap, TW_UINT32 current, TW_UINT32 def);
  // The item of a one-value MSG_SET; BADCAP for another container.
  Outcome SetItem(const TW_CAPABILITY& cap, TW_UINT32& item);

  SourceSession& s_;
  ScanUi& ui_;
  CapContainers containers_;
};
