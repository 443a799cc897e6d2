/*
 * Builds the small picture shown while a scan runs. Prepare sizes a 30-pixel-per-inch buffer for
 * the request's window and places it in the progress window. AddLines then samples each block of
 * incoming lines into that buffer, taking source units at resolution/30 per picture pixel.
 * ShownBand, InfoHeader and FileBytes read back what has been filled. AddLines does nothing until
 * Prepare has succeeded, and Discard clears the sizes so that Exists turns false.
 */
#include "ProgressPicture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr double kMaxWidthInches = 8.5, kMaxHeightInches = 11.7;
constexpr double kPreviewHeightInches = 12.0;
constexpr double kPreviewWidthInches = 9.055118110236;  // 23 cm

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

UiRect ProgressDisplayRect(double widthInches, double heightInches, int clientWidth, int clientHeight) {
  const double w = std::min(widthInches, kMaxWidthInches);
  const double h = std::min(heightInches, kMaxHeightInches);
  const double c = h * clientHeight / kPreviewHeightInches;
  const double d = clientWidth * w / kPreviewWidthInches;
  if (c <= 0 || d <= 0) return UiRect{};
  const double ratio = d / c;
  double width, height;
  if (c <= d) {
    width = 1.5 * d > clientWidth ? d : 1.5 * d;
    height = width / ratio;
  } else {
    height = 1.5 * c <= clientHeight ? 1.5 * c : c;
    width = ratio * height;
  }
  const int iw = static_cast<int>(width), ih = static_cast<int>(height);
  // The rectangle is centred, but never closer than one pixel to the left or top edge.
  const int left = std::max(1, (clientWidth - iw) / 2), top = std::max(1, (clientHeight - ih) / 2);
  return UiRect{left, top, left + iw, top + ih};
}

// Example: an 8.5 x 11 in colour window gives 255 x 330 pixels with 768-byte rows (765 rounded up
// to a multiple of four); line art gives 32-byte rows.
bool ProgressPicture::Prepare(const ScanRequest& request, int clientWidth, int clientHeight) {
  Discard();
  const ScanParamBlock& param = request.Param;
  const double widthInches = static_cast<double>(param.Right) - param.Left;
  const double heightInches = static_cast<double>(param.Bottom) - param.Top;
  const double width = widthInches * kPixelsPerInch, height = heightInches * kPixelsPerInch;
  // The negated comparisons also reject a NaN side.
  if (param.Resolution <= 0 || !(width >= 1 && width < 1e5) || !(height >= 1 && height < 1e5)) return false;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  resolution_ = param.Resolution;
  mode_ = param.ScanMode;
  dibOrder_ = request.DibOrder != 0;
  // Grey becomes 24-bit as well, each byte repeated three times.
  bitCount_ = mode_ == kScanLineArt || mode_ == kScanHalftone ? 1 : 24;
  rowBytes_ = (bitCount_ * width_ + 31) / 32 * 4;
  pixels_.assign(static_cast<size_t>(rowBytes_) * height_, 0);
  display_ = ProgressDisplayRect(widthInches, heightInches, clientWidth, clientHeight);
  return true;
}

void ProgressPicture::Discard() {
  width_ = height_ = bitCount_ = rowBytes_ = rowsDone_ = 0;
  linesReceived_ = 0;
  pixels_.clear();
  display_ = UiRect{};
}

