// libFuzzer target: the shading file reader of CPixelCalibrate on untrusted
// bytes, and the correction with whatever reference it takes. A file it
// takes is 24 bits, 2 lines, with black held at 99, and comes back the same
// when written. Each input is read as it stands and, so that damaged but
// nearly valid headers are reached at once, laid over a valid shading file.
#include "CPixelCalibrate.h"
#include "FuzzInput.h"
#include "MemoryImageFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> ValidFile(int32_t width) {
  const int32_t lineBytes = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> black(static_cast<size_t>(lineBytes), 20), white(black.size(), 220);
  CPixelCalibrate shading;
  shading.SetBlackWhite(black.data(), white.data(), width, 600);
  MemoryImageFile file;
  shading.Write(file);
  return file.Bytes();
}

// Corrects a few lines of a picture whose format, resolution, start column,
// channel and tables come from the input's first bytes.
void Correct(CPixelCalibrate& shading, const uint8_t* data, size_t size) {
  uint8_t p[6] = {};
  std::memcpy(p, data, std::min<size_t>(size, sizeof p));
  CDib picture;
  const uint16_t bits = p[0] & 1 ? 24 : 8;
  const int32_t width = 1 + p[1] % 64;
  const uint16_t dpi = static_cast<uint16_t>(75 * (1 + p[2] % 10));
  if (!picture.NewPixelBmp(bits, 3, width, dpi, dpi)) return;
  const int16_t targets[4] = {static_cast<int16_t>(p[3] * 3 - 200), 255, 245, static_cast<int16_t>(p[4])};
  shading.SetRefBW(static_cast<int16_t>(p[5] % 32), targets);
  if (!shading.Reset(&picture, static_cast<int16_t>(p[3] % 40), static_cast<int16_t>(p[4] % 5), p[0] & 2)) return;
  std::vector<uint8_t> block(static_cast<size_t>(picture.GetLineByte()) * 3);
  for (size_t i = 0; i < block.size(); ++i) block[i] = data[i % size];
  Check(shading.Convert(block.data(), 3) == 1);
}

void ReadFile(const std::vector<uint8_t>& bytes, const uint8_t* data, size_t size) {
  MemoryImageFile file(bytes);
  CPixelCalibrate shading;
  if (!shading.Read(file)) {
    Check(shading.GetReference() == nullptr);
    return;
  }
  const CDib* reference = shading.GetReference();
  Check(reference && reference->GetNBit() == 24 && reference->GetHeight() == 2 && reference->GetWidth() > 0);
  for (int32_t i = 0; i < reference->GetWByte(); ++i) Check(reference->GetImgBuf()[i] <= 99);
  MemoryImageFile copy;
  Check(shading.Write(copy) == 1);
  MemoryImageFile again(copy.Bytes());
  CPixelCalibrate reread;
  Check(reread.Read(again) == 1);
  const size_t imageBytes = static_cast<size_t>(reference->GetImgsize());
  Check(std::memcmp(reread.GetReference()->GetImgBuf(), reference->GetImgBuf(), imageBytes) == 0);
  if (size > 0) Correct(shading, data, size);
}

// The valid files inputs are laid over, of a few widths.
const std::vector<std::vector<uint8_t>>& ValidFiles() {
  static const std::vector<std::vector<uint8_t>> valid = {ValidFile(1), ValidFile(2), ValidFile(5), ValidFile(17)};
  return valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadFile(std::vector<uint8_t>(data, data + size), data, size);
  if (size >= 2) ReadFile(Overlaid(ValidFiles(), data, size), data, size);
  return 0;
}
