/*
 * Wraps the kernel port driver's device handle: Open gives null when CreateFileA fails, the
 * destructor closes the handle, and each Call is one synchronous DeviceIoControl whose success
 * alone is the result.
 */
#include "KernelChannel.h"

std::unique_ptr<KernelChannel> KernelChannel::Open(const char* devicePath) {
  HANDLE device = CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<KernelChannel>(new KernelChannel(device));
}

KernelChannel::~KernelChannel() { CloseHandle(device_); }

bool KernelChannel::Call(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply,
                         uint32_t replySize) {
  DWORD returned = 0;
  // The count of bytes returned is not checked, so a reply shorter than replySize leaves the rest
  // of the caller's reply field as it was.
  return DeviceIoControl(device_, code, const_cast<uint8_t*>(record), recordSize, reply, replySize, &returned,
                         nullptr) != FALSE;
}
