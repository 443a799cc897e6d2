// The ScannerPort of the driver: every call is the SC_ port command of the
// same name.
#pragma once

#include "ScannerPort.h"

// The process's port (the SC_ commands are process-wide).
ScannerPort& ScPortCommands();
