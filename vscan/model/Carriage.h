#pragma once

#include <cstdint>

// The carriage on its rail. Its position is counted in ticks of 1/2400 inch
// from the home sensor's edge (positive towards the rear); the home sensor
// reads while the carriage stands at that edge or behind it. Walls end the
// travel at both ends, and a transport lock, closed, holds the carriage
// where it stands (a test hook: a scanner shipped with its lock closed).
struct CarriageTravel {
  int opticalDpi = 600;
  int homeLine = -400;  // home sensor edge, optical lines from the glass top
  int frontWall = -60;  // optical lines from home: the end behind the sensor
  int rearWall = 7520;  // optical lines from home: past the glass bottom (line 7020)
};

class Carriage {
 public:
  using Travel = CarriageTravel;

  static constexpr int kTicksPerInch = 2400;

  explicit Carriage(const Travel& travel = Travel()) : travel_(travel) {}

  // Moves by ticks (negative: towards home); returns the ticks actually
  // travelled: none while locked, up to a wall otherwise.
  int64_t Move(int64_t ticks);
  // Puts the carriage at an optical line from home (power on, scan end).
  void PlaceAtLine(int line);

  bool AtHome() const { return ticks_ <= 0; }
  int64_t Ticks() const { return ticks_; }
  // Optical lines from home, rounded towards the rear wall's side down.
  int Line() const;
  // Optical lines from the top of the glass.
  int GlassLine() const { return Line() + travel_.homeLine; }

  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  const Travel& Geometry() const { return travel_; }

 private:
  int64_t LineTicks(int line) const { return int64_t(line) * kTicksPerInch / travel_.opticalDpi; }

  Travel travel_;
  int64_t ticks_ = 0;
  bool locked_ = false;
};
