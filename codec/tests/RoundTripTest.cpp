/*
 * Encodes synthetic photo lines with LineEncoder for each geometry, quality and segment mode, then
 * decodes the bytes with CLineDecoder. The decoded pixels must equal the reconstruction the
 * encoder reported, and must stay within MaxError of the input. A second test requires the
 * automatic segment choice to cost no more bits than either forced mode.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CLineDecoder.h"
#include "LineEncoder.h"
#include "TestImage.h"
#include "TestStream.h"

namespace {

struct Geometry {
  int dpi, width;
};

// Widths around both segment lengths, the widest line and a full 300 and 600 dpi page.
const Geometry kGeometries[] = {{300, 1},    {300, 2},    {300, 1325}, {300, 1326}, {300, 2550}, {300, 5200},
                                {600, 2600}, {600, 2601}, {600, 2602}, {600, 5100}, {600, 5200}};
const int kQualities[] = {0, 1, 2, 3, 4, 7};
const LineEncoder::SegmentMode kModes[] = {LineEncoder::SegmentMode::kAuto, LineEncoder::SegmentMode::kCoded,
                                           LineEncoder::SegmentMode::kRaw};
// Several lines are encoded so that rows after the first are also decoded.
constexpr int kLines = 3;

}  // namespace

TEST(RoundTripTest, EveryQualityModeAndWidthDecodesToTheEncodersReconstruction) {
  // One decoder serves every combination; Init and Begin restart it on each new stream.
  auto decoder = std::make_unique<CLineDecoder>();
  for (const Geometry& g : kGeometries) {
    for (int quality : kQualities) {
      for (LineEncoder::SegmentMode mode : kModes) {
        LineEncoder encoder(g.width, g.dpi, quality, mode);
        std::vector<uint8_t> original, expected(static_cast<size_t>(g.width) * kLines);
        for (int row = 0; row < kLines; ++row) {
          const std::vector<uint8_t> line = PhotoLine(g.width, row);
          original.insert(original.end(), line.begin(), line.end());
          // EncodeLine writes the reconstruction the decoder must reproduce into this row of
          // expected.
          encoder.EncodeLine(line.data(), expected.data() + static_cast<size_t>(row) * g.width);
        }
        TestStream stream(encoder.Bytes());
        ASSERT_TRUE(decoder->Init(stream.Refill()));
        ASSERT_EQ(decoder->Begin(1, g.width, g.dpi, quality), 1);
        std::vector<uint8_t> decoded(expected.size());
        const int length = static_cast<int>(decoded.size());
        // All kLines rows are requested in a single Read, which must return the full length.
        ASSERT_EQ(decoder->Read(decoded.data(), length, 0), length)
            << "dpi " << g.dpi << " width " << g.width << " quality " << quality << " mode " << int(mode);
        ASSERT_EQ(decoded, expected) << "dpi " << g.dpi << " width " << g.width << " quality " << quality;
        int worst = 0;
        // worst is the largest absolute difference between a decoded pixel and the original.
        for (size_t i = 0; i < decoded.size(); ++i) worst = std::max(worst, std::abs(decoded[i] - original[i]));
        EXPECT_LE(worst, LineEncoder::MaxError(quality)) << "width " << g.width << " quality " << quality;
        // Qualities 0 and 7 must reproduce the input exactly.
        if (quality == 0 || quality == 7) {
          EXPECT_EQ(worst, 0);
        }
      }
    }
  }
}

TEST(RoundTripTest, AutomaticModeNeverCostsMoreThanEitherForcedMode) {
  for (int quality : kQualities) {
    LineEncoder automatic(5100, 600, quality), coded(5100, 600, quality, LineEncoder::SegmentMode::kCoded),
        raw(5100, 600, quality, LineEncoder::SegmentMode::kRaw);
    for (int row = 0; row < 5; ++row) {
      const std::vector<uint8_t> line = PhotoLine(5100, row);
      automatic.EncodeLine(line.data());
      coded.EncodeLine(line.data());
      raw.EncodeLine(line.data());
    }
    EXPECT_LE(automatic.BitCount(), coded.BitCount()) << quality;
    EXPECT_LE(automatic.BitCount(), raw.BitCount()) << quality;
    // Being strictly below the costlier forced mode shows the automatic choice does better than
    // that mode, not merely ties with it.
    EXPECT_LT(automatic.BitCount(), std::max(coded.BitCount(), raw.BitCount())) << quality;
  }
}
