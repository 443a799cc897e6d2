#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "DeviceChannel.h"
#include "DeviceContract.h"

// A device that records every request and answers from a port register map
// (Inportb/Outportb, so the monitor sees a port) or from a reply function.
class FakeChannel : public DeviceChannel {
 public:
  struct Sent {
    uint32_t function;
    std::vector<uint8_t> record;
    uint32_t replySize;
  };

  bool Call(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply, uint32_t replySize) override {
    const uint32_t fn = DeviceContract::FunctionOf(code);
    calls.push_back({fn, std::vector<uint8_t>(record, record + recordSize), replySize});
    uint32_t value = 0;
    const uint32_t port = recordSize >= 4 ? record[0] | record[1] << 8 | record[2] << 16 | uint32_t(record[3]) << 24 : 0;
    if (fn == DeviceContract::kInportb) {
      value = ports.count(port) ? ports[port] : 0xFF;
    } else if (fn == DeviceContract::kOutportb) {
      ports[port] = record[4];
      value = 1;
    } else if (answer) {
      if (!answer(fn, value)) return false;
    } else {
      value = replyValue;
    }
    for (uint32_t i = 0; i < replySize; ++i) reply[i] = static_cast<uint8_t>(value >> (8 * i));
    return !fail;
  }

  // The requests other than the port monitor's register accesses.
  std::vector<Sent> Requests() const {
    std::vector<Sent> out;
    for (const Sent& c : calls)
      if (c.function != DeviceContract::kInportb && c.function != DeviceContract::kOutportb) out.push_back(c);
    return out;
  }

  std::vector<Sent> calls;
  std::map<uint32_t, uint32_t> ports{{0x378, 0x00}, {0x379, 0x78}, {0x37A, 0x04}};
  uint32_t replyValue = 0x12345678;
  bool fail = false;
  std::function<bool(uint32_t function, uint32_t& value)> answer;
};
