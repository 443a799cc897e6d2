// The settings panel's and the preview's view of the scanner, answered with
// the scan user interface's driver layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PanelDriver.h"
#include "ScanAreaStore.h"
#include "UiDriver.h"

// Holds the tokens of the scanner port lock it took, and gives back the last.
class PortTokens {
 public:
  explicit PortTokens(UiDriver* driver) : driver_(driver) {}
  bool Take(int milliseconds);
  void Release();

 private:
  UiDriver* driver_;
  std::vector<PortToken> tokens_;
};

struct DriverQueries {
  std::function<int(int)> canScanner;
  std::function<std::vector<std::string>(bool filters)> nameList;
};

class UiDriverAdapter : public PanelDriver, public AreaScanner {
 public:
  UiDriverAdapter(UiDriver* driver, int16_t oemGamma, DriverQueries queries)
      : driver_(driver), oemGamma_(oemGamma), queries_(std::move(queries)), tokens_(driver) {}
  bool TakePortLock(int milliseconds) override;
  void ReleasePortLock() override;
  bool DefaultRequest(ScanRequest& request) override;

  // PanelDriver
  bool CanCorrectColours() override;
  bool Calibrate() override;
  bool ToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) override;
  bool Histogram(double* counts, int16_t toneSet) override;
  std::vector<std::string> FilterNames() override;
  std::vector<std::string> PatternNames() override;

  // AreaScanner
  std::string ModelName() override;
  bool ResolutionRange(int& minimum, int& maximum) override;
  int FilterCount() override;
  int PatternCount() override;

 private:
  UiDriver* driver_;
  int16_t oemGamma_;
  DriverQueries queries_;
  PortTokens tokens_;
};
