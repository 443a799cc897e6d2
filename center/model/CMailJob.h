// The e-mail job: scans pages into temporary BMP files under the scanner
// port lock and hands them to Simple MAPI or to the Netscape program as the
// attachments of a new message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ScanJobPorts.h"

enum MailProgram { kMailMapi = 0, kMailNetscape = 1 };

class CMailJob {
 public:
  // deleteTempFiles: deletes the page files the previous e-mail job listed.
  CMailJob(const ScanJobContext& context, MailSystem& mail, std::function<void()> deleteTempFiles)
      : c_(context), mail_(mail), deleteTempFiles_(std::move(deleteTempFiles)) {}

  void Run();
  bool CheckMailProgram(int index);
  // False when the message could not be handed over (the user's own cancel
  // counts as handed over); the user has been told.
  bool Send(int index, const std::vector<std::string>& files);
  // The list file of the Netscape route; "" when it cannot be written.
  std::string WriteFileList(const std::vector<std::string>& files);

 private:
  bool ScanPage(const std::string& path, ScanRequest& request);
  std::string NewBitmapName();
  void ListTempFiles(const std::vector<std::string>& files);
  void ReportFailedSend(const std::string& program);

  ScanJobContext c_;
  MailSystem& mail_;
  std::function<void()> deleteTempFiles_;
  std::string programPath_;
};
