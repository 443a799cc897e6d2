// Decoding speed of the scan-line codec on a full 600 dpi colour page, beside
// memcpy of the same page and a JPEG-LS decoder on the same pixels.
#include <charls/charls.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "CLineDecoder.h"
#include "LineEncoder.h"

namespace {

// The page is planar: kLines = 6600 × 3 = 19800 lines of 5100 bytes, plane p taking lines p × 6600
// to p × 6600 + 6599, so kPageBytes is 100,980,000.
constexpr int kWidth = 5100;
constexpr int kHeight = 6600;
constexpr int kPlanes = 3;
constexpr int kLines = kHeight * kPlanes;
constexpr size_t kPageBytes = static_cast<size_t>(kWidth) * kLines;
constexpr int kRuns = 5;

// Planar page: smooth shading, fine texture, sensor noise and objects with
// hard edges, a different picture in each plane.
std::vector<uint8_t> MakePage() {
  std::vector<uint8_t> page(kPageBytes);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  // One xorshift step on the 64-bit state; the three 2-bit fields each give 0 to 3, so their sum
  // of 0 to 9 minus 4 gives the stated range. The state carries on across planes, so each plane
  // gets different noise.
  auto noise = [&state]() {  // -4 ... 5, about 1.9 standard deviation
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<int>((state & 3) + ((state >> 2) & 3) + ((state >> 4) & 3)) - 4;
  };
  // One-dimensional profiles: the smooth shading is across[x] × down[y] and the texture grainX[x]
  // × grainY[y], so the inner loop needs only multiplies and adds; all four are refilled for each
  // plane with phases shifted by p.
  std::vector<float> across(kWidth), down(kHeight), grainX(kWidth), grainY(kHeight);
  for (int p = 0; p < kPlanes; ++p) {
    for (int x = 0; x < kWidth; ++x) {
      across[x] = std::sin(x * 0.0013f + p) * 70.0f + x * 0.01f;
      grainX[x] = std::sin(x * 0.045f + p * 0.7f) * 9.0f;
    }
    for (int y = 0; y < kHeight; ++y) {
      down[y] = std::cos(y * 0.0009f - p) * 0.8f;
      grainY[y] = std::cos(y * 0.031f - p * 0.3f);
    }
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* line = page.data() + (static_cast<size_t>(p) * kHeight + y) * kWidth;
      for (int x = 0; x < kWidth; ++x) {
        float value = 120.0f + across[x] * down[y] + grainX[x] * grainY[y];
        const int dx = x - 3400, dy = y - 2500;
        if (dx * dx + dy * dy < 900 * 900) value = 230.0f - p * 20 + grainX[x];       // bright disc
        if (x > 600 && x < 2200 && y > 3800 && y < 6000) value = 25.0f + p * 10;      // dark block
        if (y > 800 && y < 1400 && (x / 40) % 3 == 0) value = 10.0f;                  // lettering
        // Noise is added after the objects are drawn and the sum is clamped to 0 to 255 before
        // narrowing to a byte.
        line[x] = static_cast<uint8_t>(std::clamp(static_cast<int>(value) + noise(), 0, 255));
      }
    }
  }
  return page;
}

