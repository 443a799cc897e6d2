#pragma once

#include <cstdint>
#include <vector>

#include "Glass.h"

// The scanner's line production: once a scan runs, lines of the glass are
// taken at the optical resolution, reduced to the pixels the pixel table
// keeps, and queued in the line buffer as rows of one plane each (three per
// colour line, red first), raw or compressed with the line encoder. The
// buffer fills as far as it has room when someone looks at it; reads drain it.
class ScanEngine {
 public:
  struct Setup {
    uint8_t mode = 0;        // register 4 bits 6 and 7: colour, line art or gray
    uint8_t channels = 0;    // register 3 bits 4 to 6: the gray channel
    uint8_t quality = 0;     // register 17: 0x80 + encoder level compresses
    uint8_t threshold = 0x80;  // register 13, line art
    std::vector<uint8_t> pixelTable;  // one byte per sensor pixel; empty keeps all
    int firstLine = 0;       // carriage position in optical lines
  };

  explicit ScanEngine(const Glass& glass) : glass_(glass) {}

  void Start(const Setup& setup);
  // Stops the scan and empties the line buffer.
  void Stop();
  bool Running() const { return running_; }

  // Bytes waiting in the line buffer after filling it as far as it has room.
  int FillLevel();
  // Fills up to length bytes (at most the buffer size) and takes out what is there.
  int Drain(uint8_t* buffer, int length);

  int Width() const { return static_cast<int>(kept_.size()); }
  bool Compressed() const { return compressed_; }
  int EncoderQuality() const { return encoderQuality_; }
  int RowBytes() const;
  int Planes() const;
  int NextLine() const { return line_; }

 private:
  void FillTo(size_t bytes);
  void ProduceLine();
  void PlaneRow(int plane, const std::vector<uint8_t>& rgbLine, std::vector<uint8_t>& row) const;
  void Queue(const std::vector<uint8_t>& row);
  void QueueBits(const std::vector<uint8_t>& bytes, uint64_t bits);
  void FlushBits();
  size_t Waiting() const { return buffer_.size() - head_; }

  const Glass& glass_;
  Setup setup_;
  std::vector<int> kept_;
  bool running_ = false;
  bool compressed_ = false;
  int encoderQuality_ = 0;
  int line_ = 0;
  std::vector<uint8_t> buffer_;
  size_t head_ = 0;
  uint32_t pending_ = 0;  // bits of a compressed stream not yet a whole byte
  int pendingBits_ = 0;
};
