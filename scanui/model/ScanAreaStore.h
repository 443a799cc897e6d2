// Reads and writes the scan areas of section scan_rect (and the model name
// they were written for) through a profile and the scanner's answers.
#pragma once

#include <string>
#include <vector>

#include "ScanRectCodec.h"

class AreaProfile {
 public:
  virtual ~AreaProfile() = default;
  virtual int GetInt(const char* section, const std::string& key, int defaultValue) = 0;
  virtual std::string GetString(const char* section, const std::string& key) = 0;
  virtual void WriteInt(const char* section, const std::string& key, int value) = 0;
  virtual void WriteString(const char* section, const std::string& key, const std::string& value) = 0;
};

// What the reader asks the driver, all under one hold of the scanner port lock.
class AreaScanner {
 public:
  virtual ~AreaScanner() = default;
  virtual bool TakePortLock(int milliseconds) = 0;
  virtual void ReleasePortLock() = 0;
  // The display name of the connected model ("" when unknown).
  virtual std::string ModelName() = 0;
  virtual bool ResolutionRange(int& minimum, int& maximum) = 0;
  virtual bool DefaultRequest(ScanRequest& request) = 0;
  virtual int FilterCount() = 0;
  virtual int PatternCount() = 0;
};

struct StoredArea {
  ScanRequest request{};
  int16_t width = 100, height = 100, x = 20, y = 20;
};

struct StoredAreas {
  int activeIndex = 0;
  int zoom = 1;
  std::vector<StoredArea> areas;
};

constexpr int kMaxScanAreas = 100;
constexpr int kPortLockWaitMs = 15000;

class ScanAreaStore {
 public:
  ScanAreaStore(AreaProfile& profile, AreaScanner& scanner) : profile_(profile), scanner_(scanner) {}

  StoredAreas Load(int16_t oemGamma);
  void Save(const StoredAreas& stored);

 private:
  ScanAreaLimits AskScanner(int16_t oemGamma, std::string& modelName);
  StoredArea LoadArea(int n, int zoom, const ScanAreaLimits& limits);

  AreaProfile& profile_;
  AreaScanner& scanner_;
};
