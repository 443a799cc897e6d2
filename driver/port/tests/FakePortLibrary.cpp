/*
 * Fills the global port library's entry table with lambdas that record each call as text in a
 * shared log and return a result that a test can preset by entry name. Install fills the table and
 * then empties both the log and the result map, so nothing carries over from an earlier test.
 * Uninstall puts back a value-initialised table but leaves the log untouched. A test calls Install
 * first, may set Results()[name] to steer an answer, runs the commands, and compares Log() with
 * the exact calls it expects.
 */
#include "FakePortLibrary.h"

#include <sstream>

#include "PortLibrary.h"

namespace FakePortLibrary {

// A function-local static, built on first use and shared by every test in the process. It grows
// until Install or a test clears it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Preset answers keyed by entry name. Because Record looks names up with operator[], a name that
// was never set is inserted with 0, so unset entries answer 0.
std::map<std::string, unsigned>& Results() {
  static std::map<std::string, unsigned> results;
  return results;
}

namespace {

// Formats one call as name(a,b,...), appends it to the log and returns the preset result. Each
// argument is widened to long long before printing, so signed and unsigned values print as
// numbers: a uint32_t holding -1 prints 4294967295, and an int32_t of -5 prints -5.
template <typename... Args>
uint32_t Record(const char* name, Args... args) {
  std::ostringstream text;
  text << name << "(";
  int index = 0;
  ((text << (index++ ? "," : "") << static_cast<long long>(args)), ...);
  text << ")";
  Log().push_back(text.str());
  // Entries that return nothing drop this value.
  return Results()[name];
}

// Reduces a pointer to 1 or 0 so that the logs never depend on addresses.
uint32_t Ptr(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) != 0); }

}  // namespace

