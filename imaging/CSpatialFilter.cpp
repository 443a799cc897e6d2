/*
 * Filters gray and 24-bit blocks in place with a 3 x 3 mask. SetMask picks a built-in mask from
 * MaskData or takes user weights, Reset binds the picture and allocates the result ring and sum
 * buffers, and Convert sends each block through ProcessScanFilter. On the first block after a mask
 * change, PrepareMapping chooses how sums become bytes. FilterLine then sums each line through
 * SumLine and maps the sums, and ProcessScanFilter writes the results back one line late. Any mask
 * but id 0 needs a Reset before Convert.
 */
#include "CSpatialFilter.h"

#include "AllocZeroed.h"
#include "NameList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const int16_t CSpatialFilter::MaskCount = 6;

const char CSpatialFilter::MaskNames[48] = "None\0Average\0Blur\0Sharp\0Edge Enhance\0DeScreen\0";

const int32_t CSpatialFilter::MaskData[57] = {
    0, 0,                                    // None
    3, 12, 1, 1, 1, 1, 4, 1, 1, 1, 1,        // Average
    3, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1,         // Blur
    3, 1, 0, -1, 0, -1, 5, -1, 0, -1, 0,     // Sharp
    3, 1, -1, -1, -1, -1, 9, -1, -1, -1, -1, // Edge Enhance
    3, 20, 2, 1, 2, 1, 8, 1, 2, 1, 2,        // DeScreen
};

namespace {

constexpr int kUserId = 6;
constexpr int kTaps = 9;                  // filtering reads the first nine weights as 3 x 3

int64_t MagnitudeOf(const int32_t* weights) {
  int64_t sum = 0;
  for (int i = 0; i < kTaps; ++i) sum += std::llabs(weights[i]);
  return sum;
}

}  // namespace

// Walks MaskData record by record; a record of size N spans 2 + N x N entries, so for id 2 the
// walk skips None (2) and Average (11) and starts at entry 13. `weights` must hold N x N entries;
// id 0 has size 0, so nothing is copied and the divisor is 0.
int CSpatialFilter::LoadMask(int id, int32_t* weights, int16_t& size, int32_t& divisor) {
  if (id < 0 || id >= MaskCount) return 0;
  const int32_t* p = MaskData;
  for (int i = 0; i < id; ++i) p += 2 + p[0] * p[0];
  size = static_cast<int16_t>(p[0]);
  divisor = p[1];
  std::memcpy(weights, p + 2, sizeof(int32_t) * static_cast<size_t>(size * size));
  return 1;
}

int CSpatialFilter::LoadMask(const char* name, int32_t* weights, int16_t& size, int32_t& divisor) {
  // An unknown name gives id -1, which the range test turns into 0.
  return LoadMask(GetMaskID(name), weights, size, divisor);
}

int16_t CSpatialFilter::EnumMasks(char* buffer) {
  // Copies all 48 bytes, the ending empty name included, so the buffer needs that room; a null
  // buffer only returns the count.
  if (buffer) std::memcpy(buffer, MaskNames, sizeof MaskNames);
  return MaskCount;
}

int16_t CSpatialFilter::GetMaskID(const char* name) { return static_cast<int16_t>(FindListName(MaskNames, name)); }

// The buffer must hold the longest name with its zero byte; a null buffer only tests the id.
int CSpatialFilter::GetMaskName(int id, char* buffer) {
  if (id < 0 || id > kUserId) return 0;
  const char* name = id == kUserId ? "" : ListNameAt(MaskNames, id);
  if (buffer) std::strcpy(buffer, name);
  return 1;
}

int CSpatialFilter::SetMask(int id) {
  // Loads into locals first, so a refused id leaves the current mask untouched.
  int32_t weights[kMaxSize * kMaxSize] = {};
  int16_t size = 0;
  int32_t divisor = 0;
  if (!LoadMask(id, weights, size, divisor)) return 0;
  std::memcpy(m_weights, weights, sizeof m_weights);
  m_size = size;
  m_divisor = divisor;
  m_id = static_cast<int16_t>(id);
  // Forces the next block to rebuild the mapping for the new weights.
  m_prepared = false;
  return 1;
}

