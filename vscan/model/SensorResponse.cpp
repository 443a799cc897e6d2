#include "SensorResponse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed scatter per pixel and channel, 0 ... 255.
uint32_t Scatter(int x, int channel) {
  uint32_t h = uint32_t(x) * 2654435761u + uint32_t(channel) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h & 0xFF;
}

}  // namespace

// The lamp falls off towards both ends of the sensor, each channel a little
// differently, and each pixel differs by up to 1 % from its neighbours: the
// pixels' white levels lie between about 0.64 and 0.76 of full scale, so
// that the gain and the per-pixel correction both have work to do.
double SensorResponse::Sensitivity(int x, int channel) const {
  const double phase = 2.0 * kPi * (double(x) / std::max(pixels_, 1) - 0.5);
  const double lamp = 0.70 + 0.05 * std::cos(phase + 0.3 * channel);
  return lamp + 0.01 * (double(Scatter(x, channel)) / 255.0 - 0.5) * 2.0;
}

// About 2.5 to 3.5 levels of eight bits, varying from pixel to pixel.
int SensorResponse::Dark(int x, int channel) const {
  return 40 + 8 * channel + int(Scatter(x, channel + 3) % 17) - 8;
}

int SensorResponse::Analog(int reflectance, int x, int channel, const FrontEndSettings& frontEnd) const {
  const double signal = reflectance * 16.0 * Sensitivity(x, channel) + Dark(x, channel);
  const int gainCode = std::clamp(frontEnd.gain[channel], 0, 31);
  const int offsetCode = std::clamp(frontEnd.offset[channel], 0, 63);
  const int offset = (offsetCode < 32 ? offsetCode : -(offsetCode - 32)) * kOffsetStep;
  const double value = signal * (1.0 + 0.0645 * gainCode) + offset;
  return std::clamp(int(std::lround(value)), 0, kAdcMax);
}

int SensorResponse::Correct(int analog, uint8_t correction) {
  return std::min(kAdcMax, analog * (128 + correction) / 128);
}

uint8_t SensorResponse::Gamma(int value, int channel, const std::vector<uint8_t>& tables) {
  const size_t size = tables.size() / 3;
  if (size == 0) return uint8_t(value >> 4);
  return tables[size_t(channel) * size + size_t(value) * size / (kAdcMax + 1)];
}
