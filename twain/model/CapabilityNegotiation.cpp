/*
 * Answers capability messages for the source: Handle looks the capability up first in the
 * fixed-value table, then in the range table over request fields, and otherwise in a switch of
 * capabilities with their own rules. Replies are built through CapContainers, and each SET reads
 * the application's one-value container before changing the current request, the transfer count,
 * the transfer mechanism or the indicator switch. The default request and the scanner's
 * capabilities are only read here.
 */
#include "CapabilityNegotiation.h"

#include "Fix32.h"

#include <cstring>

namespace {

// The three messages that only read; MSG_RESET is not among them.
bool IsGet(TW_UINT16 msg) { return msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT; }

// A whole number as FIX32 with no fraction, e.g. 300 dpi becomes whole 300; the value must fit
// TW_INT16.
TW_UINT32 WholeItem(int value) { return Fix32Item(TW_FIX32{static_cast<TW_INT16>(value), 0}); }

// RGB gives 24 bits, gray 8, any other pixel type 1.
int BitDepthOf(int pixelType) { return pixelType == TWPT_RGB ? 24 : pixelType == TWPT_GRAY ? 8 : 1; }

}  // namespace

// A capability with one fixed value. A settable one accepts only its value.
struct CapabilityNegotiation::FixedCap {
  TW_UINT16 cap;
  TW_UINT16 itemType;
  TW_UINT32 value;
  bool allGets;     // GETCURRENT and GETDEFAULT answer as GET
  // SET is accepted only with the same value; when false every SET is BADCAP.
  bool settable;
  bool resettable;  // RESET answers the value
};

// A FIX32 capability over a request field: a range for GET, the current or
// default value for the others.
struct CapabilityNegotiation::RangeCap {
  TW_UINT16 cap;
  // Range bounds come from the scanner's capabilities.
  int (*lowest)(const ScannerCaps&);
  int (*highest)(const ScannerCaps&);
  // The whole value of the request field, used for current and default alike.
  int (*read)(const ScanRequest&);
  void (*write)(ScanRequest&, int whole);
  void (*reset)(ScanRequest& current, const ScanRequest& def);  // null: RESET is refused
};

namespace {

const CapabilityNegotiation::FixedCap* FindFixed(TW_UINT16 cap);
const CapabilityNegotiation::RangeCap* FindRanged(TW_UINT16 cap);

}  // namespace

// 22 capabilities in this array; CAP_DEVICEONLINE is answered by Handle but not listed.
const std::vector<TW_UINT32>& CapabilityNegotiation::SupportedCaps() {
  static const std::vector<TW_UINT32> caps = {
      CAP_XFERCOUNT,      ICAP_PIXELFLAVOR,    ICAP_COMPRESSION,  ICAP_IMAGEFILEFORMAT, ICAP_PIXELTYPE,
      ICAP_UNITS,         ICAP_XFERMECH,       ICAP_THRESHOLD,    ICAP_BRIGHTNESS,      ICAP_GAMMA,
      ICAP_XRESOLUTION,   ICAP_YRESOLUTION,    ICAP_CONTRAST,     ICAP_PHYSICALWIDTH,   ICAP_PHYSICALHEIGHT,
      CAP_FEEDERENABLED,  ICAP_BITDEPTH,       CAP_INDICATORS,    ICAP_BITORDER,        ICAP_PLANARCHUNKY,
      CAP_UICONTROLLABLE, CAP_SUPPORTEDCAPS};
  return caps;
}

Outcome CapabilityNegotiation::Handle(TW_UINT16 msg, TW_CAPABILITY& cap) {
  // Table lookups come before the switch, so a capability in a table never reaches a case below.
  if (const FixedCap* fixed = FindFixed(cap.Cap)) return Fixed(*fixed, msg, cap);
  if (const RangeCap* ranged = FindRanged(cap.Cap)) return Ranged(*ranged, msg, cap);
  switch (cap.Cap) {
    case CAP_XFERCOUNT: return XferCount(msg, cap);
    case ICAP_PIXELTYPE: return PixelType(msg, cap);
    case ICAP_XFERMECH: return XferMech(msg, cap);
    case CAP_INDICATORS: return Indicators(msg, cap);
    case ICAP_BITDEPTH: return BitDepth(msg, cap);
    case ICAP_PHYSICALWIDTH: return Physical(msg, cap, s_.Caps.WindowRight[0]);
    case ICAP_PHYSICALHEIGHT: return Physical(msg, cap, s_.Caps.WindowBottom[0]);
    // Asks the scanner on each request; any SET or RESET is BADCAP.
    case CAP_DEVICEONLINE: return ReadOnly(msg, cap, TWTY_BOOL, ui_.IsScannerReady() ? 1 : 0);
    case CAP_SUPPORTEDCAPS:
      if (!IsGet(msg)) return Failed(TWCC_BADCAP);
      // The list goes out as an array of UINT16 items.
      return containers_.Array(cap, TWTY_UINT16, SupportedCaps()) ? Succeeded() : Failed(TWCC_LOWMEMORY);
    default: return Failed(TWCC_BADCAP);  // ICAP_GAMMA among them: no message builds a container
  }
}

