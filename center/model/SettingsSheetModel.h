// The settings dialog's pages, where they sit in its tab control, and the
// values it reads and writes in section ControlCenter of the program's INI.
#pragma once

#include <string>
#include <vector>

#include "CenterGeometry.h"
#include "ProfileStore.h"

enum class SettingsPage { KeyApplications, Printer, Mail };

struct SettingsTab {
  SettingsPage page;
  int textId;  // the tab's text in the string library
};

// The tabs in order: the key page when ShowKeyPage is set, the printer page,
// and the e-mail page only in the plain layout.
std::vector<SettingsTab> SettingsTabs(bool showKeyPage, bool plainLayout);

// Every page's place in the tab control: left at tab 0's top coordinate, top
// at that rectangle's top plus its bottom, size unchanged.
Box PagePlace(const Box& firstTab, int pageWidth, int pageHeight);

// The e-mail program's index: 0 Simple MAPI, 1 the command-line program.
int ClampEmailIndex(int index);

struct SettingsChoices {
  std::string printer, fax;
  int emailIndex = -1;  // -1: no e-mail page, EmaiIndex stays as it was
};

int ReadShowKeyPage(const ProfileStore& profile);
void WriteShowKeyPage(ProfileStore& profile, int value);
// What the printer and e-mail pages start with.
SettingsChoices ReadSettingsChoices(const ProfileStore& profile);
// OK: PrinterDriver, FaxDriver and, with an e-mail page, EmaiIndex clamped.
void WriteSettingsChoices(ProfileStore& profile, const SettingsChoices& choices);
