// Realignment of colour lines from a sensor whose three colour rows see a
// page line one after the other: each plane is delayed until the last row
// has seen the same line, and the three are written back as pixels.
#pragma once

#include <cstdint>
#include <vector>

class ColourRealign {
 public:
  // Realignment A with lineOrder 0 (and B): plane 1 lags 2d and plane 2 d
  // lines behind plane 3; A with lineOrder 1: plane 3 lags 2d, plane 2 d
  // behind plane 1. A writes pixels (plane 3, plane 2, plane 1), B (plane 1,
  // plane 2, plane 3).
  enum class Kind { kA, kB };

  // width: bytes of one plane; delay: d. False without memory.
  bool Reset(Kind kind, bool lineOrder, int width, int delay);
  void Release();

  // Lines the start-up needs before the first realigned line.
  int StartupLines() const { return 2 * delay_; }
  // Takes the start-up lines (three planes each, back to back) into the histories.
  void Startup(const uint8_t* lines);
  // Realigns lines of three planes in place.
  void Realign(uint8_t* lines, int count);

 private:
  struct Ring {
    int delay = 0;
    std::vector<uint8_t> lines;  // delay + 1 lines of width bytes
  };
  void Push(Ring& ring, const uint8_t* plane);

  Kind kind_ = Kind::kA;
  int width_ = 0;
  int delay_ = 0;
  Ring rings_[3];
};

// The plane shift of the high-resolution colour path: the planes named
// (2 and 3 for a positive DNLine, 1 for a negative one) are taken from the
// line |DNLine| lines earlier; the first |DNLine| lines of a scan keep their
// own. Blocks of any length continue the shift.
class PlaneShift {
 public:
  // width: bytes of one plane. False without memory.
  bool Reset(int dnLine, int width);
  void Shift(uint8_t* lines, int count);
  bool Active() const { return lines_ > 0; }

 private:
  int lines_ = 0;
  size_t offset_ = 0, bytes_ = 0;  // the delayed part of a three-plane line
  size_t lineBytes_ = 0;
  std::vector<uint8_t> history_;   // lines_ delayed parts, a ring
  int stored_ = 0;
  int next_ = 0;
};
