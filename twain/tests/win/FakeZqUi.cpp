// A scan user interface for the data source's tests: a connected scanner
// without a dialog whose scan delivers the lines of FakeImage.h, bottom-up
// within each block when the request asks for bottom-up rows.
#include "FakeImage.h"
#include "zqui32.h"

#include <algorithm>
#include <cstring>

namespace {

// Lines handed out since the last UI_ScanInit; UI_Scan stops once it reaches kFakeHeight.
int delivered = 0;
// Padded stride of one line, set by UI_ScanInit and reported through its bytes output; UI_Scan
// fills this many bytes per line.
int lineBytes = 0;
// The request's DibOrder as it came in; nonzero reverses the lines inside each block that UI_Scan
// returns.
int bottomUp = 0;
// UI_Scan hands out nothing unless UI_ScanInit ran and UI_ScanEnd has not run since.
bool scanning = false;

}  // namespace

extern "C" {

int UI_GetConnectStatus(void) { return 1; }

int UI_GetScannerCaps(ScannerCaps* caps) {
  *caps = ScannerCaps{};
  caps->OpticalDPI[0] = 600;
  caps->ScanDPImin = 50;
  caps->ScanDPImax = 1200;
  caps->WindowRight[0] = 5100;
  caps->WindowBottom[0] = 7016;
  return 1;
}

int UI_GetDefScanStruct(ScanRequest* request) {
  *request = ScanRequest{};
  request->Param.ScanMode = kScanGray;
  request->Param.Resolution = 300;
  request->Param.Threshold = 128;
  request->Param.Right = 8.5f;
  request->Param.Bottom = 11.0f;
  return 1;
}

void UI_ResetControlCenterAction(void) {}
HWND UI_CreateUI(HWND, int) { return nullptr; }
int UI_CloseUI(void) {
  // The variable outlives the library, so a test can see after freeing it that a close happened.
  SetEnvironmentVariableA(kFakeClosedVariable, "1");
  return 1;
}
void UI_SetQualityMode(short) {}

int UI_StartScanSession(short* areaCount) {
  *areaCount = 1;
  return 1;
}

int UI_ScanInit(int, ScanRequest* request, BmpInfoHeader* header, int* bytes, short) {
  if (!request) return 0;
  const int bitCount = FakeBitCount(request->Param.ScanMode);
  *header = BmpInfoHeader{40, kFakeWidth, kFakeHeight, 1, uint16_t(bitCount), 0, 0, 0, 0, 0, 0};
  *bytes = lineBytes = FakeLineBytes(bitCount);
  bottomUp = request->DibOrder;
  delivered = 0;
  scanning = true;
  return 1;
}

short UI_Scan(BYTE* buffer, int lines, int*) {
  if (!scanning) return 0;
  const int n = std::max(0, std::min(lines, kFakeHeight - delivered));
  for (int i = 0; i < n; ++i) {
    const int line = bottomUp ? delivered + n - 1 - i : delivered + i;
    std::memset(buffer + i * lineBytes, FakeLineByte(line), lineBytes);
  }
  delivered += n;
  return static_cast<short>(n);
}

int UI_ScanEnd(void) {
  scanning = false;
  return 1;
}

int UI_EndScanSession(void) { return 1; }
int UI_IsScannerReady(void) { return 1; }
int UI_DisplayErrorMsg(short) { return 1; }
}
