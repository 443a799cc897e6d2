#pragma once

#include <cstdint>
#include <vector>

// The analog front end's settings that shape a sample: per channel red,
// green, blue the gain code (0 .. 31, gain 1 + 0.0645 x code) and the black
// offset code (0 .. 31 add, 32 .. 63 subtract code - 32 steps).
struct FrontEndSettings {
  int gain[3] = {0, 0, 0};
  int offset[3] = {0, 0, 0};
};

// The way from the light a sensor pixel sees to the 8-bit sample the
// controller sends: the sensor's own sensitivity and dark signal per pixel and
// channel, the front end's gain and black offset into the 12-bit converter,
// the controller's per-pixel correction (register 8, applied while the
// register 5 bit 0 is set) and its gamma tables (register 21).
class SensorResponse {
 public:
  static constexpr int kAdcMax = 4095;
  static constexpr int kOffsetStep = 8;  // converter counts per offset code

  explicit SensorResponse(int pixels) : pixels_(pixels) {}

  // 12-bit converter value for a reflectance (0 ... 255) at a sensor pixel.
  int Analog(int reflectance, int x, int channel, const FrontEndSettings& frontEnd) const;
  // Applies the per-pixel correction byte: value x (128 + byte) / 128.
  static int Correct(int analog, uint8_t correction);
  // 8-bit sample through three gamma tables of equal size (empty: the top
  // eight bits of the 12-bit value).
  static uint8_t Gamma(int value, int channel, const std::vector<uint8_t>& tables);

  double Sensitivity(int x, int channel) const;
  int Dark(int x, int channel) const;
  int Pixels() const { return pixels_; }

 private:
  int pixels_;
};
