/*
 * Each job call writes one trace line naming the job and its arguments, for example "copy job not
 * available, mode 2, 300 dpi".
 */
#include "UnavailableKeyJobs.h"

#include <string>

bool UnavailableKeyJobs::RunPrintJob(PrintKind kind, int scanMode, int resolution) {
  trace_.Line(std::string(kind == PrintKind::Copy ? "copy" : "fax") + " job not available, mode " +
              std::to_string(scanMode) + ", " + std::to_string(resolution) + " dpi\n");
  // Returns true as a prepared and finished print job would.
  return true;
}

void UnavailableKeyJobs::RunMailJob() { trace_.Line("e-mail job not available\n"); }
