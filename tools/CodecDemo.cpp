// Compresses a sample page with the virtual scanner's line encoder at every
// quality level and reads it back through the line decoder, as the port
// library does during a compressed scan. Prints what it did.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CLineDecoder.h"
#include "LineEncoder.h"

namespace {

constexpr int kDpi = 300;
// The sample page is 2550 x 3300 = 8,415,000 one-byte pixels.
constexpr int kWidth = 2550;  // 8.5 in at 300 dpi
constexpr int kLines = 3300;  // 11 in

// A gray page: a smooth gradient with a few sharp-edged bars and fine texture.
std::vector<uint8_t> MakePage() {
  std::vector<uint8_t> page(static_cast<size_t>(kWidth) * kLines);
  // This is a linear congruential generator started from a fixed seed, so every run builds the
  // same page.
  uint32_t noise = 12345;
  for (int y = 0; y < kLines; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      // (noise >> 28) & 3 adds 0 to 3. With the gradient terms this keeps v between 40 and 241, so
      // the clamp never changes it. The bars set 20 where x falls in 0-199, 600-799 and so on, and
      // y in 0-299, 600-899 and so on.
      int v = 40 + (x * 150) / kWidth + (y * 50) / kLines + static_cast<int>((noise >> 28) & 3);
      if ((x / 200) % 3 == 0 && (y / 300) % 2 == 0) v = 20;
      page[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
  }
  return page;
}

struct Source {
  // Read cursor over the encoded stream that the decoder's callback drains.
  const std::vector<uint8_t>* bytes;
  size_t position;
};

bool RunQuality(const std::vector<uint8_t>& page, int quality) {
  LineEncoder encoder(kWidth, kDpi, quality);
  for (int y = 0; y < kLines; ++y) encoder.EncodeLine(&page[static_cast<size_t>(y) * kWidth]);
  const std::vector<uint8_t> stream = encoder.Bytes();

  Source source{&stream, 0};
  CLineDecoder reader;
  // The callback copies up to length bytes from the cursor and returns how many it copied, so it
  // returns 0 once the stream is exhausted. Its third argument is ignored.
  bool ready = reader.Init([&source](uint8_t* address, int length, uint32_t) {
    const size_t left = source.bytes->size() - source.position;
    const int n = static_cast<int>(std::min<size_t>(left, static_cast<size_t>(length)));
    std::memcpy(address, source.bytes->data() + source.position, static_cast<size_t>(n));
    source.position += static_cast<size_t>(n);
    return n;
  });
  if (!ready || !reader.Begin(1, kWidth, kDpi, quality)) {
    std::printf("quality %d: the reader could not start\n", quality);
    return false;
  }

  std::vector<uint8_t> decoded(page.size());
  const auto start = std::chrono::steady_clock::now();
  int got = 0;
  // Reads are made in chunks of 32768 bytes.
  constexpr int kChunk = 0x8000;  // the size of one raw transfer
  while (got < static_cast<int>(decoded.size())) {
    const int want = std::min(kChunk, static_cast<int>(decoded.size()) - got);
    const int n = reader.Read(&decoded[static_cast<size_t>(got)], want, 0);
    got += n;
    // A short read ends the loop. whole is then false, and the level fails.
    if (n < want) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int maxError = 0;
  // The byte difference is computed in int, so abs sees values from -255 to 255.
  for (size_t i = 0; i < page.size(); ++i) maxError = std::max(maxError, std::abs(page[i] - decoded[i]));
  const bool whole = got == static_cast<int>(page.size());
  // A level passes only if every byte came back and no pixel differs by more than the encoder's
  // stated bound for that quality.
  const bool ok = whole && maxError <= LineEncoder::MaxError(quality);
  std::printf("quality %d %-10s %9zu bytes  ratio %5.2f  decoded %8d bytes in %6.1f ms  max error %3d  %s\n",
              quality, quality == 0 ? "lossless" : quality == 7 ? "pixel copy" : "lossy", stream.size(),
              static_cast<double>(page.size()) / static_cast<double>(stream.size()), got, seconds * 1000.0,
              maxError, ok ? "ok" : "FAILED");
  return ok;
}

}  // namespace

int main() {
  std::printf("Sample page: %d x %d gray pixels at %d dpi (%d bytes)\n", kWidth, kLines, kDpi, kWidth * kLines);
  const std::vector<uint8_t> page = MakePage();
  bool ok = true;
  // The call comes before "&& ok", so every level still runs after an earlier failure.
  for (int quality : {0, 1, 2, 3, 4, 7}) ok = RunQuality(page, quality) && ok;
  std::printf(ok ? "Every level decoded back to the page within its error bound.\n"
                 : "Some level did not decode back to the page.\n");
  return ok ? 0 : 1;
}
