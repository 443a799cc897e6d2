/*
 * Sends each byte and block access to the printer port either to the USB bridge or to the bound
 * port library. The choice rests on one file-wide flag that SetBridgeMode sets and every call
 * reads, so a switch takes effect on the next access.
 */
#include "PortIo.h"

#include "BridgeTransport.h"
#include "PortLibrary.h"

namespace {

bool g_bridgeMode = false;

}  // namespace

bool IsBridgeMode() { return g_bridgeMode; }

void SetBridgeMode(bool on) { g_bridgeMode = on; }

uint8_t PortInportb(uint16_t port) {
  // Port numbers become bridge offsets here, so port 0x37A reaches bridge offset 2.
  if (g_bridgeMode) return TheBridge().BridgeReadPort(port - kBridgePortBase);
  return static_cast<uint8_t>(g_portLibrary.entries.Inportb(port));
}

void PortOutportb(uint16_t port, uint8_t value) {
  if (g_bridgeMode) {
    TheBridge().BridgeWritePort(port - kBridgePortBase, value);
  } else {
    g_portLibrary.entries.Outportb(port, value);
  }
}

int PortInportnb(uint16_t port, int count, uint8_t* buffer) {
  if (count <= 0) return 0;
  if (g_bridgeMode) return TheBridge().BridgeBulkTransfer(true, count, buffer) ? count : 0;
  return static_cast<int>(g_portLibrary.entries.Inportnb(port, count, buffer));
}

int PortOutportnb(uint16_t port, int count, const uint8_t* buffer) {
  if (count <= 0) return 0;
  if (g_bridgeMode) return TheBridge().BridgeBulkTransfer(false, count, const_cast<uint8_t*>(buffer)) ? count : 0;
  return static_cast<int>(g_portLibrary.entries.Outportnb(port, count, buffer));
}
