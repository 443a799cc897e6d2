// The scanner, the user, the files, the printers and the e-mail programs of
// the jobs, in memory, writing what happens to one shared log.
#pragma once

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ScanJobPorts.h"

// One log is shared by the fakes of a world, so its events give the order of calls across scanner,
// UI, files and printers.
struct JobLog {
  std::vector<std::string> events;
  // Set and cleared only by the scanner fake's port calls.
  bool lockHeld = false;
  // Events that happened while the scanner port lock was held.
  std::vector<std::string> underLock;
  // An event goes into underLock when the lock is held at the moment it is added.
  void Add(const std::string& event) {
    events.push_back(event);
    if (lockHeld) underLock.push_back(event);
  }
  // compare is non-zero for events shorter than the prefix, so they never count.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& e : events) n += e.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};

class FakeJobFiles : public JobFiles {
 public:
  explicit FakeJobFiles(JobLog& log) : log_(log) {}
  // Scans, writes, CreateNew and NewTempFile add paths here; Delete removes them.
  std::set<std::string> existing;
  std::map<std::string, std::string> texts;
  int nextUnique = 1;
  bool writable = true;

  std::string TempFolder() override { return "C:\\TEMP\\"; }
  // Tries the counter in upper-case hex until a name is free, then reserves it and moves past it.
  // With prefix zqv and nothing taken, the first three calls give C:\TEMP\zqv1.tmp, zqv2.tmp and
  // zqv3.tmp, and the tenth gives zqvA.tmp.
  std::string NewTempFile(const std::string& prefix) override {
    for (;; ++nextUnique) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%X", nextUnique);
      const std::string name = TempFolder() + prefix + hex + ".tmp";
      if (existing.insert(name).second) {
        ++nextUnique;
        return name;
      }
    }
  }
  bool CreateNew(const std::string& path) override { return existing.insert(path).second; }
  bool Exists(const std::string& path) override { return existing.count(path) != 0; }
  // The delete is logged even for a missing path, so tests count attempts; the result tells
  // whether anything was removed.
  bool Delete(const std::string& path) override {
    log_.Add("delete " + path);
    return existing.erase(path) != 0;
  }
  // With writable false nothing is recorded and the write fails.
  bool WriteText(const std::string& path, const std::string& text) override {
    if (!writable) return false;
    existing.insert(path);
    texts[path] = text;
    return true;
  }

 private:
  JobLog& log_;
};

class FakeScanner : public ScannerApi {
 public:
  FakeScanner(JobLog& log, FakeJobFiles& files, unsigned& clock) : log_(log), files_(files), clock_(clock) {}
  bool lockFree = true, ready = true, connects = true;
  std::set<int> failingScans;  // scan numbers (from 0) that fail
  std::vector<ScanRequest> requests;
  ScannerCaps caps{};
  ScanRequest defaults{};
  int tries = 0;

  // Counts every try. A busy port costs the full timeout on the shared clock and returns null; a
  // free one returns the token. "lock" is logged before lockHeld is set and "release" after it is
  // cleared, so neither lands in underLock.
  void* GetScanPort(int ms) override {
    ++tries;
    if (!lockFree) {
      clock_ += static_cast<unsigned>(ms);
      return nullptr;
    }
    log_.Add("lock");
    log_.lockHeld = true;
    return &token_;
  }
  // Any token other than its own, null included, changes nothing.
  void ReleaseScanPort(void* token) override {
    if (token != &token_) return;
    log_.lockHeld = false;
    log_.Add("release");
  }
  bool IsScannerReady() override { return ready; }
  bool ConnectScannerAuto() override { return connects; }
  bool GetScannerCaps(ScannerCaps& out) override {
    out = caps;
    return true;
  }
  bool GetDefaultScanStruct(ScanRequest& request) override {
    request = defaults;
    return true;
  }
  // The request is recorded and the scan logged before the failure check, so a failing scan still
  // counts but leaves no file.
  bool Scan2File(const std::string& path, ScanRequest& request) override {
    const int number = static_cast<int>(requests.size());
    requests.push_back(request);
    log_.Add("scan " + path);
    if (failingScans.count(number)) return false;
    files_.existing.insert(path);
    return true;
  }

 private:
  JobLog& log_;
  FakeJobFiles& files_;
  unsigned& clock_;
  int token_ = 0;
};

class FakeUi : public JobUi {
 public:
  explicit FakeUi(JobLog& log) : log_(log) {}
  unsigned clock = 0;
  std::deque<int> answers;  // of the next-page dialog; Cancel when used up
  std::vector<std::string> warnings;
  int dispatches = 0;
  int closeAtDispatch = 0;  // the program closes with this dispatch (1 the first); 0 never

