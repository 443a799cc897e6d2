/*
 * Tests CLineDecoder against hand-built bit strings and against streams from LineEncoder. It
 * checks the pixels, the errors and how reads, the leftover line and refill deliveries interact.
 * The fixture opens a fresh TestStream and decoder, with decoding on, for each case. Read keeps
 * only the bytes the decoder returned, so a short read shows up as a shorter vector.
 */
#include "CLineDecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LineEncoder.h"
#include "TestImage.h"
#include "TestStream.h"

namespace {

// Eight characters, most significant bit first, e.g. 100 gives 01100100.
std::string Byte(int value) {
  std::string bits;
  for (int i = 7; i >= 0; --i) bits += (value >> i) & 1 ? '1' : '0';
  return bits;
}

std::string Ones(int count) { return std::string(static_cast<size_t>(count), '1'); }

struct Encoded {
  std::vector<uint8_t> stream;
  std::vector<uint8_t> pixels;  // what the decoder must produce, line after line
};

// Encodes `lines` rows of PhotoLine and keeps, row after row, the pixels the encoder reports for
// each.
Encoded EncodeLines(int width, int dpi, int quality, int lines,
                    LineEncoder::SegmentMode mode = LineEncoder::SegmentMode::kAuto) {
  LineEncoder encoder(width, dpi, quality, mode);
  Encoded out;
  out.pixels.resize(static_cast<size_t>(width) * lines);
  for (int row = 0; row < lines; ++row)
    encoder.EncodeLine(PhotoLine(width, row).data(), out.pixels.data() + static_cast<size_t>(row) * width);
  out.stream = encoder.Bytes();
  return out;
}

}  // namespace

class CLineDecoderTest : public ::testing::Test {
 protected:
  void Open(const std::vector<uint8_t>& bytes, int width, int dpi, int quality, std::vector<int> chunks = {}) {
    stream = std::make_unique<TestStream>(bytes, std::move(chunks));
    decoder = std::make_unique<CLineDecoder>();
    ASSERT_TRUE(decoder->Init(stream->Refill()));
    ASSERT_EQ(decoder->Begin(1, width, dpi, quality), 1);
  }
  void OpenBits(const std::string& bits, int width, int dpi, int quality) {
    Open(TestStream::FromBits(bits), width, dpi, quality);
  }
  std::vector<uint8_t> Read(int length) {
    std::vector<uint8_t> out(static_cast<size_t>(length));
    out.resize(static_cast<size_t>(decoder->Read(out.data(), length, 0)));
    return out;
  }

  std::unique_ptr<TestStream> stream;
  std::unique_ptr<CLineDecoder> decoder;
};

TEST_F(CLineDecoderTest, TwoReceivedBytesDecodeToThreePixels) {
  // 0x64 = 100 is the first sample; 0x98 = 1 001 1 000 is the coded mode bit, +1 and 0, giving
  // 100, 101, 101; the last three bits are never read.
  Open({0x64, 0x98}, 3, 600, 0);
  EXPECT_EQ(Read(3), (std::vector<uint8_t>{100, 101, 101}));
}

TEST_F(CLineDecoderTest, ShortLines) {
  // Examples: level 4 maps +1 to 2·4·1 - 1 = 7, so 100 becomes 107; level 2 maps -1 to -3, so 1
  // clamps to 0; a width of 1 reads one byte per line.
  struct Case {
    const char* name;
    int width, quality;
    std::string bits;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {"constant segment", 20, 0, Byte(77) + "1" + Ones(19), std::vector<uint8_t>(20, 77)},
      {"lossless wraps below 0", 2, 0, Byte(0) + "1 011", {0, 255}},
      {"level 1 clamps below 0", 2, 1, Byte(0) + "1 011", {0, 0}},
      {"level 2 clamps below 0", 2, 2, Byte(1) + "1 011", {1, 0}},
      {"level 2 clamps above 255", 2, 2, Byte(254) + "1 001", {254, 255}},
      {"level 4 spreads +1 to +7", 2, 4, Byte(100) + "1 001", {100, 107}},
      {"pixel copy keeps the low byte", 3, 7, Byte(5) + "1 011 000000000 11111111", {5, 255, 255}},
      {"raw segment", 3, 0, Byte(10) + "0" + Byte(0x05) + Byte(0xFB), {10, 15, 10}},
      {"one-sample lines have no mode bit", 1, 0, Byte(42) + Byte(43), {42, 43}},
  };
  for (const Case& c : cases) {
    OpenBits(c.bits, c.width, 600, c.quality);
    EXPECT_EQ(Read(static_cast<int>(c.pixels.size())), c.pixels) << c.name;
    EXPECT_EQ(decoder->LastError(), CLineDecoder::kNoError) << c.name;
  }
}

