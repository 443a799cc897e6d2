// The search for the scanner, one connection attempt per call: first the
// connection that was found last, then the next mode and port address from
// the tables (EPP, USB, SPP over 0x278, 0x378, 0x3BC).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class PollScanner;

struct Connection {
  int16_t mode = 0;  // CommMode, 0 until a connection was made
  int16_t base = 0;  // port address, 0 until a connection was made
};

class ConnectionSearch {
 public:
  static constexpr std::array<int16_t, 3> kModes = {4, 5, 2};
  static constexpr std::array<int16_t, 3> kBases = {0x278, 0x378, 0x3BC};

  // One attempt; on success the connection is updated.
  bool Attempt(PollScanner& scanner, Connection& connection);

  int ModeCursor() const { return modeCursor_; }
  int BaseCursor() const { return baseCursor_; }

 private:
  bool NextModeOnKnownBase(PollScanner& scanner, Connection& connection);
  bool NextModeAndBase(PollScanner& scanner, Connection& connection);
  void AdvanceMode();

  int modeCursor_ = 0;
  int baseCursor_ = 0;
};

// The name of a connection mode for the debug window.
std::string CommModeName(int mode);