  // Ids other than 32, 34 and 35 give "?".
  std::string Text(int id) override {
    static const std::map<int, std::string> texts{{32, "Bitte installieren Sie %s"},
                                                  {34, "Starten von %s erfolglos"},
                                                  {35, "Scanner nicht gefunden"}};
    auto it = texts.find(id);
    return it == texts.end() ? "?" : it->second;
  }
  void Warn(const std::string& text) override {
    warnings.push_back(text);
    log_.Add("warn " + text);
  }
  void ShowScanning(bool show) override { log_.Add(show ? "scanning shown" : "scanning closed"); }
  // Every question is logged, answered or not.
  int RunNextPage() override {
    log_.Add("next page");
    if (answers.empty()) return kCancelPages;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Only counts; Closing compares this count with closeAtDispatch.
  void DispatchPending() override { ++dispatches; }
  // Advances the clock by the whole wait without counting a dispatch, so a wait alone never brings
  // on Closing.
  void DispatchFor(int milliseconds) override {
    log_.Add("wait " + std::to_string(milliseconds));
    clock += static_cast<unsigned>(milliseconds);
  }
  unsigned NowMs() override { return clock; }
  // With 2, this is false after one dispatch and true from the second on.
  bool Closing() override { return closeAtDispatch > 0 && dispatches >= closeAtDispatch; }

 private:
  JobLog& log_;
};

class FakePrinterTarget : public PrintTarget {
 public:
  FakePrinterTarget(JobLog& log, FakeJobFiles& files, PrinterPage page, bool pagesStart)
      : log_(log), files_(files), page_(page), pagesStart_(pagesStart) {}
  PrinterPage Page() override { return page_; }
  bool StartDocument(const std::string& name) override {
    log_.Add("startdoc " + name);
    return true;
  }
  // The attempt is logged even when pages are set not to start.
  bool StartPage() override {
    log_.Add("startpage");
    return pagesStart_;
  }
  bool EndPage() override {
    log_.Add("endpage");
    return true;
  }
  void EndDocument() override { log_.Add("enddoc"); }
  void AbortDocument() override { log_.Add("abortdoc"); }
  // Keeps the path only when the file exists and is not marked unreadable. Otherwise it clears it,
  // so a following draw logs an empty name and fails.
  bool ReadBitmapFile(const std::string& path) override {
    log_.Add("read " + path);
    read_ = files_.Exists(path) && !unreadable.count(path) ? path : "";
    return !read_.empty();
  }
  bool DrawBitmap(int width, int height) override {
    log_.Add("draw " + read_ + " " + std::to_string(width) + "x" + std::to_string(height));
    return !read_.empty() && drawable;
  }
  std::set<std::string> unreadable;
  bool drawable = true;

 private:
  std::string read_;
  JobLog& log_;
  FakeJobFiles& files_;
  PrinterPage page_;
  bool pagesStart_;
};

class FakePrinters : public PrinterSystem {
 public:
  FakePrinters(JobLog& log, FakeJobFiles& files) : log_(log), files_(files) {}
  bool makesContext = true, pagesStart = true;
  std::optional<std::string> port = std::string("FILE:");
  PrinterPage page{4760, 6779, 600, 600, 100};
  std::set<std::string> unreadable;
  bool drawable = true;
  std::string opened;

  // The name is recorded before a possible failure, so tests see which printer was asked for.
  // Page, unreadable and drawable are copied into the target here, so changes after Open do not
  // reach it.
  std::unique_ptr<PrintTarget> Open(const std::string& printer) override {
    opened = printer;
    if (!makesContext) return nullptr;
    auto target = std::make_unique<FakePrinterTarget>(log_, files_, page, pagesStart);
    target->unreadable = unreadable;
    target->drawable = drawable;
    return target;
  }
  // Same answer for every printer; nullopt stands for a port that cannot be found.
  std::optional<std::string> PortName(const std::string&) override { return port; }

 private:
  JobLog& log_;
  FakeJobFiles& files_;
};

class FakeMail : public MailSystem {
 public:
  explicit FakeMail(JobLog& log) : log_(log) {}
  bool mapi = true, starts = true;
  unsigned long sendResult = kMapiSuccess;
  std::optional<std::string> netscape;
  std::string program, commandLine;

  bool MapiAvailable() override { return mapi; }
  // Logs the delimiter in brackets and the path list, then returns the configured result.
  unsigned long SendDocuments(const std::string& delimiter, const std::string& paths) override {
    log_.Add("send [" + delimiter + "] " + paths);
    return sendResult;
  }
  // Only one program name is answered, and only when netscape holds a value.
  std::optional<std::string> AppPath(const std::string& name) override {
    return name == "Netscape.exe" ? netscape : std::nullopt;
  }
  // Keeps the last program and command line, and logs the line.
  bool StartProgram(const std::string& p, const std::string& line) override {
    program = p;
    commandLine = line;
    log_.Add("start " + line);
    return starts;
  }

 private:
  JobLog& log_;
};
