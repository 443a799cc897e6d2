// Throughput of the image library's hot converters over a full 600 dpi
// letter colour page (5100 x 6600, 24 bits) in blocks of 64 lines, each
// beside libvips (single-threaded, no cache) doing the nearest operation on
// the same page. Bytes per second count the page bytes a run consumes.
#include "CDib.h"
#include "CGammaFilter.h"
#include "CHalftone.h"
#include "CScaling.h"
#include "CSpatialFilter.h"
#include "CToneFilter.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 5100;
constexpr int32_t kHeight = 6600;
constexpr int32_t kBlock = 64;

// A page with smooth gradients, edges and a little noise in every channel.
struct Page {
  Page(uint16_t bits, int32_t width, int32_t height, uint16_t dpi) {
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
        for (int c = 0; c < samples; ++c) {
          line[x * samples + c] = static_cast<uint8_t>((x * (c + 1) / 23 + y / 29 + edge + (noise >> 28)) & 0xFF);
        }
      }
    }
  }
  size_t Bytes() const { return pixels.size(); }

  CDib dib;
  int32_t stride = 0;
  std::vector<uint8_t> pixels;
};

const Page& ColourPage() {
  static const Page page(24, kWidth, kHeight, 600);
  return page;
}

const Page& ColourPage300() {
  static const Page page(24, kWidth / 2, kHeight / 2, 300);
  return page;
}

const Page& GrayPage() {
  static const Page page(8, kWidth, kHeight, 600);
  return page;
}

// Feeds the page block by block through `convert`(block, lines), copying
// each block into a work buffer of `room` bytes first (the converters work
// in place, as in the scan pipeline).
template <typename Convert>
void ForEachBlock(const Page& page, std::vector<uint8_t>& work, int32_t blockLines, Convert convert) {
  const int32_t height = page.dib.GetHeight();
  for (int32_t first = 0; first < height; first += blockLines) {
    const int32_t lines = std::min(blockLines, height - first);
    std::memcpy(work.data(), page.pixels.data() + static_cast<size_t>(first) * page.stride,
                static_cast<size_t>(lines) * page.stride);
    convert(work.data(), lines);
  }
}

