/*
 * Dispatches register accesses. Each call first checks the index against kCount, then runs the
 * register's hook if one is installed or falls back to the latch. Invalid registers read 0xFF,
 * ignore writes and move 0 bytes in blocks.
 */
#include "RegisterFile.h"

void RegisterFile::Address(int reg) {
  if (Valid(reg) && hooks_[reg].address) hooks_[reg].address();
}

uint8_t RegisterFile::Read(int reg) {
  if (!Valid(reg)) return 0xFF;
  return hooks_[reg].read ? hooks_[reg].read() : latch_[reg];
}

void RegisterFile::Write(int reg, uint8_t value) {
  if (!Valid(reg)) return;
  // The latch changes before the write hook runs, so a hook that reads Latch(reg) sees the new
  // value.
  latch_[reg] = value;
  if (hooks_[reg].write) hooks_[reg].write(value);
}

int RegisterFile::ReadBlock(int reg, uint8_t* buffer, int length) {
  if (!Valid(reg) || length <= 0) return 0;
  // A block hook reports how many bytes it moved, which may be fewer than length; the fallback
  // always reports length.
  if (hooks_[reg].blockRead) return hooks_[reg].blockRead(buffer, length);
  for (int i = 0; i < length; ++i) buffer[i] = Read(reg);
  return length;
}

int RegisterFile::WriteBlock(int reg, const uint8_t* buffer, int length) {
  if (!Valid(reg) || length <= 0) return 0;
  if (hooks_[reg].blockWrite) return hooks_[reg].blockWrite(buffer, length);
  for (int i = 0; i < length; ++i) Write(reg, buffer[i]);
  return length;
}

void RegisterFile::SetLatch(int reg, uint8_t value) {
  if (Valid(reg)) latch_[reg] = value;
}

void RegisterFile::OnRead(int reg, ReadHook hook) {
  // Installing a hook replaces the earlier one; an empty function falls back to the latch again.
  if (Valid(reg)) hooks_[reg].read = std::move(hook);
}

void RegisterFile::OnWrite(int reg, WriteHook hook) {
  if (Valid(reg)) hooks_[reg].write = std::move(hook);
}

void RegisterFile::OnBlockRead(int reg, BlockReadHook hook) {
  if (Valid(reg)) hooks_[reg].blockRead = std::move(hook);
}

void RegisterFile::OnBlockWrite(int reg, BlockWriteHook hook) {
  if (Valid(reg)) hooks_[reg].blockWrite = std::move(hook);
}

void RegisterFile::OnAddress(int reg, AddressHook hook) {
  if (Valid(reg)) hooks_[reg].address = std::move(hook);
}
