// Port access: Inportb, Outportb, Inportnb, Outportnb, GetIoBase.
#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

using namespace DeviceContract;

extern "C" {

uint32_t Inportb(uint32_t port) {
  // Without a device, or on a failed call, the read gives 0xFFFFFFFF; otherwise the reply's 4
  // bytes.
  return PortLibrary::Instance().Plain(kInportb, RequestRecord().Dword(port), 4, 0xFFFFFFFFu);
}

uint32_t Outportb(uint32_t port, uint32_t value) {
  uint32_t reply = 0;
  // The reply value itself is dropped; only whether the request went through is returned.
  return PortLibrary::Instance().Send(kOutportb, RequestRecord().Dword(port).Dword(value), 4, reply) ? 1 : 0;
}

uint32_t Inportnb(uint32_t port, int32_t count, void* buffer) {
  // Zero or negative counts return 0 without any device request.
  if (count <= 0) return 0;
  // Runs inside a traffic bracket so that the port monitors of all processes do not count these
  // port changes as another user.
  return PortLibrary::Instance().Traffic(
      kInportnb, RequestRecord().Dword(port).Dword(static_cast<uint32_t>(count)).Address(buffer), 4, 0);
}

uint32_t Outportnb(uint32_t port, int32_t count, const void* buffer) {
  if (count <= 0) return 0;
  return PortLibrary::Instance().Traffic(
      kOutportnb, RequestRecord().Dword(port).Dword(static_cast<uint32_t>(count)).Address(buffer), 4, 0);
}

// The argument is ignored.
uint32_t GetIoBase(uint32_t) { return 0; }

}  // extern "C"
