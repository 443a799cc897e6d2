// Fakes of what the scan user-interface functions and the preview imaging
// run on: a driver that records its calls and counts the port lock, a
// simulated clock with a recording message queue, a profile in memory, a
// dialog object whose areas live on the heap and one without a window.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScanAreaStore.h"
#include "ScanDialogLink.h"
#include "SessionPlatform.h"
#include "UiDriver.h"

// Answers each UiDriver call from public fields that tests set first, and records what it was
// asked so tests can read it back afterwards.
class FakeDriver : public UiDriver {
 public:
  // The only token handed out; SH_ReleaseScanPort accepts no other.
  static constexpr PortToken kToken = 0x1000;

  // Port lock.
  bool lockFree = true;
  // locksHeld counts takes not yet released, lockTakes every take that succeeded; a second take
  // before a release makes locksHeld 2, which shows a token that was not given back.
  int locksHeld = 0, lockTakes = 0;
  // A refused lock is a 0 token, the value ScanInit tests expect in portToken after a failure.
  PortToken SH_GetScanPort(uint32_t) override {
    calls.push_back("GetScanPort");
    if (!lockFree) return 0;
    ++locksHeld;
    ++lockTakes;
    return kToken;
  }
  // Returns 0 for a wrong token or when nothing is held, so an extra release never drives
  // locksHeld below 0.
  int SH_ReleaseScanPort(PortToken token) override {
    calls.push_back("ReleaseScanPort");
    if (token != kToken || locksHeld == 0) return 0;
    --locksHeld;
    return 1;
  }

  // Connect: one result per attempt, the error code left by each failure.
  std::vector<int> connectResults;
  // Index i belongs to connect attempt i: a missing result entry means failure, a missing code
  // entry leaves code 2.
  std::vector<int16_t> connectCodes;
  // Counts attempts; the post-increment in SS_ConnectScannerAuto makes it the index of the next
  // one.
  int connects = 0;
  int16_t errCode = 0;
  // With results {0, 0, 1} and codes {8, 8}, attempts 0 and 1 fail leaving 8 and attempt 2
  // connects without touching errCode.
  int SS_ConnectScannerAuto() override {
    const size_t i = connects++;
    const int result = i < connectResults.size() ? connectResults[i] : 0;
    if (!result) errCode = i < connectCodes.size() ? connectCodes[i] : 2;
    return result;
  }
  // Read and clear: a second call returns 0 until another connect fails.
  int16_t SH_GetErrCode() override {
    const int16_t code = errCode;
    errCode = 0;
    return code;
  }
  // Returned by SS_GetErrCode without being cleared.
  int16_t sessionError = 0;
  int16_t SS_GetErrCode() override { return sessionError; }
  std::string initKey = "ZQScan6000";
  std::string SH_GetInitKey() override { return initKey; }

  // Copies caps only when given a pointer, and reports success either way.
  int SH_GetScannerCaps(ScannerCaps* caps) override {
    if (caps) *caps = this->caps;
    return 1;
  }
  ScannerCaps caps{};
  int SH_IsScannerReady() override { return 1; }
  // Every quality passed to SH_SetScanQuality, in call order.
  std::vector<int> qualities;
  int SH_SetScanQuality(int quality) override {
    qualities.push_back(quality);
    return 1;
  }
  int SH_MotorIsBusy(int) override { return 0; }
  // Only these four exposure values reach SH_GetDefaultScanParam's block; its other fields stay as
  // the caller had them.
  int16_t defaultExposure[4] = {11, 22, 33, 44};
  int SH_GetDefaultScanParam(ScanParamBlock* block) override {
    std::memcpy(block->Exposure, defaultExposure, sizeof defaultExposure);
    return 1;
  }

  // Copied whole by SS_GetDefaultScanStruct, so whatever differs afterwards was written by the
  // session.
  ScanRequest defaultRequest{};
  int SS_GetDefaultScanStruct(ScanRequest* request) override {
    *request = defaultRequest;
    return 1;
  }

