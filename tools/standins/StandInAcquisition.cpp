#include "StandInAcquisition.h"

#include <cstdio>

StandInAcquisition::StandInAcquisition(const StandInLog& log, std::string imagePrefix)
    : log_(log), imagePrefix_(std::move(imagePrefix)) {}

StandInAcquisition::~StandInAcquisition() { Close(); }

bool StandInAcquisition::Start(HWND parent) {
  // A second Acquire while a session is open is only logged and reported as success, so no second
  // client is made.
  if (client_) {
    log_.Line("acquire: the source is open already");
    return true;
  }
  client_ = std::make_unique<TwainClient>("PhotoStudio");
  if (!client_->OpenManager(parent)) return Fail();
  std::string listed;
  for (const TW_IDENTITY& source : client_->Sources()) {
    listed += std::string(listed.empty() ? "" : ", ") + source.ProductName;
  }
  log_.Line("acquire: sources listed: " + listed);
  // The program offers no source menu: it opens the system's default source.
  TW_IDENTITY source{};
  if (!client_->DefaultSource(source)) return Fail();
  const std::string name = source.ProductName;
  log_.Line("acquire: source \"" + name + "\", the default");
  if (!client_->OpenSource(name) || !client_->Enable(true)) return Fail();
  log_.Line("acquire: source enabled");
  return true;
}

bool StandInAcquisition::Offer(MSG& message) {
  if (!client_) return false;
  TW_UINT16 notice = MSG_NULL;
  const bool taken = client_->ProcessEvent(message, notice);
  if (notice == MSG_XFERREADY) TakeImages();
  if (notice == MSG_CLOSEDSREQ) {
    log_.Line("acquire: the source asks to be closed");
    Close();
  }
  return taken;
}

void StandInAcquisition::TakeImages() {
  // Starts with one pending image; the value EndTransfer returns keeps the loop going while it is
  // above zero.
  for (int pending = 1; pending > 0;) {
    PackedDib image;
    if (!client_->TransferNative(image)) {
      log_.Line("image failed: " + client_->LastError());
      client_->EndTransfer();
      return;
    }
    const BmpInfoHeader& header = image.Header();
    // The image count is never reset, so numbering continues across sessions from 1 and later
    // sessions don't overwrite earlier files.
    const std::string path = imagePrefix_ + std::to_string(++images_) + ".bmp";
    char line[MAX_PATH + 96];
    std::snprintf(line, sizeof line, "image %d: %d x %d, %d bits%s", images_, int(header.biWidth),
                  int(header.biHeight), int(header.biBitCount), image.WriteBmp(path) ? "" : ", not written");
    log_.Line(line);
    pending = client_->EndTransfer();
  }
}

bool StandInAcquisition::Fail() {
  const std::string error = client_->LastError();
  // An empty error text is logged as "no source"; the client is dropped afterwards, so Start can
  // try again later.
  log_.Line("acquire failed: " + (error.empty() ? std::string("no source") : error));
  client_.reset();
  return false;
}

void StandInAcquisition::Close() {
  if (!client_) return;
  client_.reset();
  log_.Line("acquire: source closed");
}
