/*
 * Scans pages for an e-mail and hands them to the mail route chosen by the profile's kEmaiIndex
 * value. Run first deletes the previous job's page files and checks the chosen route. It then
 * scans under the scanner port lock into freshly reserved BMP names until the user stops, and
 * releases the lock before sending. CheckMailProgram stores programPath_ for the kMailNetscape
 * route and Send reads it, so CheckMailProgram must run first. The pages are then listed in the
 * TempFile section, which is how the next job's deleteTempFiles_ finds them.
 */
#include "CMailJob.h"

#include <algorithm>

#include "ActionTexts.h"
#include "CenterIni.h"
#include "ProfileStore.h"
#include "ScannerAccess.h"
#include "SettingsSheetModel.h"

using namespace center_ini;

namespace {

constexpr int kInstallFormat = 32;
constexpr int kStartFailedFormat = 34;
constexpr char kExchange[] = "Microsoft Exchange";
constexpr char kNetscape[] = "Netscape Communicator";
constexpr size_t kMaxPath = 260;
constexpr int kNameAttempts = 16;

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string WithoutQuotes(std::string path) {
  path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
  return path;
}

}  // namespace

void CMailJob::Run() {
  deleteTempFiles_();
  const int index = ClampEmailIndex(c_.profile.GetInt(kControlCenter, kEmaiIndex, 0));
  if (!CheckMailProgram(index)) return;
  ScanPortHold lock(c_.scanner, AcquireScanPort(c_.scanner, c_.ui));
  ScanRequest request{};
  if (!lock.Held() || !EnsureScannerReady(c_.scanner, c_.ui) || !c_.scanner.GetDefaultScanStruct(request)) return;
  // A fixed window and resolution 75 replace the defaults; Top keeps the value the default struct
  // gave it.
  request.Param.Left = 0;
  request.Param.Right = 8.5f;
  request.Param.Bottom = 12.0f;
  request.Param.ScanMode = 0;
  request.Param.Resolution = 75;
  request.DibOrder = 1;
  c_.ui.ShowScanning(true);
  std::vector<std::string> files;
  bool cancelled = false;
  for (;;) {
    const std::string name = NewBitmapName();
    // No BMP name could be reserved: scanning ends, and the pages already scanned are still sent.
    if (name.empty()) break;
    if (!ScanPage(name, request)) {
      // The reserved BMP file already exists from NewBitmapName, so a failed scan must remove it
      // here.
      c_.files.Delete(name);
      break;
    }
    files.push_back(name);
    c_.ui.DispatchPending();
    // A closing window counts as a cancel without asking. Any answer other than kAnotherPage ends
    // the loop, and only kCancelPages discards the pages.
    const int answer = c_.ui.Closing() ? kCancelPages : c_.ui.RunNextPage();
    cancelled = answer == kCancelPages;
    if (answer != kAnotherPage) break;
  }
  c_.ui.ShowScanning(false);
  // The lock is released before sending, so the scanner is free while the message is handed over.
  lock.Release();
  if (files.empty()) return;
  if (cancelled) {
    for (const std::string& file : files) c_.files.Delete(file);
    return;
  }
  Send(index, files);
  // The files stay on disk after sending and are listed whatever Send returned; the next job's
  // deleteTempFiles_ removes them.
  ListTempFiles(files);
}

bool CMailJob::CheckMailProgram(int index) {
  if (index == kMailMapi) {
    if (mail_.MapiAvailable()) return true;
    c_.ui.Warn(FormatWarning(c_.ui.Text(kInstallFormat), kExchange));
    return false;
  }
  if (index != kMailNetscape) return true;
  programPath_ = WithoutQuotes(mail_.AppPath("Netscape.exe").value_or(""));
  // The path must be non-empty, at most kMaxPath characters long and name an existing file;
  // otherwise programPath_ is cleared, so Send skips this route.
  if (!programPath_.empty() && programPath_.size() <= kMaxPath && c_.files.Exists(programPath_)) return true;
  programPath_.clear();
  c_.ui.Warn("Please install Netscape Communicator");
  return false;
}

bool CMailJob::Send(int index, const std::vector<std::string>& files) {
  if (index == kMailMapi) {
    const unsigned long result = mail_.SendDocuments(";", Joined(files, ";"));
    // A user abort counts as handed over, so no warning follows.
    if (result == kMapiSuccess || result == kMapiUserAbort) return true;
    ReportFailedSend(kExchange);
    return false;
  }
  if (index != kMailNetscape || programPath_.empty()) return true;
  const std::string list = WriteFileList(files);
  if (!list.empty() && mail_.StartProgram(programPath_, "\"" + programPath_ + "\" -compose @" + list)) return true;
  ReportFailedSend(kNetscape);
  return false;
}

std::string CMailJob::WriteFileList(const std::vector<std::string>& files) {
  // The name is fixed, so each job overwrites the previous list; names are separated by CRLF.
  const std::string path = c_.files.TempFolder() + "QvoSend.lst";
  return c_.files.WriteText(path, Joined(files, "\r\n")) ? path : "";
}

bool CMailJob::ScanPage(const std::string& path, ScanRequest& request) {
  return EnsureScannerReady(c_.scanner, c_.ui) && c_.scanner.Scan2File(path, request);
}

// The system's unique name with the extension "bmp". The BMP name is
// reserved by creating it, so that no other file is overwritten; the unique
// names taken on the way are deleted again.
std::string CMailJob::NewBitmapName() {
  std::vector<std::string> taken;
  std::string reserved;
  for (int attempt = 0; attempt < kNameAttempts && reserved.empty(); ++attempt) {
    const std::string unique = c_.files.NewTempFile("zqv");
    const size_t dot = unique.find_last_of('.');
    if (unique.empty() || dot == std::string::npos) break;
    taken.push_back(unique);
    const std::string name = unique.substr(0, dot + 1) + "bmp";
    if (c_.files.CreateNew(name)) reserved = name;
  }
  for (const std::string& name : taken) c_.files.Delete(name);
  return reserved;
}

void CMailJob::ListTempFiles(const std::vector<std::string>& files) {
  for (size_t i = 0; i < files.size(); ++i) c_.profile.WriteString(kTempFile, kTemp + std::to_string(i), files[i]);
}

void CMailJob::ReportFailedSend(const std::string& program) {
  c_.ui.Warn(FormatWarning(c_.ui.Text(kStartFailedFormat), program));
}