  // Scan.
  int scanInitResult = 1;
  // Recorded even when scanInitResult is 0, so tests can see what a failing init was asked for.
  ScanRequest lastInitRequest{};
  int scanInits = 0;
  // Starts a new image: resets delivered, reports imageHeight, 8 bytes per line and bottom-up
  // order, skipping null outputs, and returns scanInitResult.
  int SS_ScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes, int32_t* bottomUp) override {
    ++scanInits;
    delivered = 0;
    lastInitRequest = *request;
    if (header) header->biHeight = imageHeight;
    if (lineBytes) *lineBytes = 8;
    if (bottomUp) *bottomUp = 1;
    return scanInitResult;
  }
  int32_t imageHeight = 500;
  // Upper bound on the lines one SS_Scan returns; 0 makes every read return 0.
  int16_t linesPerBlock = 50;
  // The line count of every SS_Scan call in order, including reads that return nothing.
  std::vector<int16_t> scanAsks;
  int32_t delivered = 0;
  // Returns the smallest of the asked lines, linesPerBlock and the lines left of imageHeight. With
  // 500 lines and 450 delivered, an ask of 100 returns 50 and the next returns 0. The buffer is
  // never written.
  int16_t SS_Scan(uint8_t*, int16_t lines) override {
    scanAsks.push_back(lines);
    const int16_t n = static_cast<int16_t>(std::min<int32_t>({lines, linesPerBlock, imageHeight - delivered}));
    delivered += n;
    return n;
  }
  int scanEnds = 0;
  int SS_ScanEnd() override {
    ++scanEnds;
    calls.push_back("ScanEnd");
    return 1;
  }
  // A constant so tests can tell the driver's calculation apart from the session's.
  int SS_CalcScanInfo(const ScanRequest*, BmpInfoHeader*, int32_t*) override { return 7; }

  // Preview (the preview imaging's tests set these).
  std::function<int(const ScanRequest*, BmpInfoHeader*, int32_t*)> previewInit;
  // While previewInit and previewScan are empty their calls fail with 0, whereas the effect calls
  // below succeed unless a test replaces them.
  std::function<int16_t(uint8_t*, int16_t)> previewScan;
  std::function<int(const ScanRequest*, BmpInfoHeader*)> effectInit = [](const ScanRequest*, BmpInfoHeader*) {
    return 1;
  };
  std::function<int(uint8_t*, int16_t)> effect = [](uint8_t*, int16_t) { return 1; };
  // Each request passed to SS_PreviewEffectInit, recorded before effectInit runs.
  std::vector<ScanRequest> effectRequests;
  int SS_PreviewScanInit(const ScanRequest* r, BmpInfoHeader* h, int32_t* l) override {
    return previewInit ? previewInit(r, h, l) : 0;
  }
  int16_t SS_PreviewScan(uint8_t* b, int16_t n) override { return previewScan ? previewScan(b, n) : 0; }
  int SS_PreviewEffectInit(const ScanRequest* r, BmpInfoHeader* h) override {
    effectRequests.push_back(*r);
    return effectInit(r, h);
  }
  int SS_PreviewEffect(uint8_t* b, int16_t n) override { return effect(b, n); }
  // SS_GetHistoCount copies all 256 entries whatever its second argument, so a caller's array must
  // hold 256 doubles.
  double histogram[256] = {};
  int SS_GetHistoCount(double* counts, int16_t) override {
    std::memcpy(counts, histogram, sizeof histogram);
    return 1;
  }
  uint8_t autoThreshold = 0;
  uint8_t SS_GetHistoAutoThreshold(int16_t) override { return autoThreshold; }
  // Left, top, right and bottom handed back by SS_GetAutoArea, which sets its area output to 0
  // whenever one is given.
  int32_t autoArea[4] = {0, 0, 0, 0};
  int SS_GetAutoArea(uint8_t*, const BmpInfoHeader*, int32_t* l, int32_t* t, int32_t* r, int32_t* b, double* a,
                     int16_t) override {
    *l = autoArea[0];
    *t = autoArea[1];
    *r = autoArea[2];
    *b = autoArea[3];
    if (a) *a = 0;
    return 1;
  }

  int SS_GetToneTable(uint8_t*, int16_t, int16_t, int16_t, int16_t, int16_t) override { return 1; }
  int SS_Calibrate(int16_t) override { return 1; }
  int SS_Scan2File(const char*, ScanRequest*, uint32_t) override { return 1; }

  // Names of port takes, releases and SS_ScanEnd calls, in call order.
  std::vector<std::string> calls;
};

// A clock that moves only when the session waits, counters for message pumping and the wait
// cursor, and logs of the texts shown in boxes and dialogs.
class FakePlatform : public SessionPlatform {
 public:
  // Tick count in ms; tests set it just below 2^32 to cross the counter's wrap.
  uint32_t now = 1000;
  int pumps = 0;
  uint32_t waited = 0;
  std::vector<std::string> boxes, dialogs;
  bool german = false;
  int cursorDepth = 0;

  uint32_t TickCount() override { return now; }
  void PumpMessages() override { ++pumps; }
  // Moves the clock at most 250 ms per call, so a wait loop must call again until its deadline;
  // 1000 ms takes four calls.
  void WaitForInput(uint32_t ms) override {
    const uint32_t step = std::min<uint32_t>(ms, 250);
    now += step;
    waited += step;
  }
  // Up on show, down on hide; 0 after a call means the shows and hides were paired.
  void ShowWaitCursor(bool on) override { cursorDepth += on ? 1 : -1; }
  // Turns an id into "text <id>" so tests can check which resource was loaded.
  std::string LoadText(int id) override { return "text " + std::to_string(id); }
  bool IsGermanVersion() override { return german; }
  void ShowErrorBox(const std::string& text) override { boxes.push_back(text); }
  void ShowMessageDialog(const std::string& text) override { dialogs.push_back(text); }
};

