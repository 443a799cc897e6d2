// libFuzzer target: the colour-table readers on untrusted bytes: the text
// file of CRgbCorrect, and the raw and text forms of CColorCalibrate, each
// followed by a correction of a few pixels with what was read. A table the
// text reader refuses must leave the previous one in place.
#include "CColorCalibrate.h"
#include "CRgbCorrect.h"
#include "FuzzInput.h"
#include "MemoryImageFile.h"

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Pixels(const uint8_t* data, size_t size, size_t bytes) {
  std::vector<uint8_t> pixels(bytes);
  for (size_t i = 0; i < bytes; ++i) pixels[i] = size ? data[i % size] : static_cast<uint8_t>(i);
  return pixels;
}

void RgbCorrect(const uint8_t* data, size_t size) {
  CRgbCorrect correct;
  if (!correct.LoadText(reinterpret_cast<const char*>(data), size)) {
    Check(correct.IsIdentity() && correct.GetCurve(2)[255] == 1020);
  }
  double gamma = 1.0, gain = 1.0;
  if (size >= 16) {
    std::memcpy(&gamma, data + size - 16, sizeof gamma);
    std::memcpy(&gain, data + size - 8, sizeof gain);
  }
  correct.SetGamma(gamma, gain);
  CDib picture;
  Check(picture.NewPixelBmp(24, 2, 7, 300, 300) == 1);
  correct.SetPicture(&picture);
  std::vector<uint8_t> block = Pixels(data, size, static_cast<size_t>(picture.GetLineByte()) * 2);
  Check(correct.Convert(block.data(), 2) == 1);
}

void ColorCalibrate(const uint8_t* data, size_t size) {
  CDib picture;
  Check(picture.NewPixelBmp(24, 2, 5, 300, 300) == 1);
  const std::vector<uint8_t> bytes(data, data + size);
  for (int form = 0; form < 2; ++form) {
    CColorCalibrate calibrate;
    MemoryImageFile file(bytes);
    const int read = form == 0 ? calibrate.Read(file) : calibrate.ReadData(file);
    if (!read) continue;
    CColorCalibrate copy = calibrate;
    Check(calibrate.Reset(&picture) == 1 && copy.Reset(&picture) == 1);
    std::vector<uint8_t> block = Pixels(data, size, static_cast<size_t>(picture.GetLineByte()) * 2);
    std::vector<uint8_t> same = block;
    Check(calibrate.Convert(block.data(), 2) == 1 && copy.Convert(same.data(), 2) == 1);
    Check(block == same);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RgbCorrect(data, size);
  ColorCalibrate(data, size);
  return 0;
}
