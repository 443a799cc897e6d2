// Throughput of the calibration stages of the scan pipeline over a full
// 600 dpi letter colour page (5100 x 6600, 24 bits, with the dark cover
// edge at both ends of every line) in blocks of 64 lines, each beside
// libvips (single-threaded, no cache) doing the nearest operation on the
// same page. Bytes per second count the page bytes a run consumes.
#include "BenchPage.h"
#include "CFillArea.h"
#include "CPixelCalibrate.h"
#include "CRgbCorrect.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace BenchPage;

constexpr int32_t kCoverEdge = 48;  // dark pixels at each end of a line
constexpr uint8_t kEdgeThreshold = 40;

const Page& ColourPage() {
  static const Page page(24, kWidth, kHeight, 600, kCoverEdge);
  return page;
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

// Shading as one gain and offset a band (black 14, white 220 to 235, 245).
void BM_Vips_ShadingLinear(benchmark::State& state) {
  RunVips(state, ColourPage(), [](VipsImage* in, VipsImage** out) {
    double a[3] = {245.0 / 206, 245.0 / 206, 235.0 / 206};
    double b[3] = {-14 * a[0], -14 * a[1], -14 * a[2]};
    return vips_linear(in, out, a, b, 3, "uchar", TRUE, nullptr);
  });
}

void BM_Vips_ColourMatrix(benchmark::State& state) {
  VipsImage* matrix = vips_image_new_matrix_from_array(3, 3, kMatrix, 9);
  RunVips(state, ColourPage(), [matrix](VipsImage* in, VipsImage** out) {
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
  RunVips(state, ColourPage(), [](VipsImage* in, VipsImage** out) {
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

int main(int argc, char** argv) { return BenchPage::Main(argc, argv); }
