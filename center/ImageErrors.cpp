/*
 * Hands the failure text to the sink when one is set, and shows a task-modal box otherwise.
 */
#include "ImageErrors.h"

#include <windows.h>

void ImageErrors::Report(const std::string& text) const {
  if (sink_) {
    sink_(text);
    return;
  }
  MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
