/*
 * Holds the interface's one process-wide environment, made on first use, and helpers reading from
 * it. A displayBits of 0 makes DisplayIs8Bit ask the screen for bits per pixel times planes on
 * each call.
 */
#include "UiEnvironment.h"

UiEnvironment& ScanUiEnvironment() {
  static UiEnvironment environment;
  return environment;
}

bool DisplayIs8Bit() {
  int bits = ScanUiEnvironment().displayBits;
  if (bits == 0) {
    const HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    bits = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
    DeleteDC(display);
  }
  return bits == 8;
}

std::string LoadUiString(UINT id) {
  char text[512];
  const int length = LoadStringA(ScanUiEnvironment().resources, id, text, sizeof text);
  return std::string(text, length > 0 ? length : 0);
}