TEST_F(CLineDecoderTest, BeginChecksAndStoresParameters) {
  struct Case {
    int width, dpi, quality, accepted, segment, storedQuality;
    bool pixelCopy;
  } cases[] = {
      {1000, 600, 0, 1, 1000, 0, false}, {2000, 300, 3, 1, 1325, 3, false}, {5200, 600, 4, 1, 2600, 4, false},
      {1000, 300, 7, 1, 1000, 0, true},  {100, 600, 5, 0, 0, 0, false},    {100, 600, 6, 0, 0, 0, false},
      {100, 600, 8, 0, 0, 0, false},     {100, 600, -1, 0, 0, 0, false},   {0, 600, 0, 0, 0, 0, false},
      {5201, 600, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    TestStream input;
    CLineDecoder reader;
    ASSERT_TRUE(reader.Init(input.Refill()));
    EXPECT_EQ(reader.Begin(1, c.width, c.dpi, c.quality), c.accepted) << c.width << " " << c.quality;
    uint8_t buffer[8];
    // A refused Begin leaves the decoder unconfigured, so Read fails before asking the refill for
    // anything.
    if (!c.accepted) {
      EXPECT_EQ(reader.Read(buffer, 8, 0), 0);
      EXPECT_EQ(reader.LastError(), CLineDecoder::kBadParameters);
      EXPECT_EQ(input.Calls(), 0);
      continue;
    }
    // The segment is 1325 at 300 dpi or 2600 otherwise, capped by the width; quality 7 is stored
    // as 0 with pixel copy on.
    EXPECT_EQ(reader.SegmentLength(), c.segment);
    EXPECT_EQ(reader.Quality(), c.storedQuality);
    EXPECT_EQ(reader.PixelCopy(), c.pixelCopy);
  }
}

TEST_F(CLineDecoderTest, RefillSizeFollowsTheResolution) {
  Open({}, 100, 300, 0);
  EXPECT_EQ(decoder->RefillSize(), 0x8000);
  decoder->Begin(1, 100, 600, 0);
  EXPECT_EQ(decoder->RefillSize(), 0x10000);
  // 400 dpi keeps the 0x10000 set by the 600 dpi Begin.
  decoder->Begin(1, 100, 400, 0);
  EXPECT_EQ(decoder->RefillSize(), 0x10000);
  uint8_t buffer[100];
  // With an empty stream, one request of the full refill size is made with the wait passed
  // through, and nothing is decoded.
  EXPECT_EQ(decoder->Read(buffer, 100, 1234), 0);
  ASSERT_EQ(stream->Requests().size(), 1u);
  EXPECT_EQ(stream->Requests()[0], 0x10000);
  EXPECT_EQ(stream->LastWait(), 1234u);
}

TEST_F(CLineDecoderTest, SecondSegmentStartsAfreshFromItsOwnFirstSample) {
  // Segment 1 ends 0, 40, 80; a carried-over history would predict 94 after the 100.
  const std::string plus40 = "0000000101000";
  // Segment 1 is 0 followed by 1322 zero residuals, then +40 twice: 40, then 40 + 40 = 80. Segment
  // 2 is 100 and one zero residual.
  OpenBits(Byte(0) + "1" + Ones(1322) + plus40 + plus40 + Byte(100) + "1" + "1", 1327, 300, 0);
  const std::vector<uint8_t> line = Read(1327);
  ASSERT_EQ(line.size(), 1327u);
  EXPECT_EQ(decoder->SegmentLength(), 1325);
  EXPECT_EQ(line[1322], 0);
  EXPECT_EQ(line[1323], 40);
  EXPECT_EQ(line[1324], 80);
  EXPECT_EQ(line[1325], 100);
  EXPECT_EQ(line[1326], 100);
}

TEST_F(CLineDecoderTest, SegmentGeometry) {
  struct Case {
    int width, dpi;
    std::string bits;
    std::vector<uint8_t> pixels;
  } cases[] = {
      // 2000 at 300 dpi: 1325 + 675 samples, each segment with its own first sample.
      {2000, 300, Byte(10) + "1" + Ones(1324) + Byte(200) + "1" + Ones(674), {}},
      // 1326 at 300 dpi: a one-sample second segment has no mode bit; two lines back to back.
      {1326, 300, Byte(10) + "1" + Ones(1324) + Byte(99) + Byte(20) + "1" + Ones(1324) + Byte(98), {}},
      // 1000 at 600 dpi: one segment.
      {1000, 600, Byte(7) + "1" + Ones(999), {}},
  };
  // The second case has width 1326 = 1325 + 1, so Byte(99) alone forms the second segment.
  cases[0].pixels.assign(1325, 10);
  cases[0].pixels.insert(cases[0].pixels.end(), 675, 200);
  cases[1].pixels.assign(1325, 10);
  cases[1].pixels.push_back(99);
  cases[1].pixels.insert(cases[1].pixels.end(), 1325, 20);
  cases[1].pixels.push_back(98);
  cases[2].pixels.assign(1000, 7);
  for (const Case& c : cases) {
    OpenBits(c.bits, c.width, c.dpi, 0);
    EXPECT_EQ(Read(static_cast<int>(c.pixels.size())), c.pixels) << c.width;
    EXPECT_EQ(decoder->LastError(), CLineDecoder::kNoError);
  }
}

TEST_F(CLineDecoderTest, LeftoverServesTheRestOfTheLastLine) {
  const Encoded encoded = EncodeLines(3000, 600, 0, 3);
  Open(encoded.stream, 3000, 600, 0);
  // 4000 bytes of 3000-wide lines: the first line whole, 1000 of the second, and the other 2000
  // kept as leftover.
  const std::vector<uint8_t> first = Read(4000);
  EXPECT_EQ(first, std::vector<uint8_t>(encoded.pixels.begin(), encoded.pixels.begin() + 4000));
  EXPECT_EQ(decoder->LeftoverCount(), 2000);

  const uint64_t bits = decoder->BitsConsumed();
  const int calls = stream->Calls();
  // Served from the leftover alone: no bits consumed and no refill call.
  EXPECT_EQ(Read(1000), std::vector<uint8_t>(encoded.pixels.begin() + 4000, encoded.pixels.begin() + 5000));
  EXPECT_EQ(decoder->LeftoverCount(), 1000);
  EXPECT_EQ(decoder->BitsConsumed(), bits);
  EXPECT_EQ(stream->Calls(), calls);

  // 1000 leftover bytes plus the third line decoded straight into the remaining 3000.
  EXPECT_EQ(Read(4000), std::vector<uint8_t>(encoded.pixels.begin() + 5000, encoded.pixels.end()));
  EXPECT_EQ(decoder->LeftoverCount(), 0);
}

TEST_F(CLineDecoderTest, ReadOfNothingDecodesNothing) {
  const Encoded encoded = EncodeLines(100, 600, 0, 1);
  Open(encoded.stream, 100, 600, 0);
  // Length 0 returns before any decoding or refill.
  EXPECT_EQ(Read(0).size(), 0u);
  EXPECT_EQ(stream->Calls(), 0);
  EXPECT_EQ(decoder->BitsConsumed(), 0u);
  EXPECT_EQ(Read(100), encoded.pixels);
}

// However the input is cut into deliveries and the output into reads, the same
// lines come out; widest lines and raw segments need several deliveries each.
TEST_F(CLineDecoderTest, AnySplitGivesTheSameLines) {
  struct Case {
    int width, dpi, quality;
    LineEncoder::SegmentMode mode;
    std::vector<int> chunks;
    int readLength;
  } cases[] = {
      {5200, 600, 0, LineEncoder::SegmentMode::kRaw, {1}, 5200},
      {5200, 600, 0, LineEncoder::SegmentMode::kCoded, {3, 1, 2}, 4097},
      {5200, 300, 2, LineEncoder::SegmentMode::kAuto, {5}, 1},
      {2550, 300, 7, LineEncoder::SegmentMode::kAuto, {7, 4096}, 9999},
      {1326, 300, 4, LineEncoder::SegmentMode::kRaw, {1000}, 1326},
      {2601, 600, 1, LineEncoder::SegmentMode::kCoded, {}, 100000},
  };
  // Read length 1 decodes a line only when the leftover is empty, while 100000 decodes all four
  // lines in one read; 2601 at 600 dpi leaves a one-sample second segment.
  for (const Case& c : cases) {
    const Encoded encoded = EncodeLines(c.width, c.dpi, c.quality, 4, c.mode);
    Open(encoded.stream, c.width, c.dpi, c.quality, c.chunks);
    std::vector<uint8_t> out;
    for (;;) {
      const std::vector<uint8_t> piece = Read(c.readLength);
      out.insert(out.end(), piece.begin(), piece.end());
      // A short read means the input ran out inside a line, which is why the last error is
      // kStreamEnded.
      if (static_cast<int>(piece.size()) < c.readLength) break;
    }
    EXPECT_EQ(out, encoded.pixels) << c.width << " chunk " << (c.chunks.empty() ? 0 : c.chunks[0]);
    EXPECT_EQ(decoder->LastError(), CLineDecoder::kStreamEnded);
  }
}

// Raw values read from the last few bytes of a delivery once made the fill
// gather 64 bits, and the following skip shifted by the full register width.
TEST_F(CLineDecoderTest, RawValuesFromTheLastBytesOfADelivery) {
  const std::vector<uint8_t> bytes = {0x00, 0xF8, 0xFF, 0xFF, 0xCC, 0xEE, 0xFF, 0xF6, 0x01, 0x32, 0xFF, 0xFF, 0xEF};
  Open(bytes, 19, 600, 1);
  const std::vector<uint8_t> whole = Read(100);
  // The same bytes decoded again with chunks {1}; both runs must give the same 19 pixels.
  Open(bytes, 19, 600, 1, {1});
  EXPECT_EQ(whole.size(), 19u);
  EXPECT_EQ(Read(100), whole);
  EXPECT_EQ(decoder->LastError(), CLineDecoder::kStreamEnded);
}

TEST_F(CLineDecoderTest, StreamCutMidLineEndsShortAndResumesWhenMoreArrives) {
  const Encoded encoded = EncodeLines(1000, 600, 0, 3);
  const size_t cut = encoded.stream.size() * 5 / 6;  // inside the third line
  Open(std::vector<uint8_t>(encoded.stream.begin(), encoded.stream.begin() + cut), 1000, 600, 0);
  EXPECT_EQ(Read(3000), std::vector<uint8_t>(encoded.pixels.begin(), encoded.pixels.begin() + 2000));
  EXPECT_EQ(decoder->LastError(), CLineDecoder::kStreamEnded);
  // The partial third line was rewound to its start, so with no new input nothing comes out.
  EXPECT_EQ(Read(1000).size(), 0u);

  stream->Append(std::vector<uint8_t>(encoded.stream.begin() + cut, encoded.stream.end()));
  // The third line is decoded from its mark with the appended bytes, and the error from the short
  // read is cleared.
  EXPECT_EQ(Read(1000), std::vector<uint8_t>(encoded.pixels.begin() + 2000, encoded.pixels.end()));
  EXPECT_EQ(decoder->LastError(), CLineDecoder::kNoError);
}

TEST_F(CLineDecoderTest, CorruptStreamStopsUntilTheNextBegin) {
  struct Case {
    const char* name;
    int quality;
    std::string bits;
  } cases[] = {
      {"more than seven zeros", 0, Byte(9) + "1" + "00000000000000000 111111111111"},
      {"sum beyond the clamp row", 4, Byte(0) + "1" + "01000000010000000" + Ones(12)},
  };
  // The first bad line is 0, sign 0, seven zeros (the cap) and the magnitude 00000000, whose top
  // bit is 0. The second is 0, sign 1, seven zeros and magnitude 10000000 = 128; at level 4, -128
  // maps to -1023, a sum far below -128.
  for (const Case& c : cases) {
    const std::string goodLine = Byte(9) + "1" + Ones(12);
    OpenBits(goodLine + c.bits + goodLine, 13, 600, c.quality);
    // Only the good first line comes out.
    EXPECT_EQ(Read(39), std::vector<uint8_t>(13, 9)) << c.name;
    EXPECT_EQ(decoder->LastError(), CLineDecoder::kCorruptStream) << c.name;
    // Sticky: the good line after the corrupt one is never decoded.
    EXPECT_EQ(Read(13).size(), 0u) << c.name;
    EXPECT_EQ(decoder->LastError(), CLineDecoder::kCorruptStream) << c.name;
    decoder->Begin(1, 13, 600, c.quality);
    EXPECT_EQ(decoder->LastError(), CLineDecoder::kNoError) << c.name;
  }
}

TEST_F(CLineDecoderTest, RawModeReadsThroughTheRefill) {
  Open({1, 2, 3, 4, 5}, 100, 600, 0);
  // Begin with decoding off returns before any check, so width 0 is accepted.
  decoder->Begin(0, 0, 0, 0);
  EXPECT_EQ(Read(3), (std::vector<uint8_t>{1, 2, 3}));
  // A raw read forwards exactly the requested length to the refill.
  EXPECT_EQ(stream->Requests().back(), 3);
}

TEST_F(CLineDecoderTest, ReaderWithoutBuffersRefusesEverything) {
  TestStream input({1, 2, 3});
  CLineDecoder reader;
  uint8_t buffer[3] = {};
  // Before Init, Begin and Read both fail with kNotInitialised.
  EXPECT_EQ(reader.Begin(1, 100, 600, 0), 0);
  EXPECT_EQ(reader.Read(buffer, 3, 0), 0);
  EXPECT_EQ(reader.LastError(), CLineDecoder::kNotInitialised);
  ASSERT_TRUE(reader.Init(input.Refill()));
  // Release frees the block, so the reader is not ready again and never calls the refill.
  reader.Release();
  EXPECT_EQ(reader.Read(buffer, 3, 0), 0);
  EXPECT_EQ(input.Calls(), 0);
}
