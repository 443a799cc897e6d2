// ScanToFile.exe PAGE.bmp OUT.bmp [dpi] [mode] [quality] [left top right bottom]
//   puts PAGE.bmp on the glass of the virtual scanner, connects through the
//   driver, takes the scanner port lock, scans into OUT.bmp with SS_Scan2File
//   (mode 0 colour, 1 gray, 2 line art, 3 halftone; quality 0 raw, 5 lossy;
//   the window in inches, default the whole glass), and stops the scanner.
//   Raw scans connect as the driver chooses; the USB bridge carries raw lines only, so
//   a scan with a quality connects through the parallel port in EPP mode.
#include "ArgumentChecks.h"
#include "ScanSession.h"
#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "ScanToFile: %s (scanner error %d, session error %d)\n", what, SH_GetErrCode(),
               SS_GetErrCode());
  return 1;
}

int Scan(int argc, char** argv) {
  const int dpi = argc > 3 ? std::atoi(argv[3]) : 300;
  const int mode = argc > 4 ? std::atoi(argv[4]) : kScanColour;
  const int quality = argc > 5 ? std::atoi(argv[5]) : kQualityNone;
  const int connected = quality == kQualityNone ? SS_ConnectScannerAuto() : SS_ConnectScanner(kCommEpp, 1);
  if (!connected) return Fail("no scanner connected");
  HMODULE token = SH_GetScanPort(15000);
  if (!token) return Fail("the scanner is busy");

  ScanRequest request{};
  int16_t unused = 0;
  SS_GetDefaultScanStruct(&unused, &request);
  request.Param.Resolution = int16_t(dpi);
  request.Param.ScanMode = int16_t(mode);
  if (argc == 10) {
    request.Param.Left = float(std::atof(argv[6]));
    request.Param.Top = float(std::atof(argv[7]));
    request.Param.Right = float(std::atof(argv[8]));
    request.Param.Bottom = float(std::atof(argv[9]));
  }
  SH_SetScanQuality(quality);

  const DWORD start = GetTickCount();
  const int scanned = SS_Scan2File(argv[2], &request, 0);
  const DWORD elapsed = GetTickCount() - start;
  SH_ReleaseScanPort(token);
  if (!scanned) return Fail("the scan failed");

  char full[MAX_PATH];
  if (!GetFullPathNameA(argv[2], MAX_PATH, full, nullptr)) lstrcpynA(full, argv[2], MAX_PATH);
  const bool bridge = SH_GetConnectionMode() == kCommUsb;
  std::printf("Scanned %s at %d dpi, mode %d, quality %d, through %s, into %s in %.2f s\n", argv[1], dpi, mode,
              quality, bridge ? "the USB bridge" : "Duma32 on the parallel port", full, elapsed / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc > 6 && argc != 10)) {
    std::fprintf(stderr, "usage: ScanToFile PAGE.bmp OUT.bmp [dpi] [mode] [quality] [left top right bottom]\n");
    return 2;
  }
  if (!CheckPageArgument("ScanToFile", "PAGE.bmp", argv[1]) || !CheckOutputArgument("ScanToFile", "OUT.bmp", argv[2]))
    return 2;
  VirtualScannerProcess scanner;
  VirtualScannerProcess::Options options;
  options.page = argv[1];
  if (!scanner.Start(options)) {
    std::fprintf(stderr, "ScanToFile: the virtual scanner did not start\n");
    return 1;
  }
  return Scan(argc, argv);
}
