/*
 * Gives the default behaviour: scanner operations return 0 and Spare returns 6. It also owns the
 * zeroed buffer that derived detectors point into, and the settings that Retire writes back to the
 * profile.
 */
#include "CKeyDetector.h"

#include <new>

int CKeyDetector::Start(int) { return 0; }
int CKeyDetector::Poll(int16_t*) { return 0; }
int CKeyDetector::End() { return 0; }
int CKeyDetector::Spare() { return 6; }
int CKeyDetector::CheckReady() { return 0; }
int CKeyDetector::MoveToPosition(int, int) { return 0; }
KeyDetectorSettings* CKeyDetector::GetSettings() { return &settings_; }
void CKeyDetector::SetSettings(const KeyDetectorSettings& settings) { settings_ = settings; }

uint8_t* CKeyDetector::AllocBuffer(size_t bytes) {
  try {
    // assign refills with zeros and may reallocate, so pointers from an earlier call are no longer
    // valid.
    buffer_.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    buffer_.clear();
    return nullptr;
  }
  return buffer_.data();
}

// Swapping with an empty vector releases the memory, not just the size.
void CKeyDetector::FreeBuffer() { std::vector<uint8_t>().swap(buffer_); }
void CKeyDetector::ResetLines(int, int) {}
void CKeyDetector::LoadSettings() {}
void CKeyDetector::SaveSettings() { WriteSettings(context_.profile, settings_); }

void CKeyDetector::AdviseEpp() {
  // Posts only while advice is still due and only when the context reports a slow port, so at most
  // once per detector.
  if (!adviceDue_ || !context_.OnSlowPort()) return;
  context_.PostStatus(kStatusAdviseEpp, 0);
  adviceDue_ = 0;
}

void CKeyDetector::Retire() {
  FreeBuffer();
  SaveSettings();
}
