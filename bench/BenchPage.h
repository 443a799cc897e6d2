// The page the image benchmarks work on, fed to our converters in blocks
// and to libvips (single-threaded, no cache) whole, and their main.
#pragma once

#include "CDib.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace BenchPage {

// A 600 dpi letter page, fed in blocks of 64 lines.
constexpr int32_t kWidth = 5100;
constexpr int32_t kHeight = 6600;
constexpr int32_t kBlock = 64;

// A page with smooth gradients, edges and a little noise in every channel;
// `coverEdge` dark pixels at both ends of every line stand for the scanner's
// cover.
struct Page {
  Page(uint16_t bits, int32_t width, int32_t height, uint16_t dpi, int32_t coverEdge = 0) {
    dib.NewPixelBmp(bits, height, width, dpi, dpi);
    stride = dib.GetLineByte();
    pixels.resize(static_cast<size_t>(stride) * height);
    uint32_t noise = 12345;
    const int samples = bits / 8;
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* line = pixels.data() + static_cast<size_t>(y) * stride;
      for (int32_t x = 0; x < width; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int edge = ((x / 300 + y / 300) & 1) * 60;
        const bool cover = x < coverEdge || x >= width - coverEdge;
        for (int c = 0; c < samples; ++c) {
          line[x * samples + c] = cover ? static_cast<uint8_t>(8 + (noise >> 28))
                                        : static_cast<uint8_t>((x * (c + 1) / 23 + y / 29 + edge + (noise >> 28)) & 0xFF);
        }
      }
    }
  }
  size_t Bytes() const { return pixels.size(); }

  CDib dib;
  int32_t stride = 0;
  std::vector<uint8_t> pixels;
};

// Feeds the page block by block through `convert`(block, lines), copying
// each block into `work` first (the converters work in place, as in the scan
// pipeline).
template <typename Convert>
void ForEachBlock(const Page& page, std::vector<uint8_t>& work, Convert convert) {
  const int32_t height = page.dib.GetHeight();
  for (int32_t first = 0; first < height; first += kBlock) {
    const int32_t lines = std::min(kBlock, height - first);
    std::memcpy(work.data(), page.pixels.data() + static_cast<size_t>(first) * page.stride,
                static_cast<size_t>(lines) * page.stride);
    convert(work.data(), lines);
  }
}

inline VipsImage* VipsPage(const Page& page) {
  const int bands = page.dib.GetNBit() / 8;
  // Lines are padded to 4 bytes; the pages here have none (5100 x 3, 5100, 2550 x 3).
  return vips_image_new_from_memory(page.pixels.data(), page.Bytes(), page.dib.GetWidth(), page.dib.GetHeight(),
                                    bands, VIPS_FORMAT_UCHAR);
}

// Runs `build`(in, &out) over the page and writes the result to memory.
template <typename Build>
void RunVips(benchmark::State& state, const Page& page, Build build) {
  VipsImage* in = VipsPage(page);
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (build(in, &out)) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    size_t size = 0;
    void* memory = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(memory);
    g_free(memory);
    g_object_unref(out);
  }
  g_object_unref(in);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

// Runs the registered benchmarks with libvips on one thread and no cache.
inline int Main(int argc, char** argv) {
  if (VIPS_INIT(argv[0])) return 1;
  vips_concurrency_set(1);
  vips_cache_set_max(0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vips_shutdown();
  return 0;
}

}  // namespace BenchPage
