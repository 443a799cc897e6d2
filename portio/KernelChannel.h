#pragma once

#include <windows.h>

#include <memory>

#include "DeviceChannel.h"

// Requests to the kernel port driver through its device handle.
class KernelChannel : public DeviceChannel {
 public:
  // The open device, or null when there is none.
  static std::unique_ptr<KernelChannel> Open(const char* devicePath);
  ~KernelChannel() override;

  bool Call(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply, uint32_t replySize) override;

 private:
  explicit KernelChannel(HANDLE device) : device_(device) {}
  HANDLE device_;
};
