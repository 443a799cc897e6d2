// Stands in for the copy, fax and e-mail jobs until the program has them:
// each press is traced and nothing is scanned, printed or sent.
#pragma once

#include "CenterTrace.h"
#include "KeyJobs.h"

class UnavailableKeyJobs : public KeyJobs {
 public:
  bool RunPrintJob(PrintKind kind, int scanMode, int resolution) override;
  void RunMailJob() override;

 private:
  CenterTrace trace_;
};