double Seconds(const std::function<void()>& work) {
  // Keeps the fastest of kRuns timed runs, so a single slow run does not set the result; 1e9
  // seconds is only a starting value above any real time.
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

int MaxError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = 0;
  // The uint8_t values promote to int before subtracting, so 3 − 250 gives −247 and abs 247
  // instead of wrapping; b must be at least as long as a.
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

struct Result {
  const char* name;
  size_t compressed;
  double seconds;
  int maxError;
};

// Encodes the page once, untimed, then times only decoding; each run rewinds the stream and calls
// Begin again with the encoder's width, resolution and quality.
Result RunLineCodec(const char* name, const std::vector<uint8_t>& page, int quality) {
  LineEncoder encoder(kWidth, 600, quality);
  for (int line = 0; line < kLines; ++line) encoder.EncodeLine(page.data() + static_cast<size_t>(line) * kWidth);
  const std::vector<uint8_t> stream = encoder.Bytes();

  size_t next = 0;
  CLineDecoder decoder;
  // The decoder pulls compressed bytes through this callback: it copies at most what remains after
  // next, returns that count (0 at the end of the stream) and ignores the third argument.
  decoder.Init([&](uint8_t* address, int length, uint32_t) {
    const size_t n = std::min(static_cast<size_t>(length), stream.size() - next);
    std::memcpy(address, stream.data() + next, n);
    next += n;
    return static_cast<int>(n);
  });
  std::vector<uint8_t> out(kPageBytes);
  const int readLength = kWidth * 16;  // the driver reads a band of lines at a time
  const double seconds = Seconds([&]() {
    next = 0;
    decoder.Begin(1, kWidth, 600, quality);
    for (size_t done = 0; done < kPageBytes;) {
      // Asks for at most 81600 bytes (16 lines) per call, less at the page end; got counts decoded
      // bytes and may be fewer than asked, while a call that makes no progress aborts instead of
      // looping forever.
      const int got = decoder.Read(out.data() + done, static_cast<int>(std::min<size_t>(readLength, kPageBytes - done)), 0);
      if (got <= 0) std::abort();
      done += static_cast<size_t>(got);
    }
  });
  return {name, stream.size(), seconds, MaxError(page, out)};
}

// One JPEG-LS image per plane (this decoder refuses a planar frame of the whole page).
Result RunJpegLs(const char* name, const std::vector<uint8_t>& page, int near) {
  const size_t planeBytes = kPageBytes / kPlanes;
  std::vector<std::vector<uint8_t>> planes;
  size_t compressed = 0;
  for (int p = 0; p < kPlanes; ++p) {
    charls::jpegls_encoder encoder;
    // Each plane is its own 5100 × 6600 frame of one 8-bit component; near 0 is lossless and near
    // n lets each sample differ by up to n.
    encoder.frame_info({kWidth, kHeight, 8, 1}).near_lossless(near);
    std::vector<uint8_t> encoded(encoder.estimated_destination_size());
    encoder.destination(encoded);
    const uint8_t* source = page.data() + p * planeBytes;
    // The buffer was sized from the encoder's estimate and is cut here to the bytes encode reports
    // writing.
    encoded.resize(encoder.encode(source, planeBytes));
    compressed += encoded.size();
    planes.push_back(std::move(encoded));
  }
  std::vector<uint8_t> out(kPageBytes);
  const double seconds = Seconds([&]() {
    for (int p = 0; p < kPlanes; ++p) {
      // A decoder is built inside the timed loop for every plane, so reading each header counts in
      // the time.
      charls::jpegls_decoder decoder(planes[p].data(), planes[p].size());
      decoder.decode(out.data() + p * planeBytes, planeBytes);
    }
  });
  return {name, compressed, seconds, MaxError(page, out)};
}

Result RunMemcpy(const std::vector<uint8_t>& page) {
  // out starts as all 1s rather than the page, so the error column shows whether the copy landed.
  std::vector<uint8_t> out(kPageBytes, 1);
  const double seconds = Seconds([&]() { std::memcpy(out.data(), page.data(), kPageBytes); });
  return {"memcpy", kPageBytes, seconds, MaxError(page, out)};
}

}  // namespace

int main() {
  std::printf("page: %d x %d samples x %d planes (%.1f MB), best of %d runs\n\n", kWidth, kHeight, kPlanes,
              kPageBytes / 1e6, kRuns);
  const std::vector<uint8_t> page = MakePage();
  // memcpy runs first and its result is reused both as a table row and as the base rate.
  const Result memcpyResult = RunMemcpy(page);
  const Result results[] = {
      memcpyResult,
      RunLineCodec("line codec lossless", page, 0),
      RunJpegLs("JPEG-LS lossless", page, 0),
      RunLineCodec("line codec level 4", page, 4),
      RunJpegLs("JPEG-LS near 4", page, 4),
  };
  // Rates are in MB/s of uncompressed page bytes; x memcpy divides each rate by memcpy's, so 0.5
  // means half its speed, and ratio is page bytes over compressed bytes, 1.00 for memcpy.
  const double memcpyRate = kPageBytes / memcpyResult.seconds / 1e6;
  std::printf("%-22s %12s %7s %10s %9s %9s\n", "decoder", "compressed", "ratio", "MB/s", "x memcpy", "max err");
  for (const Result& r : results) {
    const double rate = kPageBytes / r.seconds / 1e6;
    std::printf("%-22s %12zu %7.2f %10.0f %9.3f %9d\n", r.name, r.compressed,
                static_cast<double>(kPageBytes) / r.compressed, rate, rate / memcpyRate, r.maxError);
  }
  return 0;
}