int CSpatialFilter::SetMask(const char* name) { return SetMask(GetMaskID(name)); }

int CSpatialFilter::SetMask(const int32_t* weights, int16_t size, int32_t divisor) {
  if (!weights || size < 1 || size > kMaxSize) return 0;
  // Zero-filled, so a mask smaller than 3 x 3 leaves the rest of the nine taps at 0.
  int32_t store[kMaxSize * kMaxSize] = {};
  std::memcpy(store, weights, sizeof(int32_t) * static_cast<size_t>(size * size));
  // Bounds every 32-bit sum: nine weights of 1 give 255 x 9 = 2295, and a mask whose magnitudes
  // add up past 8421504 is refused.
  if (255 * MagnitudeOf(store) > INT32_MAX) return 0;
  std::memcpy(m_weights, store, sizeof m_weights);
  m_size = size;
  m_divisor = divisor;
  m_id = kUserId;
  m_prepared = false;
  return 1;
}

int16_t CSpatialFilter::GetMask(int32_t* weights, int32_t* divisor) const {
  // Copies only when both pointers are given; the size is returned either way, and it is 0 before
  // any mask is set.
  if (weights && divisor) {
    std::memcpy(weights, m_weights, sizeof(int32_t) * static_cast<size_t>(m_size * m_size));
    *divisor = m_divisor;
  }
  return m_size;
}

// The ring holds the two result lines that the one-line delay needs,
// whatever the mask's size.
int CSpatialFilter::Reset(CDib* source) {
  if (!source || source->IsColourMapped()) return 0;
  m_source = source;
  m_linesDone = 0;
  const size_t lineBytes = static_cast<size_t>(source->GetLineByte());
  // Each sum buffer gets one line's worth of entries; && stops at the first failed allocation and
  // 0 is returned.
  return AllocZeroed(m_ring, 2 * lineBytes) && AllocZeroed(m_sums16, lineBytes) && AllocZeroed(m_sums32, lineBytes)
             ? 1
             : 0;
}

int CSpatialFilter::Convert(uint8_t* block, int32_t lines) {
  // Returns before the source check, so id 0 works even without Reset.
  if (m_id == 0) return 1;
  if (!m_source || !block) return 0;
  switch (m_source->GetNBit()) {
    case 8: return ConvertGray8(block, lines);
    case 24: return Convert24(block, lines);
    default: return 0;
  }
}

