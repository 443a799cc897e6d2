/*
 * Derives per-application switches from the application's product name, compared after trimming
 * and lowercasing against exact names.
 */
#include "ClientSwitches.h"

#include "SourceIdentity.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string Normalised(const TW_IDENTITY& app) {
  std::string name = TwainText(app.ProductName, sizeof app.ProductName);
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  // Only outer spaces are trimmed, e.g. "  PageManager " becomes "pagemanager" after lowercasing;
  // a name of only spaces comes back empty.
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

ClientSwitches ClientSwitchesOf(const TW_IDENTITY& app) {
  const std::string name = Normalised(app);
  // A name with no match keeps these starting values.
  ClientSwitches switches{-1, 0, 0, 0};
  if (name == "harnix") switches.qualityMode = 5;
  switches.presetFlag = name == "textbridge" || name == "morven image 1" || name == "twain api dll";
  switches.presetImaging = name == "imaging";
  switches.pageManager = name == "pagemanager";
  return switches;
}
