// Settings, port and DMA bookkeeping, buttons, beeper: the unguarded requests.
#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

using namespace DeviceContract;

namespace {

// Every request in this file goes through Plain with 0 as the no-device answer; Lib only shortens
// the call to PortLibrary::Instance.
PortLibrary& Lib() { return PortLibrary::Instance(); }

// Ask sends an empty record. A reply size of 2 keeps the low 16 bits of the answer, so 0x12345678
// comes back as 0x5678.
uint32_t Ask(uint32_t function, uint32_t replySize) { return Lib().Plain(function, RequestRecord(), replySize, 0); }

// A request that has no reply field.
void Tell(uint32_t function, const RequestRecord& record) {
  // With a reply size of 0 nothing useful lands in ignored, which is why the setters here return
  // void.
  uint32_t ignored = 0;
  Lib().Send(function, record, 0, ignored);
}

}  // namespace

extern "C" {

uint32_t VxD_GetErrCode(void) { return Ask(kGetErrCode, 2); }
uint32_t VxD_OpenLPT(void) { return Ask(kOpenLPT, 4); }
uint32_t VxD_CloseLPT(void) { return Ask(kCloseLPT, 4); }
void VxD_SetTimeOutMS(uint32_t ms) { Tell(kSetTimeOutMS, RequestRecord().Dword(ms)); }
// DwordOfWord zero-extends the low 16 bits, so 0x10378 goes out as 78 03 00 00. SetMode and
// SetDMAChannel use DwordOfShort instead, which sign-extends: 0x18003 goes out as 03 80 FF FF.
void VxD_SetBase(uint32_t base) { Tell(kSetBase, RequestRecord().DwordOfWord(base)); }
void VxD_SetMode(uint32_t mode) { Tell(kSetMode, RequestRecord().DwordOfShort(mode)); }
uint32_t VxD_GetMode(void) { return Ask(kGetMode, 2); }
uint32_t VxD_GetBase(void) { return Ask(kGetBase, 2); }
uint32_t VxD_Abort(void) { return Ask(kAbort, 4); }

void VxD_SetDMAChannel(uint32_t channel) { Tell(kSetDMAChannel, RequestRecord().DwordOfShort(channel)); }
uint32_t VxD_GetDMAChannel(void) { return Ask(kGetDMAChannel, 2); }
// Like SetBase, the argument is zero-extended from its low 16 bits: 0x12345 goes out as 45 23 00
// 00.
uint32_t VxD_OpenDMA(uint32_t x) { return Lib().Plain(kOpenDMA, RequestRecord().DwordOfWord(x), 4, 0); }
uint32_t VxD_CloseDMA(void) { return Ask(kCloseDMA, 4); }
uint32_t VxD_IsDMAOpened(void) { return Ask(kIsDMAOpened, 4); }

uint32_t VxD_QueryButtonStatus(void) { return Ask(kQueryButtonStatus, 2); }
uint32_t VxD_ResetButtonStatus(void) { return Ask(kResetButtonStatus, 2); }
void VxD_ReleasePortBetweenScans(void) { Tell(kReleasePortBetweenScans, RequestRecord()); }

uint32_t VxD_SetSwitchCode(const void* seq1, const void* seq2, uint32_t len1, uint32_t len2) {
  // Both addresses come first, then the lengths as 2-byte Words, so a length of 0x1000A is sent as
  // 0A 00.
  return Lib().Plain(kSetSwitchCode, RequestRecord().Address(seq1).Address(seq2).Word(len1).Word(len2), 4, 0);
}

uint32_t VxD_IsLPTPreempted(void) { return Ask(kIsLPTPreempted, 4); }

uint32_t VxD_Beeper(uint32_t a, uint32_t b, uint32_t c) {
  // a goes out as a full dword, while b and c keep only their low byte.
  return Lib().Plain(kBeeper, RequestRecord().Dword(a).DwordOfByte(b).DwordOfByte(c), 4, 0);
}

// Both values are sign-extended shorts: 0x18000 goes out as 00 80 FF FF.
void VxD_SetTimeOut(uint32_t a, uint32_t b) { Tell(kSetTimeOut, RequestRecord().DwordOfShort(a).DwordOfShort(b)); }

uint32_t VxD_EppFourByte(uint32_t a, uint32_t b) {
  return Lib().Plain(kEppFourByte, RequestRecord().Dword(a).Dword(b), 4, 0);
}

}  // extern "C"
