// Library entry of Duma.dll (Windows NT) and, built with ZQ_PORT_W95,
// Duma32.dll (Windows 95/98): opens the device, starts the port monitor and
// the image reader, and ends them again.
#include <windows.h>

#include "KernelChannel.h"
#include "PipeChannel.h"
#include "PortLibrary.h"

// One copy for every process that loads this library file.
__attribute__((section(".MYSEG_F"), shared)) SharedPortState g_shared = {};
__attribute__((section(".MYSEG_R"), shared)) SharedBracketOwners g_owners = {};

namespace {
#ifdef ZQ_PORT_W95
const PortVariant& kVariant = kDuma32Variant;
#else
const PortVariant& kVariant = kDumaVariant;
#endif
}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // The kernel port driver first; without it the virtual scanner's pipe,
    // which answers once its server runs (until then there is no device).
    std::unique_ptr<DeviceChannel> channel = KernelChannel::Open(kVariant.devicePath);
    if (!channel) channel = PipeChannel::Open(kVariant.pipePath);
    PortLibrary::Instance().Attach(kVariant, std::move(channel), g_shared, g_owners, true);
  } else if (reason == DLL_PROCESS_DETACH) {
    PortLibrary::Instance().Detach();
  }
  return TRUE;
}
