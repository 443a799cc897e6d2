#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "DeviceChannel.h"

// Requests to the virtual scanner's server over its named pipe. Records that
// name caller buffers are marshalled: the addresses go out as zero, the bytes
// the device reads travel with the request and the bytes it writes come back
// with the reply, each clamped to the buffer's length. Starting the server
// is plugging the scanner in: a channel whose server did not listen yet, or
// whose connection broke (the server restarted), connects on a later request.
class PipeChannel : public DeviceChannel {
 public:
  // The channel, connected when the server listens already.
  static std::unique_ptr<PipeChannel> Open(const char* pipePath);
  ~PipeChannel() override;

  // Connected, or connected now by an attempt that was due.
  bool Ready() override;
  bool Call(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply, uint32_t replySize) override;

 private:
  explicit PipeChannel(std::string path) : path_(std::move(path)) {}
  bool Connect();
  void Drop();
  bool Exchange(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply, uint32_t replySize);

  std::string path_;
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  DWORD lastAttempt_ = 0;
};
