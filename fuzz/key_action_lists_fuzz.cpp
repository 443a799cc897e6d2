// libFuzzer target: what the control center reads from other programs'
// files without range checks. The input is a ScanParam text, after the first
// zero byte a ScanPost text and after the second a command script. The lists
// are written back whole (18 and 33 numbers) and a script reads as one token
// per word.
#include "CommandScript.h"
#include "FuzzInput.h"
#include "ScanAreaLists.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {

std::string Part(const std::string& input, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = input.find('\0', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const size_t end = input.find('\0', start);
  return input.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

size_t Numbers(const std::string& list) { return static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const ScanRequest request = scan_area_lists::Decode(Part(input, 0), Part(input, 1));
  Check(Numbers(scan_area_lists::EncodeScanParam(request)) == 18);
  Check(Numbers(scan_area_lists::EncodeScanPost(request)) == 33);
  const std::string script = Part(input, 2);
  std::istringstream words(script);
  size_t count = 0;
  for (std::string word; words >> word;) ++count;
  Check(ParseCommandScript(script).size() == count);
  return 0;
}
