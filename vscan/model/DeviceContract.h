#pragma once

// What the scanner's documents leave to the device, decided once here: the
// driver and the virtual scanner include this header where both must agree.

#include <cstdint>

namespace DeviceContract {

// ---- Wake-up (select) sequences --------------------------------------------
// Ten bytes each. On the wire only "byte != 0" counts: it becomes bit 0 of the
// data port, clocked in by bit 7 (see the bridge face in vscan/README.md).

// The device classes' own sequences, handed to SC_SetSwitchCode.
constexpr uint8_t kSelectSeq9800[10] = {0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x01};
constexpr uint8_t kSelectSeq9820[10] = {0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x5A, 0x00, 0xA5};

// The fixed second sequence, sent after the class's own.
constexpr uint8_t kSecondWakeUp[10] = {0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01};

// The last three bytes of a sequence that marks the USB-attached model: only
// a sequence ending in them may be used through the USB bridge.
constexpr uint8_t kUsbModelPattern[3] = {0x5A, 0x00, 0xA5};
// The alternate wake-up inverts the bits of the first sequence's bytes 7 to 9
// (counted from 0), the three bytes of the pattern.
constexpr int kAlternateFirstByte = 7;

// ---- USB bridge face -------------------------------------------------------
// The bridge device and its pipes. A real device is opened first; without one
// the same names under \\.\pipe\ reach the virtual scanner's server.
constexpr char kBridgeDeviceName[] = "\\\\.\\PV8630000";  // last digit 0 to 9
constexpr char kBridgePipePrefix[] = "\\\\.\\pipe\\";        // replaces "\\.\"
constexpr char kBridgeReadPipeSuffix[] = "\\PIPE01";
constexpr char kBridgeWritePipeSuffix[] = "\\PIPE00";

// Messages on the server's pipes, little-endian, back to back:
// device pipe: request {uint32 control code, 8-byte record} -> reply {8-byte record}
// read pipe:   request {uint32 n} -> reply {uint32 moved, moved bytes}
// write pipe:  request {uint32 n, n bytes} -> reply {uint32 moved}
constexpr int kBridgeRecordSize = 8;
constexpr uint32_t kBridgeMaxPipeTransfer = 0xFFFF;

// Control codes of the bridge device.
constexpr uint32_t kBridgeReadRegister = 0x220168;
constexpr uint32_t kBridgeWriteRegister = 0x22016C;
constexpr uint32_t kBridgeArmRead = 0x220170;
constexpr uint32_t kBridgeArmWrite = 0x220174;
constexpr uint32_t kBridgeReset = 0x220194;
constexpr uint32_t kBridgeLastCount = 0x220198;

// Bridge register 3, the bridge mode.
constexpr uint8_t kBridgeModeIdle = 0x02;
constexpr uint8_t kBridgeModeSelected = 0x12;
constexpr uint8_t kBridgeModeBlock = 0x16;

}  // namespace DeviceContract
