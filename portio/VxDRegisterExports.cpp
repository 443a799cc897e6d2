// Data-port and scanner-register transfers, each inside a traffic bracket.
#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

using namespace DeviceContract;

namespace {

// Traffic requests are not refused while a foreign user holds the port: the guard tests read 0x78
// from VxD_CmdRead1 while busy. The bracket raises io_in_progress for the length of the request
// and marks scan_touched in every slot in use, so that slot's monitor takes the line changes as
// the scanner's own.
uint32_t Traffic(uint32_t function, const RequestRecord& record, uint32_t replySize) {
  return PortLibrary::Instance().Traffic(function, record, replySize, 0);
}

}  // namespace

extern "C" {

// Read1, CmdRead1 and Cmd2Read reply in a single byte, so a device answer of 0x12345678 comes back
// as 0x78; CmdRead2 replies in two bytes.
uint32_t VxD_Read1(void) { return Traffic(kRead1, RequestRecord(), 1); }
// DwordOfByte keeps only the low byte and widens it to four, so 0x1FF goes out as FF 00 00 00.
uint32_t VxD_Write1(uint32_t value) { return Traffic(kWrite1, RequestRecord().DwordOfByte(value), 4); }

// The record carries the buffer's address, not its bytes: a buffer at 0x11223344 with length 9
// goes out as 44 33 22 11 09 00 00 00.
uint32_t VxD_Read(void* buffer, uint32_t length) {
  return Traffic(kRead, RequestRecord().Address(buffer).Dword(length), 4);
}

uint32_t VxD_Write(const void* buffer, uint32_t length) {
  return Traffic(kWrite, RequestRecord().Address(buffer).Dword(length), 4);
}

uint32_t VxD_CmdRead1(uint32_t reg) { return Traffic(kCmdRead1, RequestRecord().DwordOfByte(reg), 1); }

uint32_t VxD_CmdWrite1(uint32_t reg, uint32_t value) {
  return Traffic(kCmdWrite1, RequestRecord().DwordOfByte(reg).DwordOfByte(value), 4);
}

uint32_t VxD_Cmd2Read(uint32_t bank, uint32_t reg) {
  return Traffic(kCmd2Read, RequestRecord().DwordOfByte(bank).DwordOfByte(reg), 1);
}

uint32_t VxD_Cmd2Write(uint32_t bank, uint32_t reg, uint32_t value) {
  return Traffic(kCmd2Write, RequestRecord().DwordOfByte(bank).DwordOfByte(reg).DwordOfByte(value), 4);
}

uint32_t VxD_CmdRead(uint32_t reg, void* buffer, uint32_t length) {
  return Traffic(kCmdRead, RequestRecord().DwordOfByte(reg).Address(buffer).Dword(length), 4);
}

uint32_t VxD_CmdWrite(uint32_t reg, const void* buffer, uint32_t length) {
  return Traffic(kCmdWrite, RequestRecord().DwordOfByte(reg).Address(buffer).Dword(length), 4);
}

uint32_t VxD_CmdRead2(uint32_t reg) { return Traffic(kCmdRead2, RequestRecord().DwordOfByte(reg), 2); }

}  // extern "C"
