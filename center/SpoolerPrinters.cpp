/*
 * Prints through the spooler. Open creates a device context on a named printer and hands it to
 * DcPrintTarget, which owns the context, deletes it on destruction and prints a page by reading a
 * bitmap file into a CDib and drawing it. PortName and LocalPrinters read information level 5 in
 * two calls: the first learns the byte count and the second fills a buffer of that size.
 */
#include "SpoolerPrinters.h"

#include <windows.h>
#include <winspool.h>

#include "CDib.h"
#include "File.h"

namespace {

class DcPrintTarget : public PrintTarget {
 public:
  // The CDib is built with the error reporter, so a page it cannot read is reported there.
  DcPrintTarget(HDC dc, const ImageErrors& errors) : dc_(dc), page_(errors) {}
  ~DcPrintTarget() override { DeleteDC(dc_); }

  PrinterPage Page() override {
    // In order: the printable width and height in pixels, the pixels per inch across and down, and
    // the distance from the top of the paper to the printable area.
    return PrinterPage{GetDeviceCaps(dc_, HORZRES), GetDeviceCaps(dc_, VERTRES), GetDeviceCaps(dc_, LOGPIXELSX),
                       GetDeviceCaps(dc_, LOGPIXELSY), GetDeviceCaps(dc_, PHYSICALOFFSETY)};
  }
  bool StartDocument(const std::string& name) override {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name.c_str();
    // StartDocA returns a print job id above zero on success, so zero or below means failure.
    return StartDocA(dc_, &info) > 0;
  }
  bool StartPage() override { return ::StartPage(dc_) > 0; }
  bool EndPage() override { return ::EndPage(dc_) > 0; }
  void EndDocument() override { EndDoc(dc_); }
  void AbortDocument() override { AbortDoc(dc_); }
  // A file that does not open fails to read and is reported as one.
  bool ReadBitmapFile(const std::string& path) override {
    File file;
    file.Open(path, File::kRead);
    return page_.ReadSection(file, dc_);
  }
  bool DrawBitmap(int width, int height) override { return page_.Draw(dc_, 0, 0, width, height); }

 private:
  HDC dc_;
  CDib page_;
};

// Returns the printer's information at the given level. The buffer comes back empty when the size
// call reports fewer bytes than one Info struct or the second call fails.
template <typename Info>
std::vector<BYTE> PrinterInformation(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterA(printer, level, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed < sizeof(Info) || !GetPrinterA(printer, level, buffer.data(), needed, &needed)) buffer.clear();
  return buffer;
}

}  // namespace

std::unique_ptr<PrintTarget> SpoolerPrinters::Open(const std::string& printer) {
  const HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, nullptr);
  return dc ? std::make_unique<DcPrintTarget>(dc, errors_) : nullptr;
}

std::optional<std::string> SpoolerPrinters::PortName(const std::string& printer) {
  HANDLE handle = nullptr;
  // OpenPrinterA takes a non-const name, hence the cast.
  if (!OpenPrinterA(const_cast<char*>(printer.c_str()), &handle, nullptr)) return std::nullopt;
  const std::vector<BYTE> info = PrinterInformation<PRINTER_INFO_5A>(handle, 5);
  ClosePrinter(handle);
  if (info.empty()) return std::nullopt;
  // The port string points into the buffer, so it is copied before the buffer is freed; a null
  // port gives an empty name.
  const char* port = reinterpret_cast<const PRINTER_INFO_5A*>(info.data())->pPortName;
  return std::string(port ? port : "");
}

std::vector<InstalledPrinter> LocalPrinters() {
  DWORD needed = 0, count = 0;
  // This call only learns the byte count; the level 5 entries and the strings they point to share
  // one buffer, so the count exceeds count times the struct size.
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  std::vector<InstalledPrinter> printers;
  // No bytes needed means no local printers and gives an empty list.
  if (needed == 0 || !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 5, buffer.data(), needed, &needed, &count)) {
    return printers;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_5A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    // Each printer is marked default from its attribute bits; a null name becomes empty.
    printers.push_back({info[i].pPrinterName ? info[i].pPrinterName : "",
                        (info[i].Attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0});
  }
  return printers;
}

std::string DefaultPrinterName() {
  char name[MAX_PATH + 1] = "";
  // The size is counted in characters, which for char equals sizeof.
  DWORD size = sizeof name;
  // When the call fails, including when there is no default printer, the name is empty.
  return GetDefaultPrinterA(name, &size) ? name : "";
}
