/*
 * Builds each job from fresh adapters on the stack: the driver scanner, the job windows, the temp
 * files, and either the spooler printers or the mail programs. Only the INI profile held by the
 * runner is shared between jobs. The job and its adapters are destroyed when the method returns,
 * after one trace line records how the job ended.
 */
#include "KeyJobRunner.h"

#include "CMailJob.h"
#include "CenterTrace.h"
#include "CPrintJob.h"
#include "DriverScanner.h"
#include "MailPrograms.h"
#include "SpoolerPrinters.h"
#include "TempFolderFiles.h"

bool KeyJobRunner::RunPrintJob(PrintKind kind, int scanMode, int resolution) {
  DriverScanner scanner;
  JobWindows ui(setup_.resources, setup_.mainWindow, setup_.mainTitle, setup_.warningSink, setup_.closing);
  TempFolderFiles files;
  SpoolerPrinters printers{ImageErrors(setup_.warningSink)};
  // The factory gives the print job a separate INI store for any other profile path it opens.
  CPrintJob job(ScanJobContext{scanner, ui, files, profile_, setup_.mainTitle}, printers,
                [](const std::string& path) { return std::make_unique<IniProfileStore>(path); });
  // A failed preparation returns false without running or tracing. Once the job has run, true
  // comes back whether or not anything was printed.
  if (!job.Prepare(kind, scanMode, resolution, setup_.scanUiPath)) return false;
  CenterTrace().Line(job.Run() ? "print job ended, printed\n" : "print job ended, nothing printed\n");
  return true;
}

void KeyJobRunner::RunMailJob() {
  DriverScanner scanner;
  JobWindows ui(setup_.resources, setup_.mainWindow, setup_.mainTitle, setup_.warningSink, setup_.closing);
  TempFolderFiles files;
  MailPrograms mail(setup_.mainWindow, setup_.mapi);
  CMailJob job(ScanJobContext{scanner, ui, files, profile_, setup_.mainTitle}, mail,
               setup_.deleteTempFiles ? setup_.deleteTempFiles : [] {});
  job.Run();
  CenterTrace().Line("mail job ended\n");
}
