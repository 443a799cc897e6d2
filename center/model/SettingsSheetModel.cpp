/*
 * Builds the settings dialog's tab list and page placement, and moves its choices between the
 * dialog and section ControlCenter through ProfileStore. The e-mail index is kept within 0..1 both
 * when it is read and when it is written.
 */
#include "SettingsSheetModel.h"

#include <algorithm>

#include "CenterIni.h"

using namespace center_ini;

namespace {

constexpr SettingsTab kKeyTab{SettingsPage::KeyApplications, 64};
constexpr SettingsTab kPrinterTab{SettingsPage::Printer, 78};
constexpr SettingsTab kMailTab{SettingsPage::Mail, 90};

}  // namespace

std::vector<SettingsTab> SettingsTabs(bool showKeyPage, bool plainLayout) {
  std::vector<SettingsTab> tabs;
  if (showKeyPage) tabs.push_back(kKeyTab);
  tabs.push_back(kPrinterTab);
  if (plainLayout) tabs.push_back(kMailTab);
  return tabs;
}

Box PagePlace(const Box& firstTab, int pageWidth, int pageHeight) {
  // The tab rectangle's top serves as the left edge. For example, a tab box with top 2 and bottom
  // 20 and a page of 300 x 200 gives {2, 22, 302, 222}.
  const int left = firstTab.top, top = firstTab.top + firstTab.bottom;
  return Box{left, top, left + pageWidth, top + pageHeight};
}

// A stored value below 0 reads as 0 and one above 1 reads as 1; for example, 7 gives 1.
int ClampEmailIndex(int index) { return std::clamp(index, 0, 1); }

// A missing key reads as 1, so the key page shows unless it was turned off.
int ReadShowKeyPage(const ProfileStore& profile) { return profile.GetInt(kControlCenter, kShowKeyPage, 1); }

void WriteShowKeyPage(ProfileStore& profile, int value) { profile.WriteInt(kControlCenter, kShowKeyPage, value); }

SettingsChoices ReadSettingsChoices(const ProfileStore& profile) {
  SettingsChoices c;
  c.printer = profile.GetString(kControlCenter, kPrinterDriver, "");
  c.fax = profile.GetString(kControlCenter, kFaxDriver, "");
  c.emailIndex = ClampEmailIndex(profile.GetInt(kControlCenter, kEmaiIndex, 0));
  return c;
}

void WriteSettingsChoices(ProfileStore& profile, const SettingsChoices& choices) {
  profile.WriteString(kControlCenter, kPrinterDriver, choices.printer);
  profile.WriteString(kControlCenter, kFaxDriver, choices.fax);
  // Any negative index skips the write, not only -1.
  if (choices.emailIndex >= 0) profile.WriteInt(kControlCenter, kEmaiIndex, ClampEmailIndex(choices.emailIndex));
}
