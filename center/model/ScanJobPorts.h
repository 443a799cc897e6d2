// What the copy, fax and e-mail jobs drive: the scanner, the user, the
// temporary files, the printers and the e-mail programs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScanAreaFit.h"
#include "ScanRecords.h"

class ScannerApi {
 public:
  virtual ~ScannerApi() = default;
  // The scanner port lock: a token, null when not taken within ms.
  virtual void* GetScanPort(int ms) = 0;
  virtual void ReleaseScanPort(void* token) = 0;
  virtual bool IsScannerReady() = 0;
  virtual bool ConnectScannerAuto() = 0;
  virtual bool GetScannerCaps(ScannerCaps& caps) = 0;
  virtual bool GetDefaultScanStruct(ScanRequest& request) = 0;
  virtual bool Scan2File(const std::string& path, ScanRequest& request) = 0;
};

// The next-page dialog's answers.
enum NextPageAnswer { kAnotherPage = 1012, kProcessPages = 1011, kCancelPages = 2 };

class JobUi {
 public:
  virtual ~JobUi() = default;
  virtual std::string Text(int id) = 0;  // a text of the string library
  // A warning box captioned with the main title.
  virtual void Warn(const std::string& text) = 0;
  virtual void ShowScanning(bool show) = 0;  // the waiting dialog
  virtual int RunNextPage() = 0;             // a NextPageAnswer
  virtual void DispatchPending() = 0;
  // Ends early when the program is closing.
  virtual void DispatchFor(int milliseconds) = 0;
  virtual unsigned NowMs() = 0;
  // The user closed the program: the job asks, scans and waits for nothing
  // more and drops what it scanned.
  virtual bool Closing() = 0;
};

class JobFiles {
 public:
  virtual ~JobFiles() = default;
  virtual std::string TempFolder() = 0;  // with a trailing separator
  // A new unique file "<folder><prefix>XXXX.tmp", created empty; "" on failure.
  virtual std::string NewTempFile(const std::string& prefix) = 0;
  // Creates path empty, failing when it exists.
  virtual bool CreateNew(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool Delete(const std::string& path) = 0;
  virtual bool WriteText(const std::string& path, const std::string& text) = 0;
};

// A printer's device context.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  virtual PrinterPage Page() = 0;
  virtual bool StartDocument(const std::string& name) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual void EndDocument() = 0;
  virtual void AbortDocument() = 0;
  // Reads the BMP file as the next page's picture; false, reported to the
  // user, when it cannot be read.
  virtual bool ReadBitmapFile(const std::string& path) = 0;
  // Draws the picture read last at the page origin stretched to width x
  // height pixels.
  virtual bool DrawBitmap(int width, int height) = 0;
};

class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;
  // A device context for the printer; null when none can be made.
  virtual std::unique_ptr<PrintTarget> Open(const std::string& printer) = 0;
  // The printer's port name; nothing when the printer cannot be opened.
  virtual std::optional<std::string> PortName(const std::string& printer) = 0;
};

// Result of a Simple MAPI call: 0 success, 1 the user cancelled.
enum MapiResult { kMapiSuccess = 0, kMapiUserAbort = 1 };

class MailSystem {
 public:
  virtual ~MailSystem() = default;
  virtual bool MapiAvailable() = 0;
  virtual unsigned long SendDocuments(const std::string& delimiter, const std::string& paths) = 0;
  // The default value of the program's App Paths key; nothing when unreadable.
  virtual std::optional<std::string> AppPath(const std::string& program) = 0;
  // Starts program (as the application, not parsed from the command line)
  // with the command line, shown normally; false when it did not start.
  virtual bool StartProgram(const std::string& program, const std::string& commandLine) = 0;
};

class ProfileStore;

// What every job is given.
struct ScanJobContext {
  ScannerApi& scanner;
  JobUi& ui;
  JobFiles& files;
  ProfileStore& profile;  // the program's INI file
  std::string mainTitle;
};