Outcome CapabilityNegotiation::One(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item) {
  return containers_.OneValue(cap, itemType, item) ? Succeeded() : Failed(TWCC_LOWMEMORY);
}

// Items 0, 1 and 2 serve both pixel types (black and white, gray, RGB) and transfer mechanisms
// (native, file, memory).
Outcome CapabilityNegotiation::Enumerated(TW_CAPABILITY& cap, TW_UINT32 current, TW_UINT32 def) {
  const bool built = containers_.Enumeration(cap, TWTY_UINT16, {0, 1, 2}, current, def);
  return built ? Succeeded() : Failed(TWCC_LOWMEMORY);
}

Outcome CapabilityNegotiation::SetItem(const TW_CAPABILITY& cap, TW_UINT32& item) {
  if (cap.ConType != TWON_ONEVALUE) return Failed(TWCC_BADCAP);
  return containers_.ReadOneValue(cap, item) ? Succeeded() : Failed(TWCC_BADVALUE);
}

Outcome CapabilityNegotiation::ReadOnly(TW_UINT16 msg, TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item) {
  return IsGet(msg) ? One(cap, itemType, item) : Failed(TWCC_BADCAP);
}

Outcome CapabilityNegotiation::Fixed(const FixedCap& entry, TW_UINT16 msg, TW_CAPABILITY& cap) {
  // GET always answers the fixed value; RESET answers it too when resettable and changes nothing,
  // since the value cannot move.
  if (msg == MSG_GET || (entry.allGets && IsGet(msg)) || (entry.resettable && msg == MSG_RESET))
    return One(cap, entry.itemType, entry.value);
  if (msg != MSG_SET || !entry.settable) return Failed(TWCC_BADCAP);
  TW_UINT32 item = 0;
  const Outcome read = SetItem(cap, item);
  if (read.rc != TWRC_SUCCESS) return read;
  // E.g. ICAP_UNITS set to TWUN_INCHES succeeds, any other unit is BADVALUE.
  return item == entry.value ? Succeeded() : Failed(TWCC_BADVALUE);
}

Outcome CapabilityNegotiation::Ranged(const RangeCap& entry, TW_UINT16 msg, TW_CAPABILITY& cap) {
  switch (msg) {
    case MSG_GET: {
      // The range steps by one between the scanner's bounds, with default and current taken from
      // the two requests.
      TW_RANGE range{};
      range.MinValue = WholeItem(entry.lowest(s_.Caps));
      range.MaxValue = WholeItem(entry.highest(s_.Caps));
      range.StepSize = WholeItem(1);
      range.DefaultValue = WholeItem(entry.read(s_.DefaultRequest));
      range.CurrentValue = WholeItem(entry.read(s_.CurrentRequest));
      return containers_.Range(cap, TWTY_FIX32, range) ? Succeeded() : Failed(TWCC_LOWMEMORY);
    }
    case MSG_GETCURRENT: return One(cap, TWTY_FIX32, WholeItem(entry.read(s_.CurrentRequest)));
    case MSG_GETDEFAULT: return One(cap, TWTY_FIX32, WholeItem(entry.read(s_.DefaultRequest)));
    case MSG_SET: {
      TW_UINT32 item = 0;
      const Outcome read = SetItem(cap, item);
      // The field changes only after a one-value container was read.
      if (read.rc == TWRC_SUCCESS) entry.write(s_.CurrentRequest, WholeOfItem(item));
      return read;
    }
    // Every message other than the four above lands here, RESET among them: the field is put back
    // to its default and the default is answered.
    default:
      if (!entry.reset) return Failed(TWCC_BADCAP);
      entry.reset(s_.CurrentRequest, s_.DefaultRequest);
      return One(cap, TWTY_FIX32, WholeItem(entry.read(s_.DefaultRequest)));
  }
}

