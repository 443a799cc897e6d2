#include "ScanSession.h"

#include "CImgFunc.h"
#include "ScPortCommands.h"
#include "ScanParamDefaults.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"
#include "StdioImageFile.h"

#include <algorithm>
#include <cstring>

ScanSessionState g_session;

namespace {

constexpr int kChannels = 4;
// How long a scan may deliver no line before it counts as ended.
constexpr uint32_t kStallMs = 10000;
// The pause after a read that brought no line: the port's own wait for data
// has run out, so a slow scanner gets time and the loop does not spin, read
// the model INI file and write the log on every try.
constexpr uint32_t kRetryPauseMs = 50;

int32_t PaddedLineBytesOf(const CDib& picture) { return PaddedLineBytes(picture.GetWByte()); }

bool CanScanner(ScannerCapabilityId id) { return SH_CanScanner(id) != 0; }

// Whether the scanner lists the paper source among its attachments: a list
// of four 16-bit values, the entries from the second on, at most three,
// ended by a 0 entry.
bool ScannerHasAttachment(int16_t source) {
  int16_t list[4] = {};
  const int count = std::min<int>(SH_GetAttachment(list), 3);
  for (int i = 1; i <= count && list[i] != 0; ++i) {
    if (list[i] == source) return true;
  }
  return false;
}

// A calibration is due when the model calibrates before every scan, the lamp
// has cooled or a first area starts, and the last calibration's exposure
// cannot be reused. The first BkCalibMax of them also take the shading.
void CalibrateWhenDue(const ScanRequest& request) {
  const ScannerCaps* caps = SH_GetCaps();
  if (!caps || !CanScanner(kCanCalibEveryScan)) return;
  const int16_t area = request.Param.AreaSeq;
  if (SH_IsScannerHot() && area != 0 && area != 1) return;
  if (SH_CalibNimbo(caps->CalibExposure, 0) != 0) return;
  const int maximum = ReadModelInt(ModelKeys::BkCalibMax);
  const int done = ReadModelInt(ModelKeys::BlackCalib);
  if (maximum > 0 && static_cast<uint32_t>(done) < static_cast<uint32_t>(maximum)) {
    SS_Calibrate(request.Param.Attachment);
  } else {
    SS_Calibrate2(request.Param.Attachment, 0);
  }
}

// Steps shared by the scan start and the geometry query: the session's copy
// of the request, clamped, and the block for the scanner.
ScanParamBlock PrepareRequest(const ScanRequest& request) {
  std::memcpy(&g_session.request, &request, sizeof(ScanRequest));
  SS_GetSafeScanStruct(&g_session.request);
  ScanParamBlock block;
  std::memcpy(&block, &g_session.request.Param, sizeof block);
  ScanParamBlock& param = g_session.request.Param;
  const ScannerCaps* caps = SH_GetCaps();
  if (caps && param.Attachment != caps->PaperSource && !ScannerHasAttachment(param.Attachment)) {
    param.Attachment = caps->PaperSource;  // only the calibration uses the corrected source
  }
  if (block.ScanMode == kScanHalftone) block.ScanMode = kScanGray;
  return block;
}

void ClearGeometry(BmpInfoHeader* header, int32_t* lineBytes) {
  if (header) header->biWidth = header->biHeight = 0;
  if (lineBytes) *lineBytes = 0;
}

// The raw picture and the pipeline for a started scanner; the output format
// into header and lineBytes.
int BuildPipeline(const BmpInfoHeader& scanned, BmpInfoHeader* header, int32_t* lineBytes) {
  if (!NewPictureOf(g_session.rawDib, scanned) || !SetupPipeline()) {
    g_session.error = kSessionNoMemory;
    return 0;
  }
  g_session.pending = PendingLines{};
  g_session.rawLinesRead = 0;
  g_session.outDib.GetInfoHeader(header);
  *lineBytes = PaddedLineBytesOf(g_session.outDib);
  return 1;
}

bool ValidChannel(int16_t channel) { return channel >= 0 && channel < kChannels; }

// One block of raw lines through both halves of the pipeline.
int32_t ProcessBlock(uint8_t* buffer, int32_t lines) {
  const int32_t scanned = ProcessScannerLines(buffer, lines);
  return scanned > 0 ? ProcessOutputLines(buffer, scanned) : 0;
}

// Raw lines from the scanner. A read that brings no line before the image's
// last raw line is a slow scanner (the carriage still on its way), not the
// end: it is repeated after a pause until lines come or none has come for
// kStallMs. A scanner that reports its scan failed is not asked again.
int16_t ReadRawLines(uint8_t* buffer, int16_t lines) {
  TickClock& clock = *g_session.clock;
  const uint32_t start = clock.Now();
  for (;;) {
    const int16_t got = SH_Scan(buffer, lines);
    if (got > 0) {
      g_session.rawLinesRead += got;
      return got;
    }
    if (ScannerScanFailed()) {
      g_session.error = kSessionDeviceFailed;
      return 0;
    }
    if (g_session.rawLinesRead >= g_session.rawDib.GetHeight() || clock.Now() - start >= kStallMs) return 0;
    clock.Pause(kRetryPauseMs);
  }
}

// Whether the last step of the pipeline reverses the lines of each block.
bool FlipsBlocks() { return (g_session.request.DibOrder != 0) == (g_session.bottomUp != 0); }

// Hands out the oldest pending lines in the block order of the pipeline.
int16_t TakePendingLines(uint8_t* buffer, int16_t lines) {
  PendingLines& pending = g_session.pending;
  const int32_t n = std::min<int32_t>(lines, pending.count);
  std::memcpy(buffer, pending.data.data() + size_t(pending.first) * pending.lineBytes,
              size_t(n) * pending.lineBytes);
  if (FlipsBlocks()) CRotate::VFlip(buffer, n, pending.lineBytes);
  pending.first += n;
  pending.count -= n;
  return int16_t(n);
}

// When the caller's block cannot hold one raw line (a halftone request for
// fewer than 8 lines, an enlargement of a very small block), the lines are
// read one at a time into the session's own buffer and handed out from it.
int16_t ScanThroughScratch(uint8_t* buffer, int16_t lines) {
  const int32_t outBytes = PaddedLineBytesOf(g_session.outDib);
  const int32_t scanned = std::max<int32_t>(1, g_session.firstScaling.CalcMaxDesBNLine(1));
  const int32_t produced = std::max<int32_t>(1, g_session.secondScaling.CalcMaxDesBNLine(scanned));
  const size_t bytes = std::max({size_t(PaddedLineBytesOf(g_session.rawDib)),
                                 size_t(PaddedLineBytesOf(g_session.scanDib)) * scanned,
                                 size_t(PaddedLineBytesOf(g_session.postDib)) * scanned,
                                 size_t(PaddedLineBytesOf(g_session.rotDib)) * scanned,
                                 size_t(outBytes) * produced});
  if (outBytes <= 0) return 0;
  PendingLines& pending = g_session.pending;
  pending.data.assign(bytes, 0);
  for (;;) {
    const int16_t got = ReadRawLines(pending.data.data(), 1);
    if (got <= 0) return 0;
    const int32_t count = ProcessBlock(pending.data.data(), got);
    if (count <= 0) continue;
    if (FlipsBlocks()) CRotate::VFlip(pending.data.data(), count, outBytes);  // back to scan order
    pending.first = 0;
    pending.count = count;
    pending.lineBytes = outBytes;
    return TakePendingLines(buffer, lines);
  }
}

}  // namespace

