#pragma once

#include <cstdint>
#include <vector>

// The device requests on the virtual scanner's pipes. A request is its header,
// the request record and then the bytes the device reads from the caller's
// buffers; a reply is its header, the reply field and the bytes the device
// wrote for the caller. Buffer addresses never cross the pipe: the port
// library zeroes them in the record and moves the bytes instead, following
// the transfer plan of the request, which both ends compute alike.
namespace PipeProtocol {

struct RequestHeader {
  uint32_t code;        // the request (control) code
  uint32_t recordSize;  // bytes of the request record
  uint32_t replySize;   // bytes of the reply field the caller takes (0 to 4)
  uint32_t dataInSize;  // bytes of caller buffers sent along
  uint32_t dataOutSize; // bytes the caller's buffers can take back
};
static_assert(sizeof(RequestHeader) == 20, "pipe header layout");

struct ReplyHeader {
  uint32_t status;      // 0: the device call succeeded
  uint32_t replySize;
  uint32_t dataOutSize; // at most the request's dataOutSize
};
static_assert(sizeof(ReplyHeader) == 12, "pipe header layout");

constexpr uint32_t kStatusOk = 0;
constexpr uint32_t kStatusFailed = 1;

constexpr uint32_t kMaxRecord = 256;
constexpr uint32_t kMaxReply = 4;
// The largest buffer one request may move (a whole page read in one request).
constexpr int64_t kMaxTransfer = 64 << 20;

// One caller buffer named by a request record.
struct Buffer {
  uint32_t addressOffset;  // where the record holds its address
  uint32_t length;         // bytes to move
  bool toDevice;           // true: the device reads it; false: the device fills it
};

struct Plan {
  bool valid = true;  // false: a length is negative or beyond kMaxTransfer
  std::vector<Buffer> buffers;

  uint32_t InSize() const;
  uint32_t OutSize() const;
};

// The buffers that the request of `function` with this record names. Lengths
// of zero or less move nothing.
Plan TransferPlan(uint32_t function, const uint8_t* record, uint32_t recordSize);

}  // namespace PipeProtocol