void Scale(benchmark::State& state, const Page& page, uint16_t target) {
  for (auto _ : state) {
    CDib destination;
    CScaling scaling;
    scaling.Reset(const_cast<CDib*>(&page.dib), &destination, target, CScaling::kModeExact);
    const int32_t room = scaling.CalcMaxDesBNLine(kBlock);
    std::vector<uint8_t> work(static_cast<size_t>(std::max(room, kBlock)) *
                              std::max(page.stride, destination.GetLineByte()));
    ForEachBlock(page, work, kBlock, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(scaling.Convert(nullptr, block, lines, 1));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_Reduce600To300(benchmark::State& state) { Scale(state, ColourPage(), 300); }
void BM_Enlarge300To600(benchmark::State& state) { Scale(state, ColourPage300(), 600); }

void BM_ToneThreeChannels(benchmark::State& state) {
  const Page& page = ColourPage();
  CGammaFilter red(0, 10, 0, 5, 0), green(5, 0, 0, -5, 0), blue(0, 0, 10, 0, 3);
  CToneFilter* filters[] = {&red, &green, &blue};
  for (int16_t c = 0; c < 3; ++c) {
    filters[c]->SetChannel(static_cast<int16_t>(CToneFilter::kRed + c));
    filters[c]->Reset(const_cast<CDib*>(&page.dib));
  }
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, kBlock, [&](uint8_t* block, int32_t lines) {
      for (CToneFilter* f : filters) f->Convert(block, lines);
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_Mask(benchmark::State& state) {
  const Page& page = ColourPage();
  CSpatialFilter filter;
  filter.SetMask(static_cast<int>(state.range(0)));
  char name[16];
  CSpatialFilter::GetMaskName(static_cast<int>(state.range(0)), name);
  state.SetLabel(name);
  filter.Reset(const_cast<CDib*>(&page.dib));
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, kBlock, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(filter.Convert(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_HalftoneTo1Bit(benchmark::State& state) {
  const Page& page = GrayPage();
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    CDib destination;
    CHalftone halftone;
    halftone.SetPattern(int{0});
    halftone.Reset(const_cast<CDib*>(&page.dib), &destination);
    ForEachBlock(page, work, kBlock, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(halftone.Convert(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

// ---- libvips: the same page, one thread, the result written to memory ----

VipsImage* VipsPage(const Page& page) {
  const int bands = page.dib.GetNBit() / 8;
  // Lines are padded to 4 bytes; the pages here have none (5100 x 3, 5100, 2550 x 3).
  return vips_image_new_from_memory(page.pixels.data(), page.Bytes(), page.dib.GetWidth(), page.dib.GetHeight(),
                                    bands, VIPS_FORMAT_UCHAR);
}

// Runs `build`(in, &out) and writes the result to memory.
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

void BM_Vips_Reduce600To300(benchmark::State& state) {
  RunVips(state, ColourPage(), [](VipsImage* in, VipsImage** out) {
    return vips_reduce(in, out, 2.0, 2.0, "kernel", VIPS_KERNEL_NEAREST, nullptr);
  });
}

void BM_Vips_Enlarge300To600(benchmark::State& state) {
  RunVips(state, ColourPage300(), [](VipsImage* in, VipsImage** out) {
    return vips_resize(in, out, 2.0, "kernel", VIPS_KERNEL_LINEAR, nullptr);
  });
}

void BM_Vips_ToneThreeChannels(benchmark::State& state) {
  uint8_t tables[3][256];
  CGammaFilter::CalcTable(tables[0], 8, 0, 10, 0, 5, 0);
  CGammaFilter::CalcTable(tables[1], 8, 5, 0, 0, -5, 0);
  CGammaFilter::CalcTable(tables[2], 8, 0, 0, 10, 0, 3);
  std::vector<uint8_t> lutBytes(256 * 3);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) lutBytes[static_cast<size_t>(i) * 3 + c] = tables[c][i];
  }
  VipsImage* lut = vips_image_new_from_memory(lutBytes.data(), lutBytes.size(), 256, 1, 3, VIPS_FORMAT_UCHAR);
  RunVips(state, ColourPage(), [lut](VipsImage* in, VipsImage** out) { return vips_maplut(in, out, lut, nullptr); });
  g_object_unref(lut);
}

void BM_Vips_Mask(benchmark::State& state) {
  int32_t weights[64];
  int16_t size = 0;
  int32_t divisor = 0;
  CSpatialFilter::LoadMask(static_cast<int>(state.range(0)), weights, size, divisor);
  char name[16];
  CSpatialFilter::GetMaskName(static_cast<int>(state.range(0)), name);
  state.SetLabel(name);
  VipsImage* mask = vips_image_new_matrixv(3, 3, double(weights[0]), double(weights[1]), double(weights[2]),
                                           double(weights[3]), double(weights[4]), double(weights[5]),
                                           double(weights[6]), double(weights[7]), double(weights[8]));
  vips_image_set_double(mask, "scale", divisor);
  RunVips(state, ColourPage(), [mask](VipsImage* in, VipsImage** out) {
    return vips_conv(in, out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
  });
  g_object_unref(mask);
}

// Ordered dither as vips does it nearest: the gray page compared with the
// 8 x 8 pattern tiled over it.
void BM_Vips_HalftoneTo1Bit(benchmark::State& state) {
  uint8_t cells[64];
  int16_t size = 0;
  CHalftone::LoadPattern(0, cells, size);
  VipsImage* cell = vips_image_new_from_memory(cells, sizeof cells, 8, 8, 1, VIPS_FORMAT_UCHAR);
  RunVips(state, GrayPage(), [cell](VipsImage* in, VipsImage** out) {
    VipsImage* tiled = nullptr;
    if (vips_replicate(cell, &tiled, kWidth / 8 + 1, kHeight / 8 + 1, nullptr)) return -1;
    VipsImage* cropped = nullptr;
    const int failed = vips_crop(tiled, &cropped, 0, 0, kWidth, kHeight, nullptr) ||
                       vips_relational(in, cropped, out, VIPS_OPERATION_RELATIONAL_MORE, nullptr);
    g_object_unref(tiled);
    if (cropped) g_object_unref(cropped);
    return failed ? -1 : 0;
  });
  g_object_unref(cell);
}

}  // namespace

BENCHMARK(BM_Reduce600To300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_Reduce600To300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Enlarge300To600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_Enlarge300To600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToneThreeChannels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_ToneThreeChannels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mask)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_Mask)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HalftoneTo1Bit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_HalftoneTo1Bit)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (VIPS_INIT(argv[0])) return 1;
  vips_concurrency_set(1);
  vips_cache_set_max(0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vips_shutdown();
  return 0;
}