int NewPictureOf(CDib& picture, const BmpInfoHeader& header) {
  if (!IsSupportedBitCount(header.biBitCount)) return 0;
  return picture.NewPixelBmp(header.biBitCount, header.biHeight, header.biWidth, PpmToDpi(header.biXPelsPerMeter),
                             PpmToDpi(header.biYPelsPerMeter));
}

bool HasModelKey() {
  const char* key = SH_GetInitKey();
  return key && *key;
}

int ReadModelInt(const IntKey& key) {
  const char* path = SH_GetInitFname();
  if (!HasModelKey() || !path) return key.fallback;
  return static_cast<int>(GetPrivateProfileIntA(SH_GetInitKey(), key.name, key.fallback, path));
}

std::string DriverDirectory() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(g_session.module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::string();
  char* cut = std::strrchr(path, '\\');
  if (!cut) return std::string();
  cut[1] = '\0';
  return path;
}

std::string ModelFilePath(const char* suffix) {
  const std::string directory = DriverDirectory();
  if (directory.empty() || !HasModelKey()) return std::string();
  return directory + SH_GetInitKey() + suffix;
}

int InitScanSession(HMODULE module) {
  g_session.module = module;
  g_session.error = kSessionOk;
  for (int k = 0; k < kChannels; ++k) {
    g_session.toneTables[k].SetChannel(int16_t(k));
    g_session.toneAdjusters[k].SetChannel(int16_t(k));
    g_session.histoFilters[k].SetChannel(int16_t(k));
    g_session.previewGamma[k].SetChannel(int16_t(k));
  }
  return 1;
}

