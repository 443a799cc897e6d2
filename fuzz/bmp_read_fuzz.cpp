// libFuzzer target: CDib's BMP reading of untrusted bytes, whole and by
// blocks and lines. A file it takes must come back unchanged when written.
// Each input is read as it stands and, so that damaged but nearly valid
// headers are reached at once, laid over a valid file of one of the depths.
#include "CDib.h"
#include "FuzzInput.h"
#include "MemoryImageFile.h"

#include <cstring>
#include <vector>

namespace {

constexpr int64_t kMaxPieceBytes = 1 << 20;

void ReadWhole(const std::vector<uint8_t>& bytes) {
  MemoryImageFile file(bytes);
  CDib dib;
  if (!dib.ReadBmp(file)) return;
  Check(dib.GetBufSize() == dib.GetImgsize());
  Check(dib.GetFileHeader().bfOffBits == 14u + dib.GetInfoSize());
  dib.IsGray8();
  dib.GetLogPalette(1);
  MemoryImageFile copy;
  Check(dib.WriteBmp(copy) == 1);
  const size_t length = 14u + dib.GetInfoSize() + static_cast<size_t>(dib.GetImgsize());
  Check(copy.Bytes().size() == length && std::memcmp(copy.Bytes().data() + 14, bytes.data() + 14, length - 14) == 0);
}

// Blocks and lines at places taken from the input's last bytes.
void ReadInPieces(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4) return;
  MemoryImageFile file(bytes);
  CDib dib;
  if (!dib.ReadBmpHead(file)) return;
  const uint8_t* tail = bytes.data() + bytes.size() - 4;
  const int32_t lines = 1 + tail[0] % 16;
  if (static_cast<int64_t>(lines) * dib.GetLineByte() > kMaxPieceBytes || !dib.AllocBuffer(lines)) return;
  dib.ReadImageBlock(file, static_cast<int8_t>(tail[1]), tail[2] % 20);
  dib.LineMoveTo(file, static_cast<int8_t>(tail[1]));
  for (int i = 0; i < 4; ++i) {
    dib.ReadLine(file, tail[2] % 20, static_cast<int16_t>(static_cast<int8_t>(tail[3]) % 5));
    dib.GetLinePosition(file);
    dib.LineMove(file, static_cast<int8_t>(tail[3]));
  }
}

std::vector<uint8_t> ValidFile(uint16_t bits) {
  CDib dib;
  dib.NewPixelBmp(bits, 3, 5, 300, 300);
  dib.AllocBuffer(3);
  MemoryImageFile file;
  dib.WriteBmp(file);
  return file.Bytes();
}

// The valid files inputs are laid over, one of each depth.
const std::vector<std::vector<uint8_t>>& ValidFiles() {
  static const std::vector<std::vector<uint8_t>> valid = {ValidFile(1), ValidFile(4), ValidFile(8),
                                                          ValidFile(16), ValidFile(24), ValidFile(32)};
  return valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> raw(data, data + size);
  ReadWhole(raw);
  ReadInPieces(raw);
  if (size >= 2) {
    const std::vector<uint8_t> overlaid = Overlaid(ValidFiles(), data, size);
    ReadWhole(overlaid);
    ReadInPieces(overlaid);
  }
  return 0;
}
