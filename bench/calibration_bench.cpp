// Throughput of the calibration stages of the scan pipeline over a full
// 600 dpi letter colour page (5100 x 6600, 24 bits, with the dark cover
// edge at both ends of every line) in blocks of 64 lines, each beside
// libvips (single-threaded, no cache) doing the nearest operation on the
// same page. Bytes per second count the page bytes a run consumes.
#include "CDib.h"
#include "CFillArea.h"
#include "CPixelCalibrate.h"
#include "CRgbCorrect.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 5100;
constexpr int32_t kHeight = 6600;
constexpr int32_t kBlock = 64;
constexpr int32_t kCoverEdge = 48;  // dark pixels at each end of a line
constexpr uint8_t kEdgeThreshold = 40;

// A page with smooth gradients, edges and a little noise in every channel,
// and the scanner's dark cover at both ends of every line.
struct Page {
  Page() {
    dib.NewPixelBmp(24, kHeight, kWidth, 600, 600);
    stride = dib.GetLineByte();
    pixels.resize(static_cast<size_t>(stride) * kHeight);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* line = pixels.data() + static_cast<size_t>(y) * stride;
      for (int32_t x = 0; x < kWidth; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int edge = ((x / 300 + y / 300) & 1) * 60;
        const bool cover = x < kCoverEdge || x >= kWidth - kCoverEdge;
        for (int c = 0; c < 3; ++c) {
          line[x * 3 + c] = cover ? static_cast<uint8_t>(8 + (noise >> 28))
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

const Page& ColourPage() {
  static const Page page;
  return page;
}

// Feeds the page block by block through `convert`(block, lines), copying
// each block into a work buffer first (the stages work in place).
template <typename Convert>
void ForEachBlock(const Page& page, std::vector<uint8_t>& work, Convert convert) {
  for (int32_t first = 0; first < kHeight; first += kBlock) {
    const int32_t lines = std::min(kBlock, kHeight - first);
    std::memcpy(work.data(), page.pixels.data() + static_cast<size_t>(first) * page.stride,
                static_cast<size_t>(lines) * page.stride);
    convert(work.data(), lines);
  }
}

// The scanner's reference lines: black 4 to 23, white 190 to 249 along the sensor.
void LoadReference(CPixelCalibrate& shading) {
  const int32_t lineBytes = PaddedLineBytes(kWidth * 3);
  std::vector<uint8_t> black(static_cast<size_t>(lineBytes)), white(black.size());
  for (int32_t i = 0; i < kWidth * 3; ++i) {
    black[i] = static_cast<uint8_t>(4 + (i * 7) % 20);
    white[i] = static_cast<uint8_t>(190 + (i * 13) % 60);
  }
  shading.SetBlackWhite(black.data(), white.data(), kWidth, 600);
  const int16_t targets[4] = {235, 235, 245, 245};
  shading.SetRefBW(0, targets);
}

void Shading(benchmark::State& state, int tables) {
  const Page& page = ColourPage();
  CPixelCalibrate shading;
  LoadReference(shading);
  shading.Reset(const_cast<CDib*>(&page.dib), 0, 0, tables);
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(shading.Convert(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_ShadingByReference(benchmark::State& state) { Shading(state, 0); }
void BM_ShadingByBlackTables(benchmark::State& state) { Shading(state, 1); }

// A colour table as a scanner model carries it: gamma-like input curves
// and a matrix that mixes the channels (file unit 1 / 256).
const double kMatrix[9] = {1.12, -0.08, -0.04, -0.06, 1.1, -0.04, -0.02, -0.1, 1.12};

std::string ColourTableFile() {
  std::ostringstream text;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) text << "C" << c << "_" << i << " " << 255.0 * std::pow(i / 255.0, 0.9 + 0.05 * c) << "\n";
  }
  for (double m : kMatrix) text << "M " << m / 256 << "\n";
  return text.str();
}

void BM_ColourTable(benchmark::State& state) {
  const Page& page = ColourPage();
  CRgbCorrect correct;
  const std::string file = ColourTableFile();
  correct.LoadText(file.data(), file.size());
  correct.SetGamma(1.8, 1.0);
  correct.SetPicture(const_cast<CDib*>(&page.dib));
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(correct.Convert(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_DarkEdgeFill(benchmark::State& state) {
  const Page& page = ColourPage();
  CFillArea fill;
  fill.Reset(const_cast<CDib*>(&page.dib), 3, 5, kEdgeThreshold);
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(fill.FillDarkEdge(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

// ---- libvips: the same page, one thread, the result written to memory ----

VipsImage* VipsPage(const Page& page) {
  // Lines are padded to 4 bytes; 5100 x 3 has no padding.
  return vips_image_new_from_memory(page.pixels.data(), page.Bytes(), kWidth, kHeight, 3, VIPS_FORMAT_UCHAR);
}

template <typename Build>
void RunVips(benchmark::State& state, Build build) {
  const Page& page = ColourPage();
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

// Shading as one gain and offset a band (black 14, white 220 to 235, 245).
void BM_Vips_ShadingLinear(benchmark::State& state) {
  RunVips(state, [](VipsImage* in, VipsImage** out) {
    double a[3] = {245.0 / 206, 245.0 / 206, 235.0 / 206};
    double b[3] = {-14 * a[0], -14 * a[1], -14 * a[2]};
    return vips_linear(in, out, a, b, 3, "uchar", TRUE, nullptr);
  });
}

void BM_Vips_ColourMatrix(benchmark::State& state) {
  VipsImage* matrix = vips_image_new_matrix_from_array(3, 3, kMatrix, 9);
  RunVips(state, [matrix](VipsImage* in, VipsImage** out) {
    VipsImage* mixed = nullptr;
    if (vips_recomb(in, &mixed, matrix, nullptr)) return -1;
    const int failed = vips_cast_uchar(mixed, out, nullptr);
    g_object_unref(mixed);
    return failed;
  });
  g_object_unref(matrix);
}

// Dark-edge fill as vips does it nearest: every pixel dark in all three
// bands becomes white (the page or'ed with the 0/255 mask of dark pixels).
void BM_Vips_DarkToWhite(benchmark::State& state) {
  RunVips(state, [](VipsImage* in, VipsImage** out) {
    VipsImage *below = nullptr, *dark = nullptr;
    const int failed = vips_relational_const1(in, &below, VIPS_OPERATION_RELATIONAL_LESS, kEdgeThreshold, nullptr) ||
                       vips_bandbool(below, &dark, VIPS_OPERATION_BOOLEAN_AND, nullptr) ||
                       vips_orimage(in, dark, out, nullptr);
    if (below) g_object_unref(below);
    if (dark) g_object_unref(dark);
    return failed ? -1 : 0;
  });
}

}  // namespace

BENCHMARK(BM_ShadingByReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShadingByBlackTables)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_ShadingLinear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColourTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_ColourMatrix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DarkEdgeFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_DarkToWhite)->Unit(benchmark::kMillisecond)->UseRealTime();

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
