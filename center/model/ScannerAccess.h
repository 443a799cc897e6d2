// The jobs' way to the scanner: the port lock taken while the user interface
// keeps answering, and a scanner that answers.
#pragma once

#include "ScanJobPorts.h"

// The scanner port lock, waited for at most 10000 ms. The wait is taken in
// short tries with the thread's messages dispatched between them, so that
// the windows stay responsive. Null when the lock was not taken.
void* AcquireScanPort(ScannerApi& scanner, JobUi& ui);

// The scanner answers, or connects; else the "scanner not found" box and
// false.
bool EnsureScannerReady(ScannerApi& scanner, JobUi& ui);

// Releases the lock once, when held.
class ScanPortHold {
 public:
  ScanPortHold(ScannerApi& scanner, void* token) : scanner_(scanner), token_(token) {}
  ~ScanPortHold() { Release(); }
  ScanPortHold(const ScanPortHold&) = delete;
  ScanPortHold& operator=(const ScanPortHold&) = delete;
  bool Held() const { return token_ != nullptr; }
  void Release() {
    if (token_) scanner_.ReleaseScanPort(token_);
    token_ = nullptr;
  }

 private:
  ScannerApi& scanner_;
  void* token_;
};
