// Fakes of the scan user interface, the platform and the memory blocks for
// the data source's tests. The fake scanner delivers an image whose line i
// is filled with the byte (i + 1), top-down or bottom-up per band as the
// request's line order asks.
#pragma once

#include "ScanUi.h"
#include "SourceShell.h"
#include "TwainMemory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeMemory : public TwainMemory {
 public:
  TW_HANDLE Alloc(size_t bytes) override {
    if (bytes > failAbove) return nullptr;
    auto block = std::make_unique<std::vector<uint8_t>>(bytes, 0);
    TW_HANDLE handle = block.get();
    blocks[handle] = std::move(block);
    return handle;
  }
  void* Lock(TW_HANDLE handle) override { return Find(handle) ? Find(handle)->data() : nullptr; }
  void Unlock(TW_HANDLE) override {}
  void Free(TW_HANDLE handle) override { blocks.erase(handle); }
  size_t Size(TW_HANDLE handle) override { return Find(handle) ? Find(handle)->size() : 0; }

  std::vector<uint8_t>* Find(TW_HANDLE handle) {
    auto it = blocks.find(handle);
    return it == blocks.end() ? nullptr : it->second.get();
  }
  // Copies of a struct at the start of a block.
  template <typename T>
  T Read(TW_HANDLE handle) {
    T value{};
    std::memcpy(&value, Find(handle)->data(), sizeof value);
    return value;
  }

  size_t failAbove = size_t(-1);
  std::map<TW_HANDLE, std::unique_ptr<std::vector<uint8_t>>> blocks;
};

class FakeShell : public SourceShell {
 public:
  bool IsDialogMessage(void*, const void*) override {
    // The message that the dialog takes runs one of its handlers.
    if (dialogTakes && duringDialogMessage) duringDialogMessage();
    return dialogTakes;
  }
  void ShowWindow(void* window, bool show) override { shown[window] = show; }
  void Notify(TW_IDENTITY*, TW_IDENTITY*, TW_UINT16 message) override {
    notices.push_back(message);
    // A manager that hands the notice to the application's callback at once.
    if (duringNotify) duringNotify(message);
  }
  void CreateProgress(void*) override { progress = true; }
  bool HasProgress() override { return progress; }
  void SetProgress(int percent) override { percents.push_back(percent); }
  bool PumpProgress() override { return cancelAt >= 0 && int(percents.size()) > cancelAt; }
  void DestroyProgress() override { progress = false; }
  void KeepLoaded() override { keptLoaded = true; }

  std::function<void()> duringDialogMessage;
  std::function<void(TW_UINT16)> duringNotify;
  bool dialogTakes = false;
  bool keptLoaded = false;
  bool progress = false;
  int cancelAt = -1;  // cancel after this many progress steps
  std::map<void*, bool> shown;
  std::vector<TW_UINT16> notices;
  std::vector<int> percents;
};

class FakeScanUi : public ScanUi {
 public:
  int GetConnectStatus() override { return Call("GetConnectStatus", connects); }
  int GetScannerCaps(ScannerCaps* out) override { *out = caps; return Call("GetScannerCaps", 1); }
  int GetDefScanStruct(ScanRequest* out) override { *out = defaults; return Call("GetDefScanStruct", 1); }
  void ResetControlCenterAction() override { Call("ResetControlCenterAction", 0); }
  void* CreateUI(void*, int preset) override {
    lastPreset = preset;
    Call("CreateUI", 0);
    return createsWindow ? &window : nullptr;
  }
  int CloseUI() override { return Call("CloseUI", 1); }
  void SetQualityMode(int16_t quality) override { lastQuality = quality; Call("SetQualityMode", 0); }
  int StartScanSession(int16_t* areas) override {
    *areas = dialogAreas;
    return Call("StartScanSession", sessionStarts);
  }
  int ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes, int16_t area) override {
    scanModeAtInit = request->Param.ScanMode;
    if (uiShown && areaScanMode >= 0) request->Param.ScanMode = areaScanMode;
    lastArea = area;
    lastUiShown = uiShown;
    dibOrder = request->DibOrder;
    *header = outHeader;
    *lineBytes = initSucceeds ? outLineBytes : 0;
    delivered = 0;
    return Call("ScanInit", initSucceeds);
  }
  int16_t Scan(uint8_t* buffer, int lines, int* stopped) override {
    Call("Scan", 0);
    // The messages that the real interface dispatches here.
    if (duringScan) duringScan();
    if (stopAfter >= 0 && delivered >= stopAfter) {
      *stopped = 1;
      return 0;
    }
    int n = std::min(lines, std::min(blockLines, lineLimit() - delivered));
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) {
      // Bottom-up bands hold their lines in reverse.
      const int line = dibOrder ? delivered + n - 1 - i : delivered + i;
      std::memset(buffer + int64_t{i} * outLineBytes, line + 1, outLineBytes);
    }
    delivered += n;
    return static_cast<int16_t>(n);
  }
  int ScanEnd() override { return Call("ScanEnd", 1); }
  int EndScanSession() override { return Call("EndScanSession", 1); }
  int IsScannerReady() override { return Call("IsScannerReady", ready); }
  int DisplayErrorMsg(int16_t id) override {
    errors.push_back(id);
    return Call("DisplayErrorMsg", 1);
  }

  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& call : calls) n += call == name;
    return n;
  }
  // An image of width x height at bitCount, one line per byte pattern.
  void SetImage(int32_t width, int32_t height, int bitCount) {
    outHeader = BmpInfoHeader{40, width, height, 1, uint16_t(bitCount), 0, 0, 0, 0, 0, 0};
    outLineBytes = ScanLineBytes(width, bitCount);
  }

  ScannerCaps caps{};
  ScanRequest defaults{};
  BmpInfoHeader outHeader{};
  int32_t outLineBytes = 0;
  int connects = 1;
  int ready = 1;
  int initSucceeds = 1;
  bool createsWindow = true;
  int16_t dialogAreas = 1;
  int sessionStarts = 1;
  std::function<void()> duringScan;
  int16_t areaScanMode = -1;  // the dialog's area's scan mode, none when negative
  int blockLines = 1 << 30;
  int linesAvailable = -1;  // -1: the whole image
  int stopAfter = -1;
  int delivered = 0;
  int dibOrder = 0;
  int16_t scanModeAtInit = -1;
  int16_t lastArea = -1;
  int lastUiShown = -1;
  int lastPreset = -1;
  int16_t lastQuality = -1;
  int window = 0;
  std::vector<int16_t> errors;
  std::vector<std::string> calls;

 private:
  int lineLimit() const { return linesAvailable >= 0 ? linesAvailable : outHeader.biHeight; }
  int Call(const std::string& name, int result) {
    calls.push_back(name);
    return result;
  }
};