Outcome CapabilityNegotiation::XferCount(TW_UINT16 msg, TW_CAPABILITY& cap) {
  // 0xFFFF, which is -1 as TWTY_INT16, meaning any number of transfers.
  const TW_UINT32 any = static_cast<TW_UINT16>(-1);
  switch (msg) {
    case MSG_GET:
    case MSG_GETDEFAULT: return One(cap, TWTY_INT16, any);
    // The count goes out as its low 16 bits, so -1 is sent as 0xFFFF and 3 as 3.
    case MSG_GETCURRENT: return One(cap, TWTY_INT16, static_cast<TW_UINT16>(s_.XferCountCurrent));
    case MSG_RESET: s_.XferCountCurrent = -1; return One(cap, TWTY_INT16, any);
    default: break;
  }
  // Every message not handled above is read as a SET.
  TW_UINT32 item = 0;
  const Outcome read = SetItem(cap, item);
  if (read.rc != TWRC_SUCCESS) return read;
  // A 16-bit item read back as 0xFFFF becomes -1 here.
  int16_t count = static_cast<int16_t>(item);
  const bool refused = count == 0 || count < -1;
  // 0 and values below -1 are stored as 1 but still reported BADVALUE.
  if (refused) count = 1;
  // The one value sets the current count, the pending count and the number of scan areas together.
  s_.XferCountCurrent = s_.PendingCount = s_.ScanAreaCount = count;
  return refused ? Failed(TWCC_BADVALUE) : Succeeded();
}

Outcome CapabilityNegotiation::PixelType(TW_UINT16 msg, TW_CAPABILITY& cap) {
  ScanParamBlock& current = s_.CurrentRequest.Param;
  const TW_UINT16 type = static_cast<TW_UINT16>(current.ScanMode);
  const TW_UINT16 def = static_cast<TW_UINT16>(s_.DefaultRequest.Param.ScanMode);
  switch (msg) {
    case MSG_GET: return Enumerated(cap, type, def);
    case MSG_GETCURRENT: return One(cap, TWTY_UINT16, type);
    case MSG_GETDEFAULT: return One(cap, TWTY_UINT16, def);
    case MSG_RESET: current.ScanMode = static_cast<int16_t>(def); return One(cap, TWTY_UINT16, def);
    default: break;
  }
  // A SET in any other container is accepted without a change.
  if (cap.ConType != TWON_ONEVALUE) return Succeeded();
  TW_UINT32 item = 0;
  const Outcome read = SetItem(cap, item);
  if (read.rc != TWRC_SUCCESS) return read;
  // Above TWPT_RGB (2) is refused; 0 to 2 are stored as the scan mode.
  if (item > TWPT_RGB) return Failed(TWCC_BADVALUE);
  current.ScanMode = static_cast<int16_t>(item);
  return Succeeded();
}

Outcome CapabilityNegotiation::XferMech(TW_UINT16 msg, TW_CAPABILITY& cap) {
  switch (msg) {
    case MSG_GET: return Enumerated(cap, static_cast<TW_UINT32>(s_.XferMech), TWSX_NATIVE);
    case MSG_GETCURRENT: return One(cap, TWTY_UINT16, static_cast<TW_UINT32>(s_.XferMech));
    case MSG_GETDEFAULT: return One(cap, TWTY_UINT16, TWSX_NATIVE);
    case MSG_RESET: s_.XferMech = TWSX_NATIVE; return One(cap, TWTY_UINT16, TWSX_NATIVE);
    default: break;
  }
  TW_UINT32 item = 0;
  const Outcome read = SetItem(cap, item);
  if (read.rc != TWRC_SUCCESS) return read;
  // Values past TWSX_MEMORY put the mechanism back to native and report BADVALUE.
  const bool known = item <= TWSX_MEMORY;
  s_.XferMech = known ? static_cast<int>(item) : TWSX_NATIVE;
  return known ? Succeeded() : Failed(TWCC_BADVALUE);
}

Outcome CapabilityNegotiation::Indicators(TW_UINT16 msg, TW_CAPABILITY& cap) {
  // Every GET answers FALSE, whatever SET stored.
  if (IsGet(msg)) return One(cap, TWTY_BOOL, 0);
  if (msg != MSG_SET) return Failed(TWCC_BADCAP);
  // Any container: its leading item type and item are read as a one-value.
  TW_UINT32 item = 0;
  if (!containers_.ReadOneValue(cap, item)) return Failed(TWCC_BADVALUE);
  s_.Indicators = item != 0;
  return Succeeded();
}

Outcome CapabilityNegotiation::BitDepth(TW_UINT16 msg, TW_CAPABILITY& cap) {
  // The depth follows the pixel type, so SET only confirms it: with RGB, 24 succeeds and 8 is
  // BADVALUE.
  const int depth = BitDepthOf(s_.CurrentRequest.Param.ScanMode);
  if (IsGet(msg)) return One(cap, TWTY_UINT16, static_cast<TW_UINT32>(depth));
  if (msg != MSG_SET) return Failed(TWCC_BADCAP);
  TW_UINT32 item = 0;
  const Outcome read = SetItem(cap, item);
  if (read.rc != TWRC_SUCCESS) return read;
  return item == static_cast<TW_UINT32>(depth) ? Succeeded() : Failed(TWCC_BADVALUE);
}

