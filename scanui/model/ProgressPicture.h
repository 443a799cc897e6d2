// The picture of a running scan: the incoming lines reduced to 30 pixels per
// inch, the place it takes in the progress window, and its "spross" file.
#pragma once

#include <cstdint>
#include <vector>

#include "ScanRecords.h"
#include "UiGeometry.h"

// Where a scan window of the given inches is drawn in a progress window of
// the given client size: the preview spans 12 inches of height and 23 cm of
// width; the picture is enlarged by half where that fits, and centred.
UiRect ProgressDisplayRect(double widthInches, double heightInches, int clientWidth, int clientHeight);

class ProgressPicture {
 public:
  static constexpr int kPixelsPerInch = 30;
  static constexpr int32_t kPixelsPerMetre = 1181;

  // A picture for the request's window and mode; false (and no picture) for a
  // window or resolution that leaves no pixel.
  bool Prepare(const ScanRequest& request, int clientWidth, int clientHeight);
  void Discard();
  bool Exists() const { return height_ > 0; }

  // Copies the rows that fall into a block of scanned lines as the session
  // delivers them (with the DIB order: red and blue swapped, the block's
  // rows last line first); returns the rows added.
  int AddLines(const uint8_t* lines, int count, int bytesPerLine);
  bool Complete() const { return Exists() && rowsDone_ >= height_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  int RowBytes() const { return rowBytes_; }
  int RowsDone() const { return rowsDone_; }
  // Rows top row first (no DIB order) or bottom row first (DIB order).
  bool TopDown() const { return !dibOrder_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const UiRect& Display() const { return display_; }
  // The part of the display rectangle that the rows done fill.
  UiRect ShownBand() const;

  // The 40-byte information header with the given height (negative for a
  // top-down picture).
  std::vector<uint8_t> InfoHeader(int32_t rows) const;
  // The whole "spross" file: file header, information header, the two
  // palette entries of a 1-bit picture, the pixels.
  std::vector<uint8_t> FileBytes() const;

 private:
  void CopyLine(const uint8_t* line, int bytesPerLine, uint8_t* row) const;
  uint8_t* Row(int memoryIndex) { return pixels_.data() + static_cast<size_t>(memoryIndex) * rowBytes_; }

  int width_ = 0, height_ = 0, bitCount_ = 0, rowBytes_ = 0;
  int resolution_ = 0, mode_ = 0;
  bool dibOrder_ = false;
  int64_t linesReceived_ = 0;
  int rowsDone_ = 0;
  UiRect display_;
  std::vector<uint8_t> pixels_;
};
