// libFuzzer target: the scan_rect number lists on untrusted text. The input
// is the ScanParam text and, after the first zero byte, the ScanPost text.
// Whatever is read must lie within the format's limits and must read back the
// same after it is written.
#include "FuzzInput.h"
#include "ScanRectCodec.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string param = input.substr(0, split), post = split == std::string::npos ? "" : input.substr(split + 1);
  ScanAreaLimits limits;
  limits.oemGamma = 10;
  ScanRequest first{};
  ScanRectCodec::ParseScanArea(first, param, post, limits);
  const ScanParamBlock& p = first.Param;
  Check(p.Left >= 0.0f && p.Left <= 8.5f && p.Right >= 0.0f && p.Right <= 8.5f);
  Check(p.Top >= 0.0f && p.Top <= 11.7f && p.Bottom >= 0.0f && p.Bottom <= 11.7f);
  Check(p.Resolution >= 10 && p.Resolution <= 4800 && first.UserPattern == 0);
  ScanRequest second{};
  ScanRectCodec::ParseScanArea(second, ScanRectCodec::FormatScanParam(first), ScanRectCodec::FormatScanPost(first),
                               limits);
  Check(std::memcmp(&first, &second, sizeof first) == 0);
  return 0;
}
