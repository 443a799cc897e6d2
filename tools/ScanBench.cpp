// ScanBench.exe [dpi]: scans a letter page (the virtual scanner's built-in
// chart) in colour through the whole stack, raw and with quality 5, and
// reports the CPU time this process spent per page beside the time the
// page's raw bytes take on the port at 2 MB/s. The virtual scanner serves
// from its own process, so its work is not counted. The scans connect
// through the parallel port in EPP mode, the connection that carries
// compressed lines.
#include "ScanSession.h"
#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kPortBytesPerSecond = 2.0 * 1024 * 1024;

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return (uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

struct PageRun {
  bool ok = false;
  double cpu = 0, wall = 0;
  int64_t rawBytes = 0;
  int32_t lines = 0;
};

PageRun ScanPage(int dpi, int quality) {
  ScanRequest request{};
  int16_t unused = 0;
  SS_GetDefaultScanStruct(&unused, &request);
  request.Param.Resolution = int16_t(dpi);
  request.Param.ScanMode = kScanColour;
  request.Param.Left = 0;
  request.Param.Top = 0;
  request.Param.Right = 8.5f;
  request.Param.Bottom = 11.0f;
  request.DibOrder = 1;
  SH_SetScanQuality(quality);

  PageRun run;
  const double cpu = CpuSeconds();
  const DWORD wall = GetTickCount();
  BmpInfoHeader header{};
  int32_t lineBytes = 0, bottomUp = 0;
  if (!SS_ScanInit(&request, &header, &lineBytes, &bottomUp)) {
    SS_ScanEnd();
    return run;
  }
  std::vector<uint8_t> buffer(1 << 20);
  const int16_t block = int16_t(buffer.size() / lineBytes);
  for (int16_t n; run.lines < header.biHeight && (n = SS_Scan(buffer.data(), block)) > 0;) run.lines += n;
  run.ok = SS_ScanEnd() && run.lines == header.biHeight;
  run.cpu = CpuSeconds() - cpu;
  run.wall = (GetTickCount() - wall) / 1000.0;
  run.rawBytes = int64_t(header.biWidth) * 3 * header.biHeight;
  return run;
}

int Bench(int dpi) {
  if (!SS_ConnectScanner(kCommEpp, 1)) {
    std::fprintf(stderr, "ScanBench: no scanner (error %d)\n", SH_GetErrCode());
    return 1;
  }
  HMODULE token = SH_GetScanPort(15000);
  std::printf("Letter page, colour, %d dpi, through ZqDrv32 and Duma32 (EPP) from the virtual scanner\n", dpi);
  std::printf("%-10s %10s %10s %12s %14s %8s\n", "quality", "lines", "wall s", "driver CPU s", "port 2 MB/s s",
              "CPU %");
  int failures = 0;
  for (int quality : {0, 5}) {
    const PageRun run = ScanPage(dpi, quality);
    if (!run.ok) {
      std::printf("%-10d scan failed (session error %d)\n", quality, SS_GetErrCode());
      ++failures;
      continue;
    }
    const double transfer = run.rawBytes / kPortBytesPerSecond;
    std::printf("%-10d %10d %10.2f %12.3f %14.2f %7.2f%%\n", quality, run.lines, run.wall, run.cpu, transfer,
                100.0 * run.cpu / transfer);
  }
  if (token) SH_ReleaseScanPort(token);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int dpi = argc > 1 ? std::atoi(argv[1]) : 600;
  VirtualScannerProcess scanner;
  if (!scanner.Start()) {
    std::fprintf(stderr, "ScanBench: the virtual scanner did not start\n");
    return 1;
  }
  return Bench(dpi);
}
