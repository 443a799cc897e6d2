/*
 * Finds the scanner one connect call at a time: Attempt retries the stored mode and base, else
 * tries the next mode on the known base or the next pair from kModes and kBases, then moves an SPP
 * or LPT result to EPP. The two cursors live in the object, so successive calls walk the tables,
 * wrapping after the last mode.
 */
#include "ConnectionSearch.h"

#include "PollScanner.h"

namespace {

constexpr int16_t kEpp = 4, kUsb = 5, kSpp = 2, kLpt = 3;
constexpr int16_t kUsbBase = 0x378, kEppSkippedBase = 0x3BC;
// Indices of kUsb in kModes and of kUsbBase in kBases; they must change along with those tables.
constexpr int kUsbCursor = 1, kUsbBaseCursor = 1;

bool Connect(PollScanner& scanner, int mode, int base) { return scanner.ConnectScanner2(mode, base, 1) != 0; }

// SPP and LPT connections move to EPP where the port allows it. The driver
// keeps no scanner after a failed connect, so a refused upgrade connects in
// the found mode again.
bool Upgrade(PollScanner& scanner, Connection& connection) {
  if (connection.mode != kSpp && connection.mode != kLpt) return true;
  if (Connect(scanner, kEpp, connection.base)) {
    connection.mode = kEpp;
    return true;
  }
  return Connect(scanner, connection.mode, connection.base);
}

}  // namespace

bool ConnectionSearch::Attempt(PollScanner& scanner, Connection& connection) {
  bool connected = connection.mode && connection.base && Connect(scanner, connection.mode, connection.base);
  if (!connected) {
    connected = connection.base ? NextModeOnKnownBase(scanner, connection) : NextModeAndBase(scanner, connection);
  }
  return connected && Upgrade(scanner, connection);
}

bool ConnectionSearch::NextModeOnKnownBase(PollScanner& scanner, Connection& connection) {
  const int16_t mode = kModes[size_t(modeCursor_)];
  // USB is always tried at kUsbBase, and only connection.mode is written on success.
  if (Connect(scanner, mode, mode == kUsb ? kUsbBase : connection.base)) {
    connection.mode = mode;
    return true;
  }
  AdvanceMode();
  if (mode == kUsb) baseCursor_ = 0;
  return false;
}

bool ConnectionSearch::NextModeAndBase(PollScanner& scanner, Connection& connection) {
  if (kModes[size_t(modeCursor_)] == kEpp && kBases[size_t(baseCursor_)] == kEppSkippedBase) {
    modeCursor_ = kUsbCursor;
    baseCursor_ = kUsbBaseCursor;
  }
  const int16_t mode = kModes[size_t(modeCursor_)];
  const int16_t base = kBases[size_t(baseCursor_)];
  if (Connect(scanner, mode, base)) {
    modeCursor_ = baseCursor_ = 0;
    connection = {mode, base};
    return true;
  }
  // USB has one base, so its failure moves on at once, while other modes try all three bases. With
  // no base known the cycle is EPP 0x278, EPP 0x378, USB 0x378, SPP 0x278, 0x378, 0x3BC, then EPP
  // 0x278 again.
  if (mode == kUsb || ++baseCursor_ >= int(kBases.size())) {
    AdvanceMode();
    baseCursor_ = 0;
  }
  return false;
}

void ConnectionSearch::AdvanceMode() { modeCursor_ = (modeCursor_ + 1) % int(kModes.size()); }

std::string CommModeName(int mode) {
  static const char* const kNames[] = {"AUTO", "ECP", "SPP", "LPT", "EPP", "USB", "SCSI", "1394"};
  return mode >= 0 && mode < 8 ? kNames[mode] : "NONE";
}
