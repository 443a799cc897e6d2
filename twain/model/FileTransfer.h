// The file transfer: the image as a bottom-up BMP file, band by band.
#pragma once

#include "BandLoop.h"

#include <cstdio>
#include <string>

// Writes the file header, the information header and the palette.
bool WriteBmpHeader(std::FILE* file, const BmpInfoHeader& header, int32_t lineBytes, int32_t height);

class FileTransfer {
 public:
  explicit FileTransfer(BandLoop& loop) : loop_(loop) {}
  XferResult ScanToBmpFile(const std::string& name, BmpInfoHeader& header);

 private:
  XferResult Fail(int16_t textId);
  XferResult Write(std::FILE* file, const BmpInfoHeader& header);

  BandLoop& loop_;
};
