/*
 * Printer and fax settings page. Both combo boxes are filled with every printer from the
 * PrinterList callbacks, and the stored choices are selected through ChoosePrinter and ChooseFax.
 * Store copies the combos' current texts back into printer_ and fax_.
 */
#include "CDrvPage.h"

#include "CenterResources.h"
#include "NimboStr.h"
#include "SpoolerPrinters.h"

namespace {

std::string ComboText(HWND combo) {
  // The text is cut to MAX_PATH - 1 characters and stays empty if GetWindowTextA fails, because
  // the buffer starts zeroed.
  char text[MAX_PATH] = "";
  GetWindowTextA(combo, text, MAX_PATH);
  return text;
}

}  // namespace

PrinterList SpoolerPrinterList() { return PrinterList{LocalPrinters, DefaultPrinterName}; }

CDrvPage::CDrvPage(HINSTANCE resources, std::string printer, std::string fax, PrinterList printers)
    : Dialog(resources, IDD_DRV_PAGE), printer_(std::move(printer)), fax_(std::move(fax)), printers_(std::move(printers)) {}

bool CDrvPage::OnInit() {
  FillPrinterCombos();
  SetDlgItemTextA(Handle(), IDC_PRINTER_FRAME, NBOSTR_LoadString(76));
  SetDlgItemTextA(Handle(), IDC_FAX_FRAME, NBOSTR_LoadString(77));
  return true;
}

void CDrvPage::FillPrinterCombos() {
  // A missing callback counts as no printers installed.
  const std::vector<InstalledPrinter> printers = printers_.printers ? printers_.printers() : std::vector<InstalledPrinter>{};
  for (int id : {IDC_PRINTER_COMBO, IDC_FAX_COMBO}) {
    SendDlgItemMessageA(Handle(), id, CB_RESETCONTENT, 0, 0);
    for (const InstalledPrinter& p : printers) {
      SendDlgItemMessageA(Handle(), id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
    }
  }
  // With no printers, neither list gets a selection.
  if (printers.empty()) return;
  const std::string systemDefault = printers_.systemDefault ? printers_.systemDefault() : "";
  SendDlgItemMessageA(Handle(), IDC_PRINTER_COMBO, CB_SETCURSEL,
                      static_cast<WPARAM>(ChoosePrinter(printers, printer_, systemDefault)), 0);
  SendDlgItemMessageA(Handle(), IDC_FAX_COMBO, CB_SETCURSEL, static_cast<WPARAM>(ChooseFax(printers, fax_)), 0);
}

void CDrvPage::Store() {
  printer_ = ComboText(GetDlgItem(Handle(), IDC_PRINTER_COMBO));
  fax_ = ComboText(GetDlgItem(Handle(), IDC_FAX_COMBO));
}
