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

// The library's zqoem.ini, made before the dialog object that reads it.
struct OemProfile {
  explicit OemProfile(const std::string& path) : oem(path) {}
  IniProfile oem;
};

class LibraryScanDialog : private OemProfile, public ScanDialogObject {
 public:
  explicit LibraryScanDialog(CScanUiApp& app)
      : OemProfile(app.LibraryDirectory() + "zqoem.ini"),
        ScanDialogObject(Services(app, oem), [&app] { return app.StandardLayout(); }) {}

 private:
  static ScanDialogServices Services(CScanUiApp& app, const IniProfile& oemProfile) {
    ScanDialogServices services;
    services.driver = &app.Driver();
    services.session = &app.Session().State();
    services.profile = &app.Profile();
    services.oemProfile = &oemProfile;
    services.libraryDirectory = app.LibraryDirectory();
    services.previewCachePath = app.PreviewCachePath();
    services.oemGamma = app.OemGamma();
    services.standAlone = [&app] { return app.StandAlone(); };
    services.canScanner = [](int id) { return SH_CanScanner(id); };
    services.nameList = DriverNames;
    const std::string folder = app.LibraryDirectory();
    services.notifyDataSource = [folder](const char* name) { return NotifyDataSource(folder, name); };
    return services;
  }
};

}  // namespace

std::unique_ptr<ScanDialogLink> CreateScanDialogObject(CScanUiApp& app, bool) {
  return std::make_unique<LibraryScanDialog>(app);
}
