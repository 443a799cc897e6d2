// Throughput of the image library's hot converters over a full 600 dpi
// letter colour page (5100 x 6600, 24 bits) in blocks of 64 lines, each
// beside libvips (single-threaded, no cache) doing the nearest operation on
// the same page. Bytes per second count the page bytes a run consumes.
#include "BenchPage.h"
#include "CGammaFilter.h"
#include "CHalftone.h"
#include "CScaling.h"
#include "CSpatialFilter.h"
#include "CToneFilter.h"

#include <algorithm>
#include <vector>

namespace {

using namespace BenchPage;

// Each static page is built on its first use and then shared, so generating it never falls inside
// a timed loop.
const Page& ColourPage() {
  static const Page page(24, kWidth, kHeight, 600);
  return page;
}

// Half the size at 300 dpi, 2550 × 3300, the source for enlarging back to 600 dpi.
const Page& ColourPage300() {
  static const Page page(24, kWidth / 2, kHeight / 2, 300);
  return page;
}

const Page& GrayPage() {
  static const Page page(8, kWidth, kHeight, 600);
  return page;
}

// The destination and the scaler are rebuilt in every iteration, so Reset and the buffer
// allocation are timed along with the conversion.
void Scale(benchmark::State& state, const Page& page, uint16_t target) {
  for (auto _ : state) {
    CDib destination;
    CScaling scaling;
    scaling.Reset(const_cast<CDib*>(&page.dib), &destination, target, CScaling::kModeExact);
    const int32_t room = scaling.CalcMaxDesBNLine(kBlock);
    // One buffer holds both the input block and what Convert writes back: its lines are the larger
    // of kBlock and CalcMaxDesBNLine(kBlock), its width the larger of the source and destination
    // line bytes.
    std::vector<uint8_t> work(static_cast<size_t>(std::max(room, kBlock)) *
                              std::max(page.stride, destination.GetLineByte()));
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(scaling.Convert(nullptr, block, lines, 1));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_Reduce600To300(benchmark::State& state) { Scale(state, ColourPage(), 300); }
void BM_Enlarge300To600(benchmark::State& state) { Scale(state, ColourPage300(), 600); }

void BM_ToneThreeChannels(benchmark::State& state) {
  const Page& page = ColourPage();
  // Three tone curves with different parameters, each bound to one channel by kRed + c, so the
  // channel constants must be consecutive; all three run over each block in turn.
  CGammaFilter red(0, 10, 0, 5, 0), green(5, 0, 0, -5, 0), blue(0, 0, 10, 0, 3);
  CToneFilter* filters[] = {&red, &green, &blue};
  for (int16_t c = 0; c < 3; ++c) {
    filters[c]->SetChannel(static_cast<int16_t>(CToneFilter::kRed + c));
    filters[c]->Reset(const_cast<CDib*>(&page.dib));
  }
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      for (CToneFilter* f : filters) f->Convert(block, lines);
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_Mask(benchmark::State& state) {
  const Page& page = ColourPage();
  CSpatialFilter filter;
  // state.range(0) is the mask number, 1 to 5 from DenseRange; the label puts the mask's name in
  // the report.
  filter.SetMask(static_cast<int>(state.range(0)));
  char name[16];
  CSpatialFilter::GetMaskName(static_cast<int>(state.range(0)), name);
  state.SetLabel(name);
  filter.Reset(const_cast<CDib*>(&page.dib));
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(filter.Convert(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

void BM_HalftoneTo1Bit(benchmark::State& state) {
  const Page& page = GrayPage();
  // The halftone and its destination are rebuilt each iteration over the 8-bit gray page, so their
  // setup is timed too.
  std::vector<uint8_t> work(static_cast<size_t>(kBlock) * page.stride);
  for (auto _ : state) {
    CDib destination;
    CHalftone halftone;
    halftone.SetPattern(int{0});
    halftone.Reset(const_cast<CDib*>(&page.dib), &destination);
    ForEachBlock(page, work, [&](uint8_t* block, int32_t lines) {
      benchmark::DoNotOptimize(halftone.Convert(block, lines));
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.Bytes()));
}

// ---- libvips: the same page, one thread, the result written to memory ----

void BM_Vips_Reduce600To300(benchmark::State& state) {
  RunVips(state, ColourPage(), [](VipsImage* in, VipsImage** out) {
    // Nearest-neighbour reduction by 2 in each direction, 5100 × 6600 to 2550 × 3300.
    return vips_reduce(in, out, 2.0, 2.0, "kernel", VIPS_KERNEL_NEAREST, nullptr);
  });
}

void BM_Vips_Enlarge300To600(benchmark::State& state) {
  RunVips(state, ColourPage300(), [](VipsImage* in, VipsImage** out) {
    // A linear kernel doubling 2550 × 3300 back to 5100 × 6600.
    return vips_resize(in, out, 2.0, "kernel", VIPS_KERNEL_LINEAR, nullptr);
  });
}

void BM_Vips_ToneThreeChannels(benchmark::State& state) {
  uint8_t tables[3][256];
  // Uses the same five parameters as the three CGammaFilter objects in BM_ToneThreeChannels, so
  // both sides apply the same curves.
  CGammaFilter::CalcTable(tables[0], 8, 0, 10, 0, 5, 0);
  CGammaFilter::CalcTable(tables[1], 8, 5, 0, 0, -5, 0);
  CGammaFilter::CalcTable(tables[2], 8, 0, 0, 10, 0, 3);
  std::vector<uint8_t> lutBytes(256 * 3);
  for (int i = 0; i < 256; ++i) {
    // Interleaved as a 256 × 1 image of 3 bands, entry i of channel c at byte i × 3 + c, so
    // vips_maplut maps band c through band c of the table.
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
  // Loads the same numbered mask as BM_Mask; its first nine weights form a 3 × 3 matrix, and the
  // divisor becomes the matrix scale, by which vips_conv divides each sum.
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
  // Pattern 0, the one set on CHalftone above, as an 8 × 8 one-band image.
  CHalftone::LoadPattern(0, cells, size);
  VipsImage* cell = vips_image_new_from_memory(cells, sizeof cells, 8, 8, 1, VIPS_FORMAT_UCHAR);
  RunVips(state, GrayPage(), [cell](VipsImage* in, VipsImage** out) {
    VipsImage* tiled = nullptr;
    // 638 × 826 tiles give 5104 × 6608, then the crop trims that to exactly 5100 × 6600;
    // relational MORE writes 255 where the page exceeds the pattern and 0 elsewhere, and || stops
    // at the first failing call, leaving cropped null if the crop fails.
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

// Each converter is registered next to its libvips counterpart so they sit side by side in the
// report; DenseRange(1, 5) runs the mask pair once per mask number.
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

int main(int argc, char** argv) { return BenchPage::Main(argc, argv); }
