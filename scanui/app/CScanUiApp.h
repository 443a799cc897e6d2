// The library's application object: one process at a time (a named mutex),
// the profile scanui.ini beside the library, the edition's switches and
// texts, the driver layer, the scan session and the scan dialog object, the
// skin library bound on demand, and the special printer moved off the
// printer port while the library is in use.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "Application.h"
#include "IniAreaProfile.h"
#include "IniProfile.h"
#include "ScanDialogLink.h"
#include "SmallDialogLayout.h"
#include "ScanUiSession.h"
#include "WinSessionPlatform.h"
#include "WinSystemSeams.h"

class CScanUiApp : public Application {
 public:
  CScanUiApp() = default;

  bool InitInstance() override;
  int ExitInstance() override;

  // The standard layout, or the skin library (or one loaded before) with all
  // five entry points; a failure says so and switches the standard layout on
  // for good.
  bool BindSkinLibrary();
  // The special printer to "FILE:" on first use.
  void MovePrinterPort();
  // The end of a use by the source or the stand-alone dialog: the printer
  // back on its port and the skin library freed. Both wait on others or free
  // a library, which the loader lock forbids, so the library's unload does
  // neither: a printer left moved is put back by the next use.
  void EndUse();

  UiDriver& Driver() { return *driver_; }
  ScanUiSession& Session() { return *session_; }
  ScanDialogLink* Dialog() { return dialog_.get(); }
  const IniProfile& Profile() const { return *profile_; }
  const IniProfile& OemProfile() const { return *oemProfile_; }
  AreaProfile& ProfileKeys() { return *profileKeys_; }
  const std::string& LibraryDirectory() const { return libraryDirectory_; }
  // The preview cache file: the library's folder and text 2002.
  std::string PreviewCachePath() const;
  bool StandAlone() const { return standAlone_; }
  void SetStandAlone(bool on) { standAlone_ = on; }
  bool StandardLayout() const { return standardLayout_; }
  int16_t OemGamma() const { return oemGamma_; }

 private:
  static int16_t ReadOemGamma(const IniProfile& oem);
  // The About box's rows: the connection and the model, under the scanner
  // port lock; false without the lock.
  bool QueryScanner(ScannerFacts& facts);

  bool standAlone_ = false;
  bool standardLayout_ = true;
  bool specialEdition_ = false;
  int16_t oemGamma_ = 0;
  std::string productTitle_;
  std::string libraryDirectory_;
  bool paletteDisplay_ = true;
  HANDLE mutex_ = nullptr;

  std::unique_ptr<IniProfile> profile_, oemProfile_;
  std::unique_ptr<IniAreaProfile> profileKeys_, oemKeys_;
  std::unique_ptr<UiDriver> driver_;
  WinSessionPlatform platform_;
  WinProfileFiles files_;
  WinSpooler spooler_;
  WinSkinLoader skin_;
  std::unique_ptr<PrinterPortGuard> printerPort_;
  std::unique_ptr<ScanUiSession> session_;
  std::unique_ptr<ScanDialogLink> dialog_;
};