int ExitScanSession() { return 1; }

// ---- connecting ----

namespace {

// After every connection: the preview exposure, the colour table and the
// shading reference of the model (calibrating when the lamp is cold or the
// reference is missing).
int LoadCalibrationData() {
  if (!HasModelKey()) return 0;
  for (int16_t& exposure : g_session.previewExposure) exposure = SH_GetPreviewExp();
  if (DriverDirectory().empty()) return 1;
  if (CanScanner(kCanRGBCorrect)) {
    g_session.rgbCorrector.Load(ModelFilePath(".dat").c_str());
    g_session.rgbCorrector.SetGamma(ReadModelInt(ModelKeys::Gamma) * 0.001, ReadModelInt(ModelKeys::HLight) * 0.001);
  }
  if (!SH_IsScannerHot()) {
    SS_Calibrate(0);
  } else if (CanScanner(kCanSwCalibBlack)) {
    StdioImageFile file;
    if (file.Open(ModelFilePath("Bw.bmp").c_str(), StdioImageFile::Mode::Read)) {
      g_session.shadingFilter.Read(file);
    } else {
      SS_Calibrate(0);
    }
  }
  return 1;
}

// The programs connect through the session when their user asks for the
// scanner (a Scan, a Preview, the Connect button, a key's job). Such a connect
// probes the USB bridge at once, so that a scanner plugged back within the
// busy lock of a wake-up it missed while it was away is found; the lock
// stays for every other open (it keeps the wake-ups off a USB printer on
// the bridge).
void EndBridgeBusyLock() { ScPortCommands().EndBusyLock(); }

}  // namespace

extern "C" int SS_ConnectScannerAuto(void) {
  EndBridgeBusyLock();
  int result = SH_ConnectScannerAuto();
  if (!result) return 0;
  const int hot = SH_IsScannerHot();
  result = LoadCalibrationData();
  if (result && !hot) return SH_MotorAutoLER();
  return result;
}

extern "C" int SS_ConnectScanner2(int mode, int base, int flag) {
  EndBridgeBusyLock();
  int result = SH_ConnectScanner2(mode, base, 0);
  if (!result) return 0;
  const int hot = SH_IsScannerHot();
  result = LoadCalibrationData();
  if (result && !hot && flag) return SH_MotorAutoLER();
  return result;
}

extern "C" int SS_ConnectScanner(int mode, int flag) { return SS_ConnectScanner2(mode, 0, flag); }

// ---- requests ----

extern "C" int SS_GetDefaultScanStruct(int16_t* out, ScanRequest* request) {
  if (!request) return 0;
  SH_GetDefaultScanParam(out, &request->Param);
  FillDefaultPostProcessing(*request);
  return 1;
}

extern "C" int SS_GetSafeScanStruct(ScanRequest* request) {
  if (!request) return 0;
  SH_GetSafeScanParam(&request->Param);
  request->HistoEqualize = 0;
  return 1;
}

