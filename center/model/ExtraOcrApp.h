// The extra OCR application of the Japanese user interface, from the OEM
// library: it replaces the OCR key's program when it is installed.
#pragma once

#include <string>

struct ExtraOcrApp {
  std::string AppKey, WindowClass, CommandScript, Caption;
};
