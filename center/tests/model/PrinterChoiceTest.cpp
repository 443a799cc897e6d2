/*
 * Checks that printer and fax are chosen as an index into the installed list, with -1 for an empty
 * list. Printers go by the stored name in any case, then the default flag, then the spooler's
 * default name, then the first entry. Faxes go by the stored name, then the last entry whose name
 * holds a recognised spelling of fax, then the first.
 */
#include "PrinterChoice.h"

#include <gtest/gtest.h>

namespace {

// Flags only the entry at defaultIndex as default; -1 flags none.
std::vector<InstalledPrinter> Printers(std::initializer_list<const char*> names, int defaultIndex = -1) {
  std::vector<InstalledPrinter> list;
  for (const char* name : names) list.push_back({name, static_cast<int>(list.size()) == defaultIndex});
  return list;
}

TEST(PrinterChoice, PrinterIsStoredNameElseDefaultElseFirst) {
  struct Case {
    std::vector<InstalledPrinter> printers;
    std::string stored, systemDefault;
    int expected;
  } cases[] = {
      {Printers({"Laser", "Ink Jet", "PDF"}, 0), "ink jet", "", 1},   // stored, any case
      {Printers({"Laser", "Ink Jet", "PDF"}, 2), "Gone", "", 2},       // default attribute
      {Printers({"Laser", "Ink Jet", "PDF"}), "", "pdf", 2},           // spooler's default name
      {Printers({"Laser", "Ink Jet", "PDF"}, 1), "", "PDF", 1},        // attribute before the name
      {Printers({"Laser", "Ink Jet"}), "Gone", "Also gone", 0},        // the first
      {Printers({"Laser"}), "", "", 0},
      {{}, "Laser", "Laser", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePrinter(c.printers, c.stored, c.systemDefault), c.expected) << c.stored << "/" << c.systemDefault;
  }
}

// The default flag plays no part: the first case flags Laser yet gets Office Fax, and the fourth
// flags PDF yet falls back to Laser.
TEST(PrinterChoice, FaxIsStoredNameElseLastFaxNameElseFirst) {
  struct Case {
    std::vector<InstalledPrinter> printers;
    std::string stored;
    int expected;
  } cases[] = {
      {Printers({"Laser", "Fax One", "Office Fax"}, 0), "", 2},
      {Printers({"Laser", "Fax One", "Office Fax"}), "fax one", 1},
      {Printers({"FAX modem", "Laser", "faxserver", "PDF"}), "", 2},
      {Printers({"Laser", "fAx odd case", "PDF"}, 2), "", 0},  // only three spellings count
      {Printers({"Laser", "PDF"}), "Gone", 0},
      {{}, "", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseFax(c.printers, c.stored), c.expected) << c.stored;
}

}  // namespace
