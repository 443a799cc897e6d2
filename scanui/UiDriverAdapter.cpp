/*
 * Answers the settings panel's and the area scanner's questions by forwarding to the UiDriver and
 * to two query callbacks. The driver's nonzero int results become bools. When the driver pointer
 * or a callback is missing, each method falls back to false, an empty result or a fixed count.
 * Port lock tokens are kept on a stack in PortTokens, so releases give tokens back in the reverse
 * order of the takes.
 */
#include "UiDriverAdapter.h"

#include "zqoem32.h"

namespace {

constexpr int kCanCorrectColours = 1018;
// Counts used when the name-list callback is missing or returns no names.
constexpr int kFilterCount = 6, kPatternCount = 12;

}  // namespace

// Fails without a driver, or when the driver gives a null token within the wait. Only a successful
// take pushes a token, so each Release pairs with one good Take.
bool PortTokens::Take(int milliseconds) {
  if (!driver_) return false;
  const PortToken token = driver_->SH_GetScanPort(static_cast<uint32_t>(milliseconds));
  if (!token) return false;
  tokens_.push_back(token);
  return true;
}

// Tokens are only pushed when driver_ is set, so a non-empty stack implies a driver. The newest
// token goes back first, and a Release with nothing taken does nothing.
void PortTokens::Release() {
  if (tokens_.empty()) return;
  driver_->SH_ReleaseScanPort(tokens_.back());
  tokens_.pop_back();
}

bool UiDriverAdapter::TakePortLock(int milliseconds) { return tokens_.Take(milliseconds); }
void UiDriverAdapter::ReleasePortLock() { tokens_.Release(); }

bool UiDriverAdapter::DefaultRequest(ScanRequest& request) {
  return driver_ && driver_->GetDefaultRequest(&request, oemGamma_) != 0;
}

bool UiDriverAdapter::CanCorrectColours() {
  return queries_.canScanner && queries_.canScanner(kCanCorrectColours) != 0;
}

bool UiDriverAdapter::Calibrate() { return driver_ && driver_->SS_Calibrate(0) != 0; }

bool UiDriverAdapter::ToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
  return driver_ && driver_->SS_GetToneTable(table, a, b, c, d, e) != 0;
}

bool UiDriverAdapter::Histogram(double* counts, int16_t toneSet) {
  return driver_ && driver_->SS_GetHistoCount(counts, toneSet) != 0;
}

std::vector<std::string> UiDriverAdapter::FilterNames() {
  return queries_.nameList ? queries_.nameList(true) : std::vector<std::string>{};
}

std::vector<std::string> UiDriverAdapter::PatternNames() {
  return queries_.nameList ? queries_.nameList(false) : std::vector<std::string>{};
}

// Maps the driver's init key to the OEM model name. When the OEM layer has no name, the key itself
// is returned; without a driver or a key the result is empty.
std::string UiDriverAdapter::ModelName() {
  if (!driver_) return "";
  const std::string key = driver_->SH_GetInitKey();
  if (key.empty()) return "";
  const char* name = OEM_GetOEMModelName(key.c_str());
  return name ? name : key;
}

bool UiDriverAdapter::ResolutionRange(int& minimum, int& maximum) {
  ScannerCaps caps{};
  if (!driver_ || !driver_->SH_GetScannerCaps(&caps)) return false;
  minimum = caps.ScanDPImin;
  maximum = caps.ScanDPImax;
  return true;
}

// Fetches the whole list only to count it. An empty list or a missing callback gives kFilterCount,
// 6.
int UiDriverAdapter::FilterCount() {
  const size_t count = queries_.nameList ? queries_.nameList(true).size() : 0;
  return count ? static_cast<int>(count) : kFilterCount;
}

int UiDriverAdapter::PatternCount() {
  const size_t count = queries_.nameList ? queries_.nameList(false).size() : 0;
  return count ? static_cast<int>(count) : kPatternCount;
}