// The pipeline is shared with the running scan, so a geometry query during
// a scan is refused rather than rebuilding it under the scan. The refusal is
// no scanner failure and leaves the error word, which is never cleared, alone.
extern "C" int SS_CalcScanInfo(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) {
  if (!request || !header || !lineBytes || g_session.scanning) return 0;
  ScanParamBlock block = PrepareRequest(*request);
  BmpInfoHeader scanned{};
  int32_t scannedBytes = 0;
  if (!SH_CalcScanInfo(&block, &scanned, &scannedBytes)) {
    ClearGeometry(header, lineBytes);
    g_session.error = kSessionDeviceFailed;
    return 0;
  }
  return BuildPipeline(scanned, header, lineBytes);
}

extern "C" int SS_ScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                           int32_t* bottomUp) {
  if (!request || !header || !lineBytes || !bottomUp) return 0;
  ScanParamBlock block = PrepareRequest(*request);
  CalibrateWhenDue(g_session.request);
  BmpInfoHeader scanned{};
  int32_t scannedBytes = 0;
  if (!SH_ScanInit(&block, &scanned, &scannedBytes, &g_session.bottomUp)) {
    ClearGeometry(header, lineBytes);
    *bottomUp = g_session.bottomUp;
    g_session.error = kSessionDeviceFailed;
    return 0;
  }
  g_session.scanning = true;  // the scanner stays started even when the pipeline fails
  if (!BuildPipeline(scanned, header, lineBytes)) return 0;
  *bottomUp = g_session.bottomUp;
  return 1;
}

// A block that the scalings reduce to no line is not the end of the image:
// the scanner is read on until a line comes out or it has no more.
extern "C" int16_t SS_Scan(uint8_t* buffer, int16_t lines) {
  if (!buffer || lines <= 0) return 0;
  if (g_session.pending.count > 0) return TakePendingLines(buffer, lines);
  int32_t want = g_session.secondScaling.CalcSrcBNLine(lines);
  if (g_session.request.Param.ScanMode == kScanHalftone) want /= 8;
  int32_t ask = g_session.firstScaling.CalcSrcBNLine(want);
  const int32_t carried = g_session.rotationStage.CalcSrcBNLine(ask);
  if (carried < ask) ask -= carried;
  if (ask <= 0) return ScanThroughScratch(buffer, lines);
  ask = std::min<int32_t>(ask, INT16_MAX);
  for (;;) {
    const int16_t got = ReadRawLines(buffer, int16_t(ask));
    if (got <= 0) return 0;
    const int32_t produced = ProcessBlock(buffer, got);
    if (produced > 0) return int16_t(produced);
  }
}

extern "C" int SS_ScanEnd(void) {
  g_session.scanning = false;
  const int result = SH_ScanEnd();
  if (!result) g_session.error = kSessionDeviceFailed;
  return result;
}

extern "C" int16_t SS_GetErrCode(void) { return g_session.error; }

// ---- tone tables, histograms and halftone ----

extern "C" int SS_GetToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
  if (!table) return 0;
  CGammaFilter::CalcTable(table, 8, a, b, c, d, e);
  return 1;
}

extern "C" int SS_GetHistoCount(double* buffer, int16_t channel) {
  if (!buffer || !ValidChannel(channel)) return 0;
  g_session.histoFilters[channel].GetHistoTable(buffer);
  return 1;
}

extern "C" uint8_t SS_GetHistoAutoThreshold(int16_t channel) {
  return ValidChannel(channel) ? g_session.histoFilters[channel].CalcAutoThreshold() : 0;
}

extern "C" int SS_HTConvert(uint8_t* lines, BmpInfoHeader* header, int16_t pattern) {
  if (!lines || !header) return 0;
  CDib picture, result;
  CHalftone halftone;
  if (!NewPictureOf(picture, *header) || !halftone.SetPattern(pattern) || !halftone.Reset(&picture, &result)) {
    return 0;
  }
  halftone.Convert(lines, header->biHeight);
  result.GetInfoHeader(header);
  return 1;
}
