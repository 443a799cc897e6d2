// Stands in for the photo program: window class "PhotoStudio", whose
// Acquire command (109) the preview and scan keys post. Acquire takes images
// through the default TWAIN source with its own dialog; they land beside the
// log as PhotoStudio-image-N.bmp.
#include <windows.h>

#include "StandInAcquisition.h"
#include "StandInWindow.h"

namespace {

constexpr int kAcquire = 109;

class PhotoStudioWindow : public StandInWindow {
 public:
  explicit PhotoStudioWindow(HINSTANCE instance)
      : StandInWindow(instance, "PhotoStudio", {{kAcquire, "&Acquire...", false}}, 0),
        acquisition_(Log(), Log().Folder() + "PhotoStudio-image-") {}
  StandInAcquisition& Acquisition() { return acquisition_; }

 protected:
  bool OnCommand(int id, int code, HWND control) override {
    const bool handled = StandInWindow::OnCommand(id, code, control);
    if (handled && id == kAcquire) acquisition_.Start(Handle());
    return handled;
  }

 private:
  StandInAcquisition acquisition_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  PhotoStudioWindow window(instance);
  if (!window.Open("Photo Studio")) return 1;
  // While the source is open, it sees every message first.
  return StandInWindow::RunMessageLoop([&](MSG& message) { return window.Acquisition().Offer(message); });
}
