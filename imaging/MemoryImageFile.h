// An ImageFile over a growable byte store: BMP files in memory, for tests and
// for parsing untrusted bytes without touching the disk.
#pragma once

#include "ImageFile.h"

#include <vector>

class MemoryImageFile : public ImageFile {
public:
  MemoryImageFile() = default;
  explicit MemoryImageFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

  bool Seek(int64_t offset, From from) override;
  int64_t GetPosition() override { return m_position; }
  int64_t Read(void* buffer, size_t n) override;
  bool Write(const void* buffer, size_t n) override;

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
  std::vector<uint8_t> m_bytes;
  int64_t m_position = 0;
};
