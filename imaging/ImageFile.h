// The file interface through which the image library reads and writes BMP
// files and tables. Every operation reports failure by its result; nothing
// throws.
#pragma once

#include <cstddef>
#include <cstdint>

class ImageFile {
public:
  enum class From { Begin, Current, End };

  virtual ~ImageFile() = default;

  // Moves the position; false on failure or for a position before 0.
  virtual bool Seek(int64_t offset, From from) = 0;
  // The current position, -1 on failure.
  virtual int64_t GetPosition() = 0;
  // Reads at most n bytes; the bytes read (0 at the end), -1 on failure.
  virtual int64_t Read(void* buffer, size_t n) = 0;
  // Writes all n bytes; false on failure.
  virtual bool Write(const void* buffer, size_t n) = 0;
};
