#pragma once

#include <cstdint>

// Byte and block access to the printer port's registers for the in-library
// port protocol: in port mode 4 through the USB bridge (a port number minus
// 0x378 is the bridge offset), otherwise through the port library.
bool IsBridgeMode();
void SetBridgeMode(bool on);

constexpr uint16_t kBridgePortBase = 0x378;

uint8_t PortInportb(uint16_t port);
void PortOutportb(uint16_t port, uint8_t value);
// Block transfers (in port mode 4 whatever the port): count when every byte
// moved, else 0.
int PortInportnb(uint16_t port, int count, uint8_t* buffer);
int PortOutportnb(uint16_t port, int count, const uint8_t* buffer);