Outcome CapabilityNegotiation::Physical(TW_UINT16 msg, TW_CAPABILITY& cap, int extent) {
  if (!IsGet(msg)) return Failed(TWCC_BADCAP);
  const int dpi = s_.Caps.OpticalDPI[0];
  if (dpi <= 0) return Failed(TWCC_OPERATIONERROR);  // no scanner capabilities read
  // Pixels at the optical resolution become inches: 5100 at 600 dpi gives 8.5.
  return One(cap, TWTY_FIX32, Fix32Item(ToFix32(static_cast<double>(extent) / dpi)));
}

namespace {

using Fixed = CapabilityNegotiation::FixedCap;
using Ranged = CapabilityNegotiation::RangeCap;

// Columns are capability, item type, value, allGets, settable and resettable. In this table only
// ICAP_IMAGEFILEFORMAT answers GETCURRENT and GETDEFAULT with BADCAP, and only compression, units
// and feeder take a SET.
const Fixed kFixed[] = {
    {ICAP_COMPRESSION, TWTY_UINT16, TWCP_NONE, true, true, true},
    {ICAP_UNITS, TWTY_UINT16, TWUN_INCHES, true, true, true},
    {CAP_FEEDERENABLED, TWTY_BOOL, 0, true, true, false},
    {CAP_UICONTROLLABLE, TWTY_BOOL, 1, true, false, false},
    {ICAP_BITORDER, TWTY_UINT16, TWBO_MSBFIRST, true, false, false},
    {ICAP_PLANARCHUNKY, TWTY_UINT16, TWPC_CHUNKY, true, false, false},
    {ICAP_PIXELFLAVOR, TWTY_UINT16, TWPF_CHOCOLATE, true, false, true},
    {ICAP_IMAGEFILEFORMAT, TWTY_UINT16, TWFF_BMP, false, false, false},
};

int Minus100(const ScannerCaps&) { return -100; }
int Plus100(const ScannerCaps&) { return 100; }
int Zero(const ScannerCaps&) { return 0; }
int Max255(const ScannerCaps&) { return 255; }
int DpiMin(const ScannerCaps& caps) { return caps.ScanDPImin; }
int DpiMax(const ScannerCaps& caps) { return caps.ScanDPImax; }

// Tone sets are packed fields: filled through their bytes.
void SetAll(int16_t* tones, int whole) {
  const int16_t value = static_cast<int16_t>(whole);
  // All four tones get the same value cut to 16 bits; the reader takes the first.
  for (int i = 0; i < 4; ++i) std::memcpy(reinterpret_cast<char*>(tones) + i * sizeof value, &value, sizeof value);
}

// Brightness and both resolutions have no reset, so RESET on them is BADCAP. Both resolutions
// share Param.Resolution, so setting either sets both. A threshold is kept as its low byte, so 300
// is stored as 44.
const Ranged kRanged[] = {
    {ICAP_BRIGHTNESS, Minus100, Plus100, [](const ScanRequest& r) { return int{r.ToneA[0]}; },
     [](ScanRequest& r, int whole) { SetAll(r.ToneA, whole); }, nullptr},
    {ICAP_CONTRAST, Minus100, Plus100, [](const ScanRequest& r) { return int{r.ToneB[0]}; },
     [](ScanRequest& r, int whole) { SetAll(r.ToneB, whole); },
     [](ScanRequest& cur, const ScanRequest& def) { std::memcpy(cur.ToneB, def.ToneB, sizeof cur.ToneB); }},
    {ICAP_THRESHOLD, Zero, Max255, [](const ScanRequest& r) { return int{r.Param.Threshold}; },
     [](ScanRequest& r, int whole) { r.Param.Threshold = static_cast<uint8_t>(whole & 0xFF); },
     [](ScanRequest& cur, const ScanRequest& def) { cur.Param.Threshold = def.Param.Threshold; }},
    {ICAP_XRESOLUTION, DpiMin, DpiMax, [](const ScanRequest& r) { return int{r.Param.Resolution}; },
     [](ScanRequest& r, int whole) { r.Param.Resolution = static_cast<int16_t>(whole); }, nullptr},
    {ICAP_YRESOLUTION, DpiMin, DpiMax, [](const ScanRequest& r) { return int{r.Param.Resolution}; },
     [](ScanRequest& r, int whole) { r.Param.Resolution = static_cast<int16_t>(whole); }, nullptr},
};

// Linear search; null when the capability has no row.
const Fixed* FindFixed(TW_UINT16 cap) {
  for (const Fixed& entry : kFixed)
    if (entry.cap == cap) return &entry;
  return nullptr;
}

const Ranged* FindRanged(TW_UINT16 cap) {
  for (const Ranged& entry : kRanged)
    if (entry.cap == cap) return &entry;
  return nullptr;
}

}  // namespace
