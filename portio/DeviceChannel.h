#pragma once

#include <cstdint>

// The way to the port device: one synchronous device request with its
// request record (buffer addresses in it are the caller's) and the reply
// field. False when the device call failed.
class DeviceChannel {
 public:
  virtual ~DeviceChannel() = default;
  // The device answers requests now.
  virtual bool Ready() { return true; }
  virtual bool Call(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply, uint32_t replySize) = 0;
};
