/*
 * Implements the shared window-test helpers: a one-colour 24-bit picture written pixel by pixel
 * into a CUiDib, and pixel reads through the window's device context after forcing a paint. It
 * also provides a timed message pump, a temp-folder path and a gray popup parent that records
 * command ids. A scope object saves the global UI environment, overwrites a few fields for a test
 * and copies the whole saved value back when it is destroyed.
 */
#include "UiTestKit.h"

#include "MessagePump.h"

std::unique_ptr<CUiDib> SolidPicture(int width, int height, COLORREF colour) {
  auto picture = std::make_unique<CUiDib>(false);
  BITMAPINFOHEADER* header = picture->GetHeader();
  *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t* bits = picture->AllocBits();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = bits + y * picture->GetLineBytes() + 3 * x;
      // DIB pixels store blue, green, red in that order, the reverse of a COLORREF.
      pixel[0] = GetBValue(colour);
      pixel[1] = GetGValue(colour);
      pixel[2] = GetRValue(colour);
    }
  }
  picture->Prepare();
  return picture;
}

COLORREF Probe(HWND hwnd, int x, int y) {
  // UpdateWindow handles any pending WM_PAINT first, so the read sees the painted pixels.
  UpdateWindow(hwnd);
  const HDC dc = GetDC(hwnd);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return colour;
}

namespace {

template <class Test>
int CountPixels(HWND hwnd, const RECT& rect, Test test) {
  UpdateWindow(hwnd);
  const HDC dc = GetDC(hwnd);
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const COLORREF colour = GetPixel(dc, x, y);
      // GetPixel returns CLR_INVALID for pixels outside the clipping region, and those pixels are
      // never counted.
      count += colour != CLR_INVALID && test(colour);
    }
  }
  ReleaseDC(hwnd, dc);
  return count;
}

}  // namespace

int CountNonBlack(HWND hwnd, const RECT& rect) {
  return CountPixels(hwnd, rect, [](COLORREF colour) { return colour != RGB(0, 0, 0); });
}

int CountColour(HWND hwnd, const RECT& rect, COLORREF wanted) {
  return CountPixels(hwnd, rect, [wanted](COLORREF colour) { return colour == wanted; });
}

void Settle(int milliseconds) {
  const DWORD start = GetTickCount();
  do {
    PumpPending();
    Sleep(1);
  } while (GetTickCount() - start < static_cast<DWORD>(milliseconds));
}

std::string TempPath(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  // GetTempPathA returns a folder that ends in a backslash, so the name is appended directly.
  return std::string(folder) + name;
}

TestParent::TestParent() {
  // Registers a class with a gray background and opens a visible 640 × 480 popup; OnCommand
  // appends every command id in order and reports it handled.
  RegisterWindowClass("ZqScanUiTestParent", 0, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  Create("ZqScanUiTestParent", "test", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 640, 480}, nullptr, 0);
}

TestParent::~TestParent() { Destroy(); }

bool TestParent::OnCommand(int id, int, HWND) {
  commands.push_back(id);
  return true;
}

// saved_ copies the whole environment before any field changes; the destructor copies it back, so
// fields a test sets later, such as queryScanner, are undone too.
EnvironmentScope::EnvironmentScope(bool standardUi, int displayBits) : saved_(ScanUiEnvironment()) {
  UiEnvironment& environment = ScanUiEnvironment();
  environment.resources = GetModuleHandleA(nullptr);
  environment.standardUi = standardUi;
  environment.displayBits = displayBits;
  environment.productTitle = "Scanner";
}

EnvironmentScope::~EnvironmentScope() { ScanUiEnvironment() = saved_; }