// Buffer arguments are logged as 1 (given) or 0 (null).
void Install() {
  // A reference, so each assignment below replaces the live entry in g_portLibrary.
  PortLibraryEntries& e = g_portLibrary.entries;
  e.Inportb = [](uint32_t port) { return Record("Inportb", port); };
  e.Outportb = [](uint32_t port, uint32_t value) { return Record("Outportb", port, value); };
  e.Inportnb = [](uint32_t port, int32_t n, void* b) { return Record("Inportnb", port, n, Ptr(b)); };
  e.Outportnb = [](uint32_t port, int32_t n, const void* b) { return Record("Outportnb", port, n, Ptr(b)); };
  e.VxD_SetSwitchCode = [](const uint8_t* a, const uint8_t* b, uint32_t la, uint32_t lb) {
    return Record("VxD_SetSwitchCode", Ptr(a), Ptr(b), la, lb);
  };
  e.VxD_GetErrCode = [] { return Record("VxD_GetErrCode"); };
  e.VxD_OpenLPT = [] { return Record("VxD_OpenLPT"); };
  e.VxD_CloseLPT = [] { return Record("VxD_CloseLPT"); };
  // Entries without a result still record the call; their lambdas simply discard what Record
  // returns.
  e.VxD_SetTimeOutMS = [](uint32_t ms) { Record("VxD_SetTimeOutMS", ms); };
  e.VxD_SetBase = [](uint32_t base) { Record("VxD_SetBase", base); };
  e.VxD_SetMode = [](int32_t mode) { Record("VxD_SetMode", mode); };
  e.VxD_GetMode = [] { return Record("VxD_GetMode"); };
  e.VxD_GetBase = [] { return Record("VxD_GetBase"); };
  e.VxD_Open = [] { return Record("VxD_Open"); };
  e.VxD_Close = [] { return Record("VxD_Close"); };
  e.VxD_Abort = [] { return Record("VxD_Abort"); };
  e.VxD_Read1 = [] { return Record("VxD_Read1"); };
  e.VxD_Write1 = [](uint32_t v) { return Record("VxD_Write1", v); };
  e.VxD_Read = [](void* b, int32_t n) { return Record("VxD_Read", Ptr(b), n); };
  e.VxD_Write = [](const void* b, int32_t n) { return Record("VxD_Write", Ptr(b), n); };
  e.VxD_CmdRead1 = [](uint32_t r) { return Record("VxD_CmdRead1", r); };
  e.VxD_CmdRead2 = [](uint32_t r) { return Record("VxD_CmdRead2", r); };
  e.VxD_CmdWrite1 = [](uint32_t r, uint32_t v) { return Record("VxD_CmdWrite1", r, v); };
  e.VxD_Cmd2Read = [](uint32_t bank, uint32_t r) { return Record("VxD_Cmd2Read", bank, r); };
  e.VxD_Cmd2Write = [](uint32_t bank, uint32_t r, uint32_t v) { return Record("VxD_Cmd2Write", bank, r, v); };
  e.VxD_CmdRead = [](uint32_t r, void* b, int32_t n) { return Record("VxD_CmdRead", r, Ptr(b), n); };
  e.VxD_CmdWrite = [](uint32_t r, const void* b, int32_t n) { return Record("VxD_CmdWrite", r, Ptr(b), n); };
  e.VxD_CmdReadImgInit = [](int32_t on, int32_t w, int32_t dpi, int32_t q) {
    return Record("VxD_CmdReadImgInit", on, w, dpi, q);
  };
  e.VxD_CmdReadImg = [](void* b, int32_t n, int32_t wait) { return Record("VxD_CmdReadImg", Ptr(b), n, wait); };
  e.VxD_SetDMAChannel = [](int32_t c) { Record("VxD_SetDMAChannel", c); };
  e.VxD_GetDMAChannel = [] { return Record("VxD_GetDMAChannel"); };
  e.VxD_OpenDMA = [](uint32_t x) { return Record("VxD_OpenDMA", x); };
  e.VxD_CloseDMA = [] { return Record("VxD_CloseDMA"); };
  e.VxD_IsDMAOpened = [] { return Record("VxD_IsDMAOpened"); };
  e.VxD_IsScannerOn = [] { return Record("VxD_IsScannerOn"); };
  e.VxD_IsScannerReady = [](uint32_t id) { return Record("VxD_IsScannerReady", id); };
  e.VxD_IsScannerHot = [](uint32_t id, uint8_t* s) { return Record("VxD_IsScannerHot", id, Ptr(s)); };
  e.VxD_IsScannerHotAndHome = [](uint32_t id) { return Record("VxD_IsScannerHotAndHome", id); };
  e.VxD_IsScannerHotVKHome = [](uint32_t id, int32_t a, int32_t b) {
    return Record("VxD_IsScannerHotVKHome", id, a, b);
  };
  e.VxD_MotorIsVKPos = [] { return Record("VxD_MotorIsVKPos"); };
  e.VxD_MotorSetVKPosFlag = [](uint32_t on) { return Record("VxD_MotorSetVKPosFlag", on); };
  e.VxD_MotorMoveAuto = [](int32_t s, uint32_t f, int32_t v, uint32_t c) {
    return Record("VxD_MotorMoveAuto", s, f, v, c);
  };
  e.VxD_MotorIsBusy = [](uint32_t ms) { return Record("VxD_MotorIsBusy", ms); };
  e.VxD_MotorIsHome = [](uint32_t ms) { return Record("VxD_MotorIsHome", ms); };
  e.VxD_QueryButtonStatus = [] { return Record("VxD_QueryButtonStatus"); };
  e.VxD_ResetButtonStatus = [] { return Record("VxD_ResetButtonStatus"); };
  e.VxD_WaveTestVxDPart = [](uintptr_t w1, uint32_t w2, uint32_t w3, uintptr_t w4, uintptr_t w5, uint32_t w6,
                             uint32_t w7, uint32_t w8, uint32_t w9, uint32_t w10, uint32_t w11, uint32_t w12,
                             uintptr_t w13, uint32_t w14, uint32_t w15) {
    // Pointer-sized arguments are logged as w != 0. That bool prints as 1 or 0, the same form Ptr
    // gives for buffers.
    return Record("VxD_WaveTestVxDPart", w1 != 0, w2, w3, w4 != 0, w5 != 0, w6, w7, w8, w9, w10, w11, w12,
                  w13 != 0, w14, w15);
  };
  e.VxD_WaveTestVxDPartNS = [](uintptr_t s1, uint32_t s2, uint32_t s3, uint32_t s4, uintptr_t s5, uintptr_t s6,
                               uint32_t s7, uint32_t s8, uint32_t s9, uint32_t s10, uint32_t s11, uint32_t s12,
                               uint32_t s13, uintptr_t s14, uint32_t s15, uint32_t s16, uint32_t s17) {
    // The same 1-or-0 reduction applies to s1, s5, s6 and s14. The remaining arguments are logged
    // as they are.
    return Record("VxD_WaveTestVxDPartNS", s1 != 0, s2, s3, s4, s5 != 0, s6 != 0, s7, s8, s9, s10, s11, s12, s13,
                  s14 != 0, s15, s16, s17);
  };
  e.VxD_IsLPTPreempted = [] { return Record("VxD_IsLPTPreempted"); };
  e.VxD_ReleasePortBetweenScans = [] { Record("VxD_ReleasePortBetweenScans"); };
  e.VxD_SetTimeOut = [](int32_t a, int32_t b) { Record("VxD_SetTimeOut", a, b); };
  e.VxD_IsTQM5302 = [] { return Record("VxD_IsTQM5302"); };
  e.VxD_IsButtonPushed = [](uint32_t x) { return Record("VxD_IsButtonPushed", x); };
  // Runs after the table is filled, so every test starts with an empty log and with every result
  // back to 0, even if an earlier test preset one.
  Log().clear();
  Results().clear();
}

// Only the entry table is reset. The log and the results stay as they are until the next Install.
void Uninstall() { g_portLibrary.entries = PortLibraryEntries{}; }

}  // namespace FakePortLibrary
