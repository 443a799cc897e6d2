// The library's scan dialog object over the application object: the driver
// layer, the session, the profiles, and the driver's capability and name
// lists.
#include "ScanDialogFactory.h"

#include <cstring>

#include "CScanUiApp.h"
#include "DataSourceNotice.h"
#include "NameLists.h"
#include "ScanDialogObject.h"
#include "ScannerInterface.h"

namespace {

// Reads the driver's list as names placed one after another, each ended by a null, with an empty
// name ending the list. The buffer starts zeroed, so a driver that writes nothing gives no names.
std::vector<std::string> DriverNames(bool filters) {
  char buffer[1024] = {};
  if (filters)
    Enum_Filter(buffer);
  else
    Enum_HTPattern(buffer);
  std::vector<std::string> names;
  for (const char* name = buffer; *name && name < buffer + sizeof buffer; name += std::strlen(name) + 1)
    names.emplace_back(name);
  return names;
}

// Services is static because it runs before the base class is built and reads only the app. The
// layout lambda asks the app on each call, so a later switch to the standard layout in
// BindSkinLibrary is seen.
class LibraryScanDialog : public ScanDialogObject {
 public:
  explicit LibraryScanDialog(CScanUiApp& app)
      : ScanDialogObject(Services(app), [&app] { return app.StandardLayout(); }) {}

 private:
  static ScanDialogServices Services(CScanUiApp& app) {
    ScanDialogServices services;
    services.driver = &app.Driver();
    services.session = &app.Session().State();
    services.profile = &app.Profile();
    services.oemProfile = &app.OemProfile();
    services.previewCachePath = app.PreviewCachePath();
    services.oemGamma = app.OemGamma();
    // Read at call time, since EXE_ShowScanDlg turns the flag on only around its modal run.
    services.standAlone = [&app] { return app.StandAlone(); };
    services.canScanner = [](int id) { return SH_CanScanner(id); };
    services.nameList = DriverNames;
    // The folder is copied into the lambda, so the lambda does not refer to the app's own string.
    const std::string folder = app.LibraryDirectory();
    services.notifyDataSource = [folder](const char* name) { return NotifyDataSource(folder, name); };
    return services;
  }
};

}  // namespace

std::unique_ptr<ScanDialogLink> CreateScanDialogObject(CScanUiApp& app) {
  return std::make_unique<LibraryScanDialog>(app);
}
