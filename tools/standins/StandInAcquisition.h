// The photo program's acquisition: the source manager's default source
// opened and enabled with its own dialog, every image that the dialog scans
// taken by native transfer, logged with its size and written as a BMP file
// beside the log. The source stays open until it asks to be closed, as a
// program does that leaves the source's dialog to the user.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "StandInLog.h"
#include "TwainClient.h"

class StandInAcquisition {
 public:
  StandInAcquisition(const StandInLog& log, std::string imagePrefix);
  ~StandInAcquisition();

  // Opens and enables the default source; false (logged) when a step failed.
  bool Start(HWND parent);
  // Offers one message of the program's loop to an open source; true when
  // the source took it.
  bool Offer(MSG& message);

 private:
  void TakeImages();
  // Logs the failed step and lets the source manager go; false.
  bool Fail();
  void Close();

  const StandInLog& log_;
  std::string imagePrefix_;
  std::unique_ptr<TwainClient> client_;
  int images_ = 0;
};
