// Connects of ZqDrv32.dll to the virtual scanner that fail, and the reason
// SH_GetErrCode gives for each.
#include "ScannerCase.h"
#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"

#include <gtest/gtest.h>

namespace {

// A failed connect that names no reason (the chip is not listed in
// zqdrv.ini) reports none, not that of an earlier failed connect never asked.
TEST(ScannerConnect, FailureWithoutAReasonDoesNotReportAnOlderOne) {
  ScannerCase::SavedIniFiles saved;
  VirtualScannerProcess server;
  ASSERT_TRUE(server.Start());
  ScannerCase::SetModelKey("CheckLock", "1");
  ASSERT_EQ(VirtualScannerProcess::Control("lock-carriage"), "ok");
  ASSERT_EQ(SH_ConnectScanner(kCommEpp, 1), 0) << "a locked carriage fails the connect with reason 8";

  ASSERT_EQ(VirtualScannerProcess::Control("unlock-carriage"), "ok");
  const std::string driverIni = ScannerCase::DriverFolder() + "zqdrv.ini";
  ASSERT_TRUE(WritePrivateProfileStringA("TQM5301", "33", nullptr, driverIni.c_str()));
  EXPECT_EQ(SH_ConnectScanner(kCommEpp, 1), 0);
  EXPECT_EQ(SH_GetErrCode(), kErrNoScanner);
  server.Stop();
}

}  // namespace