// An ini-style profile held as a map keyed "section/key" with every value stored as text; GetInt
// parses with std::stoi and gives defaultValue only when the key is absent.
class MemoryProfile : public AreaProfile {
 public:
  std::map<std::string, std::string> values;
  static std::string Key(const char* section, const std::string& key) { return std::string(section) + "/" + key; }
  int GetInt(const char* section, const std::string& key, int defaultValue) override {
    const auto it = values.find(Key(section, key));
    return it == values.end() ? defaultValue : std::stoi(it->second);
  }
  std::string GetString(const char* section, const std::string& key) override {
    const auto it = values.find(Key(section, key));
    return it == values.end() ? "" : it->second;
  }
  void WriteInt(const char* section, const std::string& key, int value) override {
    values[Key(section, key)] = std::to_string(value);
  }
  void WriteString(const char* section, const std::string& key, const std::string& value) override {
    values[Key(section, key)] = value;
  }
};

// A dialog object with a window: its areas are freed when the window goes.
class FakeDialog : public ScanDialogLink {
 public:
  // Owned through unique_ptr, so erasing an entry or calling DestroyUI frees the ScanRequest while
  // the session may still know of it.
  std::vector<std::unique_ptr<ScanRequest>> areas;
  bool window = false, stop = false;
  int quality = 0;
  std::vector<std::string> steps;
  std::vector<unsigned> percents;

  // Stores a heap copy; the caller's request is not referenced afterwards.
  void AddArea(const ScanRequest& request) { areas.push_back(std::make_unique<ScanRequest>(request)); }
  bool WindowExists() override { return window; }
  WindowHandle CreateUI(WindowHandle, int) override {
    window = true;
    return this;
  }
  // Drops the window flag and every area together; AreaRequest then returns null for any index.
  int DestroyUI() override {
    window = false;
    areas.clear();
    return 1;
  }
  void RunModal() override {}
  // Counts areas only while a window exists, whereas AreaRequest answers regardless of the window
  // flag.
  int AreaCount() override { return window ? int(areas.size()) : 0; }
  ScanRequest* AreaRequest(int index) override {
    return index >= 0 && index < int(areas.size()) ? areas[index].get() : nullptr;
  }
  int ScanQuality() override { return quality; }
  void SetScanQuality(int q) override { quality = q; }
  bool StopRequested() override { return stop; }
  void ClearStop() override { stop = false; }
  // Keeps a copy of the area shown, so tests can check it after the area itself is freed.
  void BeginProgress(const ScanRequest& area) override {
    progressArea = area;
    steps.push_back("BeginProgress");
  }
  void TakeFocus() override {}
  // Appends one percent per call and never clears the list itself; tests clear it between checks.
  void ShowProgress(unsigned percent, const uint8_t*, int, int) override { percents.push_back(percent); }
  void EndProgress() override { steps.push_back("EndProgress"); }
  void FinishScan() override { steps.push_back("FinishScan"); }
  void ReturnToIdle() override { steps.push_back("ReturnToIdle"); }
  ScanRequest progressArea{};
};

// A dialog object that has no window to make: it keeps the scan quality and
// the stop flag that the session reads, has no scan areas, and refuses to
// create a window.
class WindowlessScanDialog : public ScanDialogLink {
 public:
  // Every window call reports that there is no window.
  bool WindowExists() override { return false; }
  // CreateUI returns null and DestroyUI 0, so nothing is ever shown or torn down.
  WindowHandle CreateUI(WindowHandle, int) override { return nullptr; }
  int DestroyUI() override { return 0; }
  void RunModal() override {}
  int AreaCount() override { return 0; }
  ScanRequest* AreaRequest(int) override { return nullptr; }
  // Quality and the stop flag are the only state, kept in the private members below.
  int ScanQuality() override { return quality_; }
  void SetScanQuality(int quality) override { quality_ = quality; }
  bool StopRequested() override { return stop_; }
  void ClearStop() override { stop_ = false; }
  void BeginProgress(const ScanRequest&) override {}
  void TakeFocus() override {}
  void ShowProgress(unsigned, const uint8_t*, int, int) override {}
  void EndProgress() override {}
  void FinishScan() override {}
  void ReturnToIdle() override {}

  // What a Stop command would do.
  void RequestStop() { stop_ = true; }

 private:
  // Starts at 0 until SetScanQuality is called.
  int quality_ = 0;
  bool stop_ = false;
};
