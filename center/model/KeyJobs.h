// The copy, fax and e-mail jobs as the key-action dispatcher starts them.
#pragma once

enum class PrintKind { Copy, Fax };

class KeyJobs {
 public:
  virtual ~KeyJobs() = default;
  // Prepares a print job of the kind with the key's scan mode and resolution
  // and, when that succeeded, runs it. False when the preparation failed
  // (nothing was scanned or printed).
  virtual bool RunPrintJob(PrintKind kind, int scanMode, int resolution) = 0;
  // Creates, runs and deletes a mail job.
  virtual void RunMailJob() = 0;
};
