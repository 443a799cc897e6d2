#include "Glass.h"

#include "DeviceContract.h"

using DeviceContract::kOpticalDpi;

void Glass::Sample(int x, int y, uint8_t* rgb) const {
  if (page_.Empty()) {
    Chart(x, y, rgb);
    return;
  }
  const int px = static_cast<int>(static_cast<int64_t>(x) * page_.XDpi() / kOpticalDpi);
  const int py = static_cast<int>(static_cast<int64_t>(y) * page_.YDpi() / kOpticalDpi);
  if (px >= page_.Width() || py >= page_.Height()) {
    rgb[0] = rgb[1] = rgb[2] = 0xFF;  // the white lid
    return;
  }
  const uint8_t* p = page_.Pixel(px, py);
  rgb[0] = p[0];
  rgb[1] = p[1];
  rgb[2] = p[2];
}

// Bands one inch high: a gray wedge across, colour ramps, a checkerboard of
// 1/8 inch, fine lines, and a smooth colour field; every level and every edge
// that a lossy code can get wrong shows up.
void Glass::Chart(int x, int y, uint8_t* rgb) {
  const int band = (y / kOpticalDpi) % 6;
  const uint8_t ramp = static_cast<uint8_t>(x * 256 / DeviceContract::kSensorPixels);
  switch (band) {
    case 0:
      rgb[0] = rgb[1] = rgb[2] = ramp;
      break;
    case 1:
      rgb[0] = ramp;
      rgb[1] = static_cast<uint8_t>(255 - ramp);
      rgb[2] = static_cast<uint8_t>((y % kOpticalDpi) * 255 / kOpticalDpi);
      break;
    case 2: {
      const bool dark = ((x / 75) + (y / 75)) % 2 != 0;
      rgb[0] = rgb[1] = rgb[2] = dark ? 16 : 240;
      break;
    }
    case 3: {
      const bool line = x % 12 < 2 || y % 12 < 2;
      rgb[0] = line ? 0 : 255;
      rgb[1] = line ? 0 : 250;
      rgb[2] = line ? 40 : 245;
      break;
    }
    default:
      rgb[0] = static_cast<uint8_t>(128 + ((x * 7 + y * 3) % 101) - 50);
      rgb[1] = static_cast<uint8_t>((x ^ y) & 0xFF);
      rgb[2] = static_cast<uint8_t>((x * y) >> 8);
      break;
  }
}
