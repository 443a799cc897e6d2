// The scan session's process-wide state: the current request, the pictures
// that describe each stage's format and the converters of the pipeline.
#pragma once

#include "CColorReduce.h"
#include "CDib.h"
#include "CFillArea.h"
#include "CGammaFilter.h"
#include "CHalftone.h"
#include "CHistoFilter.h"
#include "CPixelCalibrate.h"
#include "CRgbCorrect.h"
#include "CRotate.h"
#include "CScaling.h"
#include "CSpatialFilter.h"
#include "CToneFilter.h"
#include "ModelKeys.h"
#include "ScanRecords.h"
#include "TickClock.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Output lines produced beyond what the caller's block could take, in scan order.
struct PendingLines {
  std::vector<uint8_t> data;
  int32_t first = 0;
  int32_t count = 0;
  int32_t lineBytes = 0;
};

struct ScanSessionState {
  ScanRequest request{};  // SessionRequest
  int32_t bottomUp = 0;
  int16_t error = 0;      // SessionError, never cleared after a failure
  HMODULE module = nullptr;
  int16_t previewExposure[4] = {};
  bool scanning = false;  // from a started scan to its end

  CDib rawDib, scanDib, postDib, rotDib, outDib, prevDib, prevFxDib;

  CScaling firstScaling, secondScaling;
  CPixelCalibrate shadingFilter;
  CRgbCorrect rgbCorrector;
  CToneFilter toneTables[4];
  CGammaFilter toneAdjusters[4];
  CHistoFilter histoFilters[4];
  CGammaFilter previewGamma[4];
  CSpatialFilter filterStage;
  CHalftone halftoneStage;
  CColorReduce lineArtStage, previewGrayStage;
  CFillArea edgeFillStage;
  CRotate rotationStage;
  PendingLines pending;
  int32_t rawLinesRead = 0;  // since the scan start
  TickClock* clock = &SystemTicks();  // the read loop's waits
};

extern ScanSessionState g_session;

// The pipeline for g_session.request; its two halves run in place.
int SetupPipeline();
int32_t ProcessScannerLines(uint8_t* buffer, int32_t lines);
int32_t ProcessOutputLines(uint8_t* buffer, int32_t lines);

// RawDib and similar pictures: the header's format with padded lines; 0 for
// bit counts other than 1, 4, 8, 16, 24 and 32.
int NewPictureOf(CDib& picture, const BmpInfoHeader& header);
// An integer key of the model's section in the INI file in use; the key's
// default when there is no model.
int ReadModelInt(const IntKey& key);
bool HasModelKey();
// The driver library's directory with its final backslash; "" when unknown.
std::string DriverDirectory();
// Lines per block of a file scan: what bufferBytes (0: 1 MB) holds, at most
// 30000, at least one.
int16_t ScanFileBlockLines(uint32_t bufferBytes, int32_t lineBytes);
// The calibration files of the model beside the driver.
std::string ModelFilePath(const char* suffix);
