// Motor operations that the whole family shares: moves to a position and the
// way home, built on the class's own moves and home search.
#include "CScanDevice.h"

int CScanDevice::MotorMoveTo(int position, int autoMove, int half, int speed, int wait) {
  int lines = position - motorPos;
  if (half && caps.MotorDPI[0] == 2 * caps.OpticalDPI[0]) lines *= 2;
  if (!half && caps.MotorDPI[1] * 2 == caps.OpticalDPI[0]) lines /= 2;
  return MotorMove(lines, autoMove, half, speed, wait);
}

// A move back past the whole glass, so that the home sensor stops it wherever
// the carriage stands; a carriage far down the glass first comes near home
// with an automatic move where the scanner has no hardware home return.
int CScanDevice::MotorMoveHome(int, int back, int wait) {
  const int distance = caps.MotorFrontHome[1] - caps.WindowBottom[0] - 4 * caps.OpticalDPI[0];
  if (!CanScanner(kCanHwMotorHome)) {
    const int near = OpticsKey(ModelKeys::HomeBkShort, 30, 60) + homeLine;
    if (IsScannerReady() && motorPos > near) MotorMoveTo(near, 1, 0, motorSpeed, 1);
  }
  return MotorMoveToHomeSensor(distance, back, wait);
}
