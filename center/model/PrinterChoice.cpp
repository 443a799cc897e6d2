/*
 * Picks the entry for the printer and fax lists by name, matched without case, falling back from
 * the stored name to a default and finally to index 0.
 */
#include "PrinterChoice.h"

#include "TextCompare.h"

namespace {

int FindNoCase(const std::vector<InstalledPrinter>& printers, const std::string& name) {
  // An empty name never matches, so an unset stored name or system default falls through.
  if (name.empty()) return -1;
  for (size_t i = 0; i < printers.size(); ++i) {
    if (EqualNoCase(printers[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

bool NamesFax(const std::string& name) {
  for (const char* word : {"fax", "FAX", "Fax"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int ChoosePrinter(const std::vector<InstalledPrinter>& printers, const std::string& stored,
                  const std::string& systemDefault) {
  if (printers.empty()) return -1;
  const int storedIndex = FindNoCase(printers, stored);
  if (storedIndex >= 0) return storedIndex;
  // The spooler's default attribute wins over the named system default; the first flagged printer
  // is taken.
  for (size_t i = 0; i < printers.size(); ++i) {
    if (printers[i].defaultAttribute) return static_cast<int>(i);
  }
  const int systemIndex = FindNoCase(printers, systemDefault);
  return systemIndex >= 0 ? systemIndex : 0;
}

int ChooseFax(const std::vector<InstalledPrinter>& printers, const std::string& stored) {
  if (printers.empty()) return -1;
  const int storedIndex = FindNoCase(printers, stored);
  if (storedIndex >= 0) return storedIndex;
  // Scans backwards so the last fax-like name wins; counting down with i-- > 0 keeps the size_t
  // from wrapping.
  for (size_t i = printers.size(); i-- > 0;) {
    if (NamesFax(printers[i].name)) return static_cast<int>(i);
  }
  return 0;
}
