/*
 * Checks that decoding one code entry through the lookup table (RunCodeEntry) gives the same
 * values, bit count and result as decoding code by code (DecodeCode). A Reader points one decoder
 * at fresh bytes before each decode. ByTable and ByCode each run one path and gather what it
 * returned into a Decoded. One test works through hand-picked windows, one tries all 512 nine-bit
 * windows with varied tails, and one covers runs of more than seven zeros.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CLineDecoder.h"
#include "TestStream.h"

namespace {

// One decoder, restarted at the start of each bit string.
class Reader {
 public:
  // Init receives the refill only once. Reset later assigns into this same TestStream object, so
  // the lambda's captured this stays valid across restarts.
  Reader() : decoder_(std::make_unique<CLineDecoder>()) { decoder_->Init(stream_.Refill()); }
  CLineDecoder& At(const std::vector<uint8_t>& bytes) {
    stream_.Reset(bytes);
    decoder_->Begin(1, 100, 600, 0);
    return *decoder_;
  }

 private:
  TestStream stream_;
  std::unique_ptr<CLineDecoder> decoder_;
};

struct Decoded {
  int result = 0;  // values emitted, 0 at the end of the stream, -1 corrupt
  std::vector<int> values;
  uint64_t bits = 0;
};

Decoded ByTable(Reader& reader, const std::vector<uint8_t>& bytes) {
  CLineDecoder& decoder = reader.At(bytes);
  int16_t values[CodeEntry::kStoreSlots] = {};
  Decoded out;
  out.result = decoder.RunCodeEntry(values);
  // On corruption one value is still kept, so the capped value from both paths can be compared. At
  // end of stream (result 0) none is kept.
  out.values.assign(values, values + (out.result < 0 ? 1 : out.result));
  out.bits = decoder.BitsConsumed();
  return out;
}

Decoded ByCode(Reader& reader, const std::vector<uint8_t>& bytes, int count) {
  CLineDecoder& decoder = reader.At(bytes);
  Decoded out;
  for (int i = 0; i < count; ++i) {
    int16_t value = 0;
    out.result = decoder.DecodeCode(&value);
    // End of stream returns before bits is filled, so bits stays 0. Callers skip the values and
    // bits comparison in that case.
    if (out.result == 0) return out;
    out.values.push_back(value);
    if (out.result < 0) break;
  }
  // A run of positive results is reported as count, the same figure RunCodeEntry gives for the
  // values it emits. A negative result is left as is.
  if (out.result > 0) out.result = count;
  out.bits = decoder.BitsConsumed();
  return out;
}

std::string WindowBits(int window) {
  std::string bits;
  // Nine bits, most significant first: window 5 gives "000000101".
  for (int i = 8; i >= 0; --i) bits += (window >> i) & 1 ? '1' : '0';
  return bits;
}

}  // namespace

TEST(CodeTableTest, WorkedWindows) {
  Reader reader;
  struct Case {
    const char* bits;
    std::vector<int> values;
    uint64_t consumed;
  } cases[] = {
      {"111111111", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
      {"100101100", {0, 1, -1}, 7},
      {"000001000", {8}, 9},
      {"000000000 11111111", {255}, 17},
      {"010000000 10000000", {-128}, 17},
      {"000000001 000000", {64}, 15},      // z = 6
      {"000001111 0", {15}, 9},           // z = 3 still fits the window
      {"000000101 01", {21}, 11},          // z = 4: the magnitude runs past the window
  };
  for (const Case& c : cases) {
    // The trailing sixteen ones mean any read past the case sees ones instead of the end of the
    // stream. They do not count in consumed.
    const std::vector<uint8_t> bytes = TestStream::FromBits(std::string(c.bits) + " 11111111 11111111");
    const Decoded table = ByTable(reader, bytes);
    // The code path decodes exactly as many codes as the table is expected to emit.
    const Decoded code = ByCode(reader, bytes, static_cast<int>(c.values.size()));
    EXPECT_EQ(table.values, c.values) << c.bits;
    EXPECT_EQ(table.bits, c.consumed) << c.bits;
    EXPECT_EQ(code.values, c.values) << c.bits;
    EXPECT_EQ(code.bits, c.consumed) << c.bits;
  }
}

// The table is only an acceleration: for every window and many following bits
// it yields the values, bit count and corruption verdict of code-by-code decoding.
TEST(CodeTableTest, EveryWindowMatchesCodeByCodeDecoding) {
  Reader reader;
  // A fixed seed keeps the random tails the same on every run.
  std::mt19937 random(7);
  for (int window = 0; window < 512; ++window) {
    std::vector<std::string> tails = {"", "0", "1", "00000000", "11111111", "0000000000000000", "1111111111111111"};
    for (int k = 0; k < 6; ++k) {
      std::string tail;
      for (int i = 0; i < 24; ++i) tail += random() & 1 ? '1' : '0';
      tails.push_back(tail);
    }
    for (const std::string& tail : tails) {
      const std::vector<uint8_t> bytes = TestStream::FromBits(WindowBits(window) + tail);
      const Decoded table = ByTable(reader, bytes);
      // When the table reports end of stream or corruption, a single code is decoded, so the two
      // results are compared like for like.
      const Decoded code = ByCode(reader, bytes, table.result > 0 ? table.result : 1);
      ASSERT_EQ(table.result, code.result) << "window " << window << " tail " << tail;
      // At end of stream ByCode leaves bits at 0 and may hold no values, so only the result is
      // compared.
      if (table.result == 0) continue;
      ASSERT_EQ(table.values, code.values) << "window " << window << " tail " << tail;
      ASSERT_EQ(table.bits, code.bits) << "window " << window << " tail " << tail;
    }
  }
}

TEST(CodeTableTest, MoreThanSevenZerosIsCappedAndReportedInBothPaths) {
  Reader reader;
  // Each input opens with a window of more than seven zeros. Both paths must report -1 after
  // consuming 17 bits.
  for (const char* bits : {"000000000 00000011", "010000000 0"}) {
    const std::vector<uint8_t> bytes = TestStream::FromBits(std::string(bits) + " 1111111111111111");
    const Decoded table = ByTable(reader, bytes);
    const Decoded code = ByCode(reader, bytes, 1);
    EXPECT_EQ(table.result, -1) << bits;
    EXPECT_EQ(code.result, -1) << bits;
    EXPECT_EQ(table.values, code.values) << bits;
    EXPECT_EQ(table.bits, 17u) << bits;
    EXPECT_EQ(code.bits, 17u) << bits;
  }
}
