// Duma32.dll loaded in a PortClient process before the virtual scanner
// server runs: no device at first, then, once the server starts (the scanner
// is plugged in), real answers without loading the library again.
#include <gtest/gtest.h>

#include <string>

#include "ClientProcess.h"
#include "VirtualScannerProcess.h"

namespace {

constexpr const char* kHotAndHome = "call VxD_IsScannerHotAndHome 0x21";

TEST(ScannerPluggedInProcessTest, ALibraryLoadedBeforeTheServerFindsTheScannerOnceItRuns) {
  ClientProcess client;
  ASSERT_TRUE(client.Start("Duma32.dll"));
  ASSERT_EQ(client.Send("load"), "ok");
  EXPECT_EQ(client.Send("call Inportb 0x378"), "4294967295");
  EXPECT_EQ(client.Send("call VxD_GetBase"), "0");
  EXPECT_EQ(client.Send("call VxD_SelectBitRead"), "65534");
  EXPECT_EQ(client.Send(kHotAndHome), "0");
  client.Send("pump 600");  // the monitor samples the missing port meanwhile

  VirtualScannerProcess server;
  ASSERT_TRUE(server.Start());
  // The pipe is looked for again at most every 500 ms.
  std::string base = client.Send("call VxD_GetBase");
  for (const DWORD start = GetTickCount(); base == "0" && GetTickCount() - start < 5000;) {
    Sleep(100);
    base = client.Send("call VxD_GetBase");
  }
  EXPECT_EQ(base, "888");
  EXPECT_EQ(client.Send("switch"), "1");
  EXPECT_EQ(client.Send(kHotAndHome), "0") << "the port's first real values were taken for a printer";
  EXPECT_EQ(client.Send("call VxD_Open"), "1");
  EXPECT_EQ(client.Send("call VxD_Close"), "1");

  client.Send("pump 100");
  ASSERT_EQ(VirtualScannerProcess::Control("printer-touch"), "ok");
  EXPECT_EQ(client.Send(kHotAndHome), "65534") << "the monitor does not see the port";
}

}  // namespace
