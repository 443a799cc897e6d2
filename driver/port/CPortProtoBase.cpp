/*
 * Gives the port protocol its defaults. SetBase derives the port addresses from a base and closes
 * an open protocol first. Every other operation returns a fixed do-nothing value, and
 * TakeErrorWord hands the error word over once.
 */
#include "CPortProtoBase.h"

void CPortProtoBase::SetTimeout(uint32_t ms) { timeout_ = ms; }

void CPortProtoBase::SetBase(uint16_t base) {
  // Close is virtual, so a derived protocol closes on the old base before the addresses change.
  // Base 0x378 gives status 0x379, control 0x37A and extended control 0x77A.
  if (open_) Close();
  base_ = base;
  dataPort_ = base;
  statusPort_ = base + 1;
  controlPort_ = base + 2;
  extendedControlPort_ = base + 0x402;
}

int CPortProtoBase::Open() { return 0; }
int CPortProtoBase::Close() { return 0; }
int CPortProtoBase::Spare5() { return 0; }
int CPortProtoBase::Read(uint8_t*, int) { return 0; }
uint8_t CPortProtoBase::Read1() { return 0; }
int CPortProtoBase::Write(const uint8_t*, int) { return 0; }
int CPortProtoBase::Write1(uint8_t) { return 0; }
int CPortProtoBase::CmdRead(uint8_t, uint8_t*, int) { return 0; }
uint8_t CPortProtoBase::Cmd2Read(uint8_t, uint8_t) { return 0; }
uint8_t CPortProtoBase::CmdRead1(uint8_t) { return 0; }
uint16_t CPortProtoBase::CmdRead2(uint8_t) { return 0; }
int CPortProtoBase::CmdWrite(uint8_t, const uint8_t*, int) { return 0; }
int CPortProtoBase::Cmd2Write(uint8_t, uint8_t, uint8_t) { return 0; }
int CPortProtoBase::CmdWrite1(uint8_t, uint8_t) { return 0; }
void CPortProtoBase::Spare17(int) {}
uint16_t CPortProtoBase::Spare18() { return 0xFFFF; }
int CPortProtoBase::Spare19(int) { return 0; }
int CPortProtoBase::Spare20() { return 1; }
int CPortProtoBase::Spare21() { return 0; }

uint16_t CPortProtoBase::TakeErrorWord() {
  const uint16_t word = errorWord_;
  errorWord_ = 0;
  return word;
}
