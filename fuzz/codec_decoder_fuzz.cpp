// Feeds arbitrary streams to the buffered line reader. The first bytes choose
// width, resolution, quality, delivery and read sizes; the rest is the stream.
// The stream is decoded twice, delivered whole and in pieces: both must give
// the same bytes and the same error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CLineDecoder.h"

namespace {

constexpr size_t kHeader = 8;

// What the refill serves during one decode.
struct Feed {
  const uint8_t* stream = nullptr;
  size_t size = 0;
  size_t next = 0;
  bool split = false;
  int firstChunk = 1;
  int secondChunk = 1;
  int calls = 0;
};

Feed feed;

int Deliver(uint8_t* address, int length, uint32_t) {
  size_t n = std::min(static_cast<size_t>(length), feed.size - feed.next);
  if (feed.split) n = std::min(n, static_cast<size_t>(feed.calls++ % 2 ? feed.secondChunk : feed.firstChunk));
  std::memcpy(address, feed.stream + feed.next, n);
  feed.next += n;
  return static_cast<int>(n);
}

// One reader for the whole run, as a library holds one: each decode starts with Begin.
CLineDecoder& Reader() {
  static CLineDecoder* reader = [] {
    auto* created = new CLineDecoder;
    if (!created->Init(Deliver)) std::abort();
    return created;
  }();
  return *reader;
}

struct Outcome {
  std::vector<uint8_t> bytes;
  CLineDecoder::Error error;
};

Outcome Decode(const uint8_t* params, const uint8_t* stream, size_t size, bool split) {
  const int width = ((params[0] << 8) | params[1]) % 5300;  // a few beyond the limit, and 0
  const int dpi = params[2] % 3 == 0 ? 300 : params[2] % 3 == 1 ? 600 : 400;
  const int quality = params[3] % 9;
  const int readLength = ((params[6] << 8) | params[7]) % 12000;
  feed = Feed{stream, size, 0, split, params[4] + 1, params[5] * 64 + 1, 0};

  CLineDecoder& reader = Reader();
  const bool accepted = reader.Begin(1, width, dpi, quality) == 1;
  Outcome outcome;
  std::vector<uint8_t> buffer(static_cast<size_t>(readLength));
  for (;;) {
    const int got = reader.Read(buffer.data(), readLength, 0);
    if (got < 0 || got > readLength || (!accepted && got != 0)) std::abort();
    outcome.bytes.insert(outcome.bytes.end(), buffer.begin(), buffer.begin() + got);
    if (got < readLength || got == 0) break;  // pieces never cut a read short: only the end of the stream does
  }
  outcome.error = reader.LastError();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const Outcome whole = Decode(data, data + kHeader, size - kHeader, false);
  const Outcome pieces = Decode(data, data + kHeader, size - kHeader, true);
  if (whole.bytes != pieces.bytes || whole.error != pieces.error) std::abort();
  return 0;
}
