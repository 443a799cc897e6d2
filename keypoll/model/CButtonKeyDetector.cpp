/*
 * Reads the scanner's push-button latch. Start clears it, and each Poll reads it and clears it
 * again, turning the lowest set bit into a key. The other operations report success without
 * touching the scanner.
 */
#include "CButtonKeyDetector.h"

CButtonKeyDetector::CButtonKeyDetector(const DetectorContext& context) : CKeyDetector(context) {
  CButtonKeyDetector::LoadSettings();
}

CButtonKeyDetector::~CButtonKeyDetector() { Retire(); }

int CButtonKeyDetector::Start(int) {
  AdviseEpp();
  context_.scanner.IsButtonPushed(0);
  return 1;
}

int CButtonKeyDetector::Poll(int16_t* key) {
  const int16_t latch = context_.scanner.IsButtonPushed(1);
  // A read of -1 counts as a failed poll, and key is left as it was.
  if (latch == -1) return 0;
  // The latch is cleared after each read so that one press is reported once.
  context_.scanner.IsButtonPushed(0);
  *key = ButtonKey(latch);
  return 1;
}

int CButtonKeyDetector::End() { return 1; }
int CButtonKeyDetector::Spare() { return 1; }
int CButtonKeyDetector::CheckReady() { return 1; }
int CButtonKeyDetector::MoveToPosition(int, int) { return 1; }
void CButtonKeyDetector::ResetLines(int, int) { context_.scanner.IsButtonPushed(0); }
void CButtonKeyDetector::LoadSettings() { settings_ = ReadButtonSettings(context_.profile); }

int16_t ButtonKey(int latch) {
  for (int16_t k = 0; k < kNoKey; ++k)
    if (latch & (1 << k)) return k;
  return kNoKey;
}
