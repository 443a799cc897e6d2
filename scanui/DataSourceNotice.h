// The notifications the scan dialog gives its TWAIN data source: the
// exports TU_PrepareXfer and TU_PrepareCloseDS of the source module.
#pragma once

#include <string>

// Calls the export, without arguments, of the data source that is loaded in
// this process from the folder (a module whose name ends in ".ds") and
// exports it; false when there is none or the source refused (answered 0).
bool NotifyDataSource(const std::string& folder, const char* exportName);