int ProgressPicture::AddLines(const uint8_t* lines, int count, int bytesPerLine) {
  if (!Exists() || Complete() || !lines || count <= 0 || bytesPerLine <= 0) return 0;
  const int64_t first = linesReceived_;
  linesReceived_ += count;
  int added = 0;
  const auto sourceOf = [this](int64_t row) { return row * resolution_ / kPixelsPerInch; };
  while (rowsDone_ + added < height_ && sourceOf(rowsDone_ + added) < linesReceived_) ++added;
  if (added == 0) return 0;
  // In DIB order the newest row lies first in memory: older rows move on.
  if (dibOrder_) std::memmove(Row(added), Row(0), static_cast<size_t>(rowsDone_) * rowBytes_);
  for (int k = 0; k < added; ++k) {
    const int row = rowsDone_ + k;
    const int64_t offset = sourceOf(row) - first;
    const int64_t position = dibOrder_ ? count - 1 - offset : offset;
    if (position < 0 || position >= count) continue;
    // In DIB order the highest new row lands at memory row 0, just ahead of the older rows that
    // were moved down.
    const int memoryIndex = dibOrder_ ? added - 1 - k : row;
    CopyLine(lines + position * bytesPerLine, bytesPerLine, Row(memoryIndex));
  }
  rowsDone_ += added;
  return added;
}

// The row is cleared first, so pixels past the end of a short source line stay zero. Column i
// samples source pixel i·resolution/30. 1-bit pixels are packed most significant bit first. Colour
// swaps the first and third bytes unless DIB order is set.
void ProgressPicture::CopyLine(const uint8_t* line, int bytesPerLine, uint8_t* row) const {
  std::memset(row, 0, rowBytes_);
  for (int i = 0; i < width_; ++i) {
    const int64_t pixel = static_cast<int64_t>(i) * resolution_ / kPixelsPerInch;
    if (bitCount_ == 1) {
      if (pixel / 8 >= bytesPerLine) break;
      if (line[pixel / 8] & (0x80 >> (pixel % 8))) row[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    } else if (mode_ == kScanColour) {
      if (pixel * 3 + 2 >= bytesPerLine) break;
      const uint8_t* p = line + pixel * 3;
      row[i * 3] = dibOrder_ ? p[0] : p[2];
      row[i * 3 + 1] = p[1];
      row[i * 3 + 2] = dibOrder_ ? p[2] : p[0];
    } else {
      if (pixel >= bytesPerLine) break;
      std::memset(row + i * 3, line[pixel], 3);
    }
  }
}

UiRect ProgressPicture::ShownBand() const {
  if (!Exists()) return UiRect{};
  UiRect band = display_;
  // The bottom grows with the share of rows done: 110 of 330 rows in a 300-pixel-high display
  // reaches 100 pixels down.
  band.bottom = display_.top + static_cast<int>(static_cast<int64_t>(display_.Height()) * rowsDone_ / height_);
  return band;
}

std::vector<uint8_t> ProgressPicture::InfoHeader(int32_t rows) const {
  std::vector<uint8_t> header;
  Put32(header, 40);
  Put32(header, static_cast<uint32_t>(width_));
  Put32(header, static_cast<uint32_t>(TopDown() ? -rows : rows));
  Put16(header, 1);
  Put16(header, static_cast<uint16_t>(bitCount_));
  Put32(header, 0);
  Put32(header, static_cast<uint32_t>(rowBytes_ * rows));
  Put32(header, kPixelsPerMetre);
  Put32(header, kPixelsPerMetre);
  Put32(header, 0);
  Put32(header, 0);
  return header;
}

std::vector<uint8_t> ProgressPicture::FileBytes() const {
  // Pixel data follows the 14-byte file header and the 40-byte information header, plus 8 palette
  // bytes for a 1-bit picture.
  const uint32_t offset = bitCount_ == 1 ? 62 : 54;
  const uint32_t imageSize = static_cast<uint32_t>(pixels_.size());
  std::vector<uint8_t> file{'B', 'M'};
  Put32(file, offset + imageSize);
  Put32(file, 0);
  Put32(file, offset);
  const std::vector<uint8_t> info = InfoHeader(height_);
  file.insert(file.end(), info.begin(), info.end());
  // Palette entry 0 is black and entry 1 is white, so set bits show white.
  if (bitCount_ == 1) file.insert(file.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  file.insert(file.end(), pixels_.begin(), pixels_.end());
  return file;
}
