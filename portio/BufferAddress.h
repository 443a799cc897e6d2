#pragma once

#include <cstdint>

// Request records name caller buffers in 32-bit fields, as the port driver
// takes them. A 32-bit process stores the address itself. In the x86_64
// build the field keeps the address's low half, and the thread remembers the
// buffers of its latest records, so that the pipe channel finds each one
// again while it moves the bytes of the same request.
namespace BufferAddress {

// The record field for `buffer` (0 for none).
uint32_t Field(const void* buffer);

// The buffer a field of one of this thread's latest records names.
uint8_t* Buffer(uint32_t field);

}  // namespace BufferAddress