// Divisor 2 or more: (sum + divisor / 2) / divisor; 1 or less: the sum
// itself. Either way held within 0 to 255.
uint8_t CSpatialFilter::Value(int32_t sum) const {
  // Example: divisor 9 and sum 1000 give (1000 + 4) / 9 = 111; divisor 1 and sum -50 clamp to 0.
  const int32_t v = m_divisor >= 2 ? (sum + m_divisor / 2) / m_divisor : sum;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Every sum a mask can make lies between 255 x (its negative weights) and
// 255 x (its positive weights). Masks whose sums fit 16 bits (every built-in
// one) run on 16-bit lanes; the division by the divisor becomes a multiply
// and shift where that is exact for every possible sum (checked here).
void CSpatialFilter::PrepareMapping() {
  int64_t lowest = 0, highest = 0;
  // Weights of each sign times 255 bound the sums. For Sharp, lowest is -1020 and highest is 1275;
  // with divisor 1 the mask runs narrow with Clamp.
  for (int i = 0; i < kTaps; ++i) (m_weights[i] < 0 ? lowest : highest) += 255 * static_cast<int64_t>(m_weights[i]);
  // Half is counted because Divide and Value add it before dividing.
  const int32_t half = m_divisor >= 2 ? m_divisor / 2 : 0;
  m_narrow = lowest >= INT16_MIN && highest + half <= INT16_MAX;
  m_mapping = Mapping::Direct;
  m_prepared = true;
  // Wide masks keep Direct and use 32-bit sums.
  if (!m_narrow) return;
  if (m_divisor <= 1) {
    m_mapping = Mapping::Clamp;
    return;
  }
  // Only masks with no negative sums may divide by multiplying; shift is the smallest with 2^shift
  // at least the divisor, so divisor 20 gives 5.
  if (lowest == 0 && m_divisor <= INT16_MAX) {
    int shift = 0;
    while ((1 << shift) < m_divisor) ++shift;
    const uint32_t multiplier = static_cast<uint32_t>(((uint64_t{1} << (16 + shift)) + m_divisor - 1) / m_divisor);
    bool exact = multiplier <= UINT16_MAX;
    // Tries every reachable sum plus half, and keeps Divide only if the multiplier fits 16 bits
    // and the multiply and shift match integer division for every value.
    for (int32_t v = 0; exact && v <= highest + half; ++v) exact = ((v * multiplier) >> 16 >> shift) == uint32_t(v / m_divisor);
    if (exact) {
      m_multiplier = static_cast<uint16_t>(multiplier);
      m_shift = shift;
      m_mapping = Mapping::Divide;
      return;
    }
  }
  // One byte per possible sum; DeScreen's sums 0 to 5100 give 5101 entries. A failed allocation
  // leaves the mapping at Direct.
  if (!AllocZeroed(m_values, static_cast<size_t>(highest - lowest + 1))) return;
  m_lowestSum = static_cast<int32_t>(lowest);
  for (int64_t v = lowest; v <= highest; ++v) m_values[static_cast<size_t>(v - lowest)] = Value(static_cast<int32_t>(v));
  m_mapping = Mapping::Table;
}

// Neighbours `step` bytes away, the pixel itself at the line's ends. The
// inner span has no edge tests, so the compiler can vectorise it.
template <typename Sum>
void CSpatialFilter::SumLine(const uint8_t* upper, const uint8_t* centre, const uint8_t* lower, Sum* sums,
                             int32_t bytes, int32_t step) const {
  // Only the first nine weights are read, row by row: 0 to 2 weigh the upper line, 3 to 5 the
  // centre line and 6 to 8 the lower line.
  const Sum w0 = static_cast<Sum>(m_weights[0]), w1 = static_cast<Sum>(m_weights[1]),
            w2 = static_cast<Sum>(m_weights[2]), w3 = static_cast<Sum>(m_weights[3]),
            w4 = static_cast<Sum>(m_weights[4]), w5 = static_cast<Sum>(m_weights[5]),
            w6 = static_cast<Sum>(m_weights[6]), w7 = static_cast<Sum>(m_weights[7]),
            w8 = static_cast<Sum>(m_weights[8]);
  auto tap = [=](int32_t i, int32_t left, int32_t right) {
    // Products are computed in int and cast back to Sum; for int16_t this keeps the sum only
    // because PrepareMapping chose 16 bits when every sum fits.
    return static_cast<Sum>(w0 * upper[left] + w1 * upper[i] + w2 * upper[right] + w3 * centre[left] +
                            w4 * centre[i] + w5 * centre[right] + w6 * lower[left] + w7 * lower[i] +
                            w8 * lower[right]);
  };
  // At least step, so the spans never overlap: with step 3 and 2 bytes, only the first loop runs.
  const int32_t innerEnd = std::max(step, bytes - step);
  // With step 3 and 12 bytes, bytes 0 to 2 use themselves as the left neighbour, 3 to 8 use both
  // neighbours, and 9 to 11 use themselves as the right neighbour.
  for (int32_t i = 0; i < std::min(step, bytes); ++i) sums[i] = tap(i, i, i + step < bytes ? i + step : i);
  for (int32_t i = step; i < innerEnd; ++i) sums[i] = tap(i, i - step, i + step);
  for (int32_t i = innerEnd; i < bytes; ++i) sums[i] = tap(i, i >= step ? i - step : i, i);
}

void CSpatialFilter::FilterLine(const uint8_t* upper, const uint8_t* centre, const uint8_t* lower, uint8_t* out,
                                int32_t bytes, int32_t step) {
  if (!m_narrow) {
    int32_t* sums = m_sums32.data();
    SumLine(upper, centre, lower, sums, bytes, step);
    for (int32_t i = 0; i < bytes; ++i) out[i] = Value(sums[i]);
    return;
  }
  int16_t* sums = m_sums16.data();
  SumLine(upper, centre, lower, sums, bytes, step);
  switch (m_mapping) {
    case Mapping::Clamp:
      for (int32_t i = 0; i < bytes; ++i) {
        // Divisor 1 or less, so the sum is the value: -40 becomes 0 and 300 becomes 255.
        out[i] = static_cast<uint8_t>(sums[i] < 0 ? 0 : sums[i] > 255 ? 255 : sums[i]);
      }
      break;
    case Mapping::Divide: {
      const uint16_t half = static_cast<uint16_t>(m_divisor / 2), multiplier = m_multiplier;
      const int shift = m_shift;
      for (int32_t i = 0; i < bytes; ++i) {
        // Sums here are never negative, and highest + half was checked against INT16_MAX, so this
        // addition cannot wrap.
        const uint16_t v = static_cast<uint16_t>(sums[i] + half);
        const uint16_t q = static_cast<uint16_t>(static_cast<uint16_t>((static_cast<uint32_t>(v) * multiplier) >> 16) >> shift);
        out[i] = static_cast<uint8_t>(q > 255 ? 255 : q);
      }
      break;
    }
    case Mapping::Table: {
      // The base is shifted so that a sum indexes directly: a sum equal to m_lowestSum reads entry
      // 0.
      const uint8_t* values = m_values.data() - m_lowestSum;
      for (int32_t i = 0; i < bytes; ++i) out[i] = values[sums[i]];
      break;
    }
    case Mapping::Direct:
      // Narrow masks reach Direct only when the table could not be allocated.
      for (int32_t i = 0; i < bytes; ++i) out[i] = Value(sums[i]);
      break;
  }
}

// Results go back one line late through the ring, so that every line is
// computed from unfiltered neighbours; block borders act as picture edges.
int CSpatialFilter::ProcessScanFilter(uint8_t* block, int32_t lines) {
  const int32_t lineBytes = m_source->GetLineByte();
  const size_t stride = static_cast<size_t>(lineBytes);
  // Refuses when Reset's allocation left the ring short of two lines.
  if (m_ring.size() < 2 * stride) return 0;
  // The mapping is built lazily, on the first block after a mask change.
  if (!m_prepared) PrepareMapping();
  // Samples of the same colour are 3 bytes apart in 24-bit lines and 1 byte apart in gray lines.
  const int32_t step = m_source->GetNBit() == 24 ? 3 : 1;
  // Only pixel bytes are filtered; the line's padding is left as it is.
  const int32_t bytes = m_source->GetWByte();
  for (int32_t k = 0; k < lines; ++k) {
    uint8_t* centre = block + k * stride;
    const uint8_t* upper = k > 0 ? centre - stride : centre;
    const uint8_t* lower = k + 1 < lines ? centre + stride : centre;
    FilterLine(upper, centre, lower, m_ring.data() + (k & 1) * stride, bytes, step);
    if (k > 0) std::memcpy(centre - stride, m_ring.data() + ((k - 1) & 1) * stride, static_cast<size_t>(bytes));
  }
  // No later line reads the last line, so its result is written after the loop.
  if (lines > 0) {
    std::memcpy(block + (lines - 1) * stride, m_ring.data() + ((lines - 1) & 1) * stride, static_cast<size_t>(bytes));
  }
  m_linesDone += lines;
  // Returns the line bytes, not a count of lines.
  return lineBytes;
}
