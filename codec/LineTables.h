#pragma once

#include <array>
#include <cstdint>

// Fixed tables of the line decoder: clamping of reconstructed sums, the
// residual maps of the quality levels and the edge predictor.
class LineTables {
 public:
  static constexpr int kQualityLevels = 5;   // 0 lossless, 1 to 4 lossy
  static constexpr int kSumMin = -128;       // ClampRow covers sums -128 ... 383
  static constexpr int kSumMax = 383;
  static constexpr int kResidualMax = 255;   // ResidualMap and Predictor cover -255 ... 255

  void Build();

  // Row q maps a sum s in kSumMin ... kSumMax to a pixel.
  const uint8_t* ClampRow(int q) const { return clampRows_[q].data() - kSumMin; }
  // Row q maps a received residual r (-255 ... 255) to the difference added to the prediction.
  const int32_t* ResidualMap(int q) const { return residualMaps_[q].data() + kResidualMax; }
  // Correction added to the last sample, indexed by t = c - b (-255 ... 255).
  const int32_t* Predictor() const { return predictor_.data() + kResidualMax; }

 private:
  std::array<std::array<uint8_t, kSumMax - kSumMin + 1>, kQualityLevels> clampRows_{};
  std::array<std::array<int32_t, 2 * kResidualMax + 1>, kQualityLevels> residualMaps_{};
  std::array<int32_t, 2 * kResidualMax + 1> predictor_{};
};
