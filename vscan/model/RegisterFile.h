#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The scanner controller's registers as the port reaches them. Each register
// is a latch unless a hook gives it behaviour: a read hook computes what a
// read returns, a write hook sees every write (after the latch took it), and
// block hooks serve the block transfers of the registers that stream data
// (image data out, line and pixel tables in). Parts of the model install their
// hooks on the registers they own.
class RegisterFile {
 public:
  static constexpr int kCount = 32;

  using ReadHook = std::function<uint8_t()>;
  using WriteHook = std::function<void(uint8_t value)>;
  using BlockReadHook = std::function<int(uint8_t* buffer, int length)>;
  using BlockWriteHook = std::function<int(const uint8_t* buffer, int length)>;
  using AddressHook = std::function<void()>;

  // The port's address cycle selected reg for the data cycles that follow.
  void Address(int reg);
  uint8_t Read(int reg);
  void Write(int reg, uint8_t value);
  // Block transfers; without a block hook each byte is one single access.
  int ReadBlock(int reg, uint8_t* buffer, int length);
  int WriteBlock(int reg, const uint8_t* buffer, int length);

  // The value last written (the latch), whatever a read hook returns.
  uint8_t Latch(int reg) const { return Valid(reg) ? latch_[reg] : 0; }
  void SetLatch(int reg, uint8_t value);

  void OnRead(int reg, ReadHook hook);
  void OnWrite(int reg, WriteHook hook);
  void OnBlockRead(int reg, BlockReadHook hook);
  void OnBlockWrite(int reg, BlockWriteHook hook);
  void OnAddress(int reg, AddressHook hook);

  static bool Valid(int reg) { return reg >= 0 && reg < kCount; }

 private:
  struct Hooks {
    ReadHook read;
    WriteHook write;
    BlockReadHook blockRead;
    BlockWriteHook blockWrite;
    AddressHook address;
  };
  std::array<uint8_t, kCount> latch_{};
  std::array<Hooks, kCount> hooks_{};
};
