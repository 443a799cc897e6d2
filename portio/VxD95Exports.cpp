// The requests only the Windows 95/98 build exports; all unguarded.
#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

using namespace DeviceContract;

namespace {
// Ask hands the request to Plain and returns the reply read at replySize bytes; noDevice is what
// comes back when there is no device or the call fails.
uint32_t Ask(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t noDevice = 0) {
  return PortLibrary::Instance().Plain(function, record, replySize, noDevice);
}
// Tell sends an empty record with a reply size of 0, so the two void exports below return nothing
// from the device.
void Tell(uint32_t function) {
  uint32_t ignored = 0;
  PortLibrary::Instance().Send(function, RequestRecord(), 0, ignored);
}
}  // namespace

extern "C" {

uint32_t VxD_AcquirePort(void) { return Ask(kAcquirePort, RequestRecord(), 2); }
uint32_t VxD_ReleasePort(void) { return Ask(kReleasePort, RequestRecord(), 2); }
// Without a device this read answers 0xFFFE rather than 0.
uint32_t VxD_SelectBitRead(void) { return Ask(kSelectBitRead, RequestRecord(), 2, 0xFFFE); }
// DwordOfShort sign-extends the low 16 bits, so 0xFFFF goes out as FF FF FF FF.
uint32_t VxD_SelectBitWrite(uint32_t x) { return Ask(kSelectBitWrite, RequestRecord().DwordOfShort(x), 4); }
uint32_t VxD_OpenWithBit3Set(uint32_t x) { return Ask(kOpenWithBit3Set, RequestRecord().DwordOfShort(x), 4); }
uint32_t VxD_CheckECP(void) { return Ask(kCheckECP, RequestRecord(), 4); }
void VxD_OutportECR(void) { Tell(kOutportECR); }
void VxD_Wakeup8(void) { Tell(kWakeup8); }

}  // extern "C"
