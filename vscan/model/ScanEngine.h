#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Glass.h"
#include "LidArea.h"
#include "LineEncoder.h"
#include "SensorResponse.h"

// Vertical positions are counted in ticks of 1/2400 inch, so that optical
// lines and motor steps of every resolution are whole ticks.
constexpr int kTicksPerInch = 2400;

// The sensor and the motor as the scan engine sees them.
struct SensorGeometry {
  int opticalDpi = 600;
  int pixels = 5100;         // sensor pixels in a line (OpticalWPixel)
  int motorDpiFull = 1200;   // steps per inch with register 5 bit 3 set
  int motorDpiHalf = 600;    // steps per inch without it
  int homeLine = -400;       // home sensor, optical lines from the glass top
  int rowDiff = 8;           // optical lines between two colour rows (RGBLineDiff)
  bool redLeads = true;      // the red row sees a line first, blue last; else the reverse
};

// The scanner's line production. On "go" it walks the line table from the
// carriage position, one motor step per entry, and for each entry with
// channel bits sends one line of the kept pixels: three planes red, green,
// blue in colour, one plane otherwise (red 4, green 2, blue 1, luminance any
// other bits), eight pixels to a byte by the threshold in line art; the
// alternative source sends the dark signal, or with the option bit a count
// 0, 1, 2, ... per plane. Lines are compressed at the quality of register 17.
// The line buffer (register 1) hands the stream out; bytes written to it come
// back on the next reads (loop-back).
class ScanEngine {
 public:
  // What the controller holds when a scan starts.
  struct Setup {
    uint8_t mode = 0x80;       // register 4 bits 6, 7: 0x80 colour, 0x40 line art, 0 one plane
    uint8_t option = 0;        // register 4 bit 2
    uint8_t channels = 0x70;   // register 3: bit 7 the alternative source
    uint8_t motor = 0x40;      // register 5: 0x40 standing, 0x20 backward, 0x08 full step, bit 0 correction
    uint8_t quality = 0;       // register 17: 0x80 + level compresses
    uint8_t threshold = 0x80;  // register 13
    std::vector<uint8_t> pixelTable;  // register 6: non-zero keeps a sensor pixel
    std::vector<uint8_t> lineTable;   // register 7: per step 0 skip, channel bits, 0x80 end
    std::vector<uint8_t> correction;  // register 8: three planes of one byte per sensor pixel
    std::vector<uint8_t> gamma;       // register 21: three tables
    FrontEndSettings frontEnd;
    int firstLine = 0;                // carriage, optical lines from home
  };

  explicit ScanEngine(const Glass& glass, const SensorGeometry& geometry = SensorGeometry());
  ~ScanEngine();

  // Starts a scan; drops what the line buffer held.
  void Start(const Setup& setup);
  // Stops the scan and empties the line buffer.
  void Stop();
  bool Running() const { return running_; }

  // Bytes in the line buffer, producing lines until it is full or the scan
  // has ended.
  int FillLevel();
  // Takes up to length bytes from the line buffer.
  int Drain(uint8_t* buffer, int length);
  // Loop-back: bytes written to the line buffer.
  int Loopback(const uint8_t* buffer, int length);

  // Carriage position after the steps taken so far, optical lines from home.
  int CarriageLine() const;
  int LinesSent() const { return linesSent_; }
  // Bytes the line buffer handed out since the scan started.
  int64_t BytesRead() const { return bytesRead_; }
  // Test hook: inverts the stream byte at this index, counted from the
  // scan's start, when it is produced.
  void CorruptByte(int64_t index) { corruptAt_ = index; }

  LidArea& Lid() { return lid_; }
  const SensorGeometry& Geometry() const { return geometry_; }
  void SetGeometry(const SensorGeometry& geometry);

  // The sample of a sensor pixel at a row position (ticks from the glass
  // top) for channel 0 red, 1 green, 2 blue, under a set-up's front end,
  // correction and gamma: what a page reads back as.
  uint8_t Sample(int x, int64_t rowTicks, int channel, const Setup& setup) const;
  uint8_t DarkSample(int x, int channel, const Setup& setup) const;

 private:
  bool ProduceLine();
  void MakeLine(uint8_t entry, int64_t ticks);
  void MakePlane(int channel, int64_t ticks, uint8_t* out) const;
  uint8_t Luminance(int x, int64_t ticks) const;
  int64_t RowTicks(int channel, int64_t ticks) const;
  uint8_t Reflectance(int x, int64_t ticks, int channel) const;
  uint8_t Process(int analog, int x, int channel, const Setup& setup) const;
  void Emit(const uint8_t* data, size_t n);
  void Finish();

  const Glass& glass_;
  SensorGeometry geometry_;
  SensorResponse response_;
  LidArea lid_;

  Setup setup_;
  bool running_ = false;
  std::vector<int> kept_;
  std::unique_ptr<LineEncoder> encoder_;
  size_t entry_ = 0;
  int64_t position_ = 0;
  int64_t step_ = 0;
  int linesSent_ = 0;
  int64_t bytesRead_ = 0;
  std::vector<uint8_t> line_;
  std::vector<uint8_t> fifo_;
  size_t head_ = 0;
  int64_t produced_ = 0;
  int64_t corruptAt_ = -1;
};
