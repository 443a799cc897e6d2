// Several PortClient processes share Duma32.dll with the virtual scanner
// server running: slots, the port monitor and recovery from a process that
// died inside a bracket.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "ClientProcess.h"
#include "VirtualScannerProcess.h"

namespace {

constexpr const char* kLibrary = "Duma32.dll";
constexpr const char* kHotAndHome = "call VxD_IsScannerHotAndHome 0x21";
const std::string kBusy = "65534";  // the hot tests' busy value

std::vector<int> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<int> words;
  for (int w; in >> w;) words.push_back(w);
  return words;
}

std::vector<int> SlotsInUse(ClientProcess& client) {
  const std::vector<int> w = Words(client.Send("shared"));
  return w.size() == 13 ? std::vector<int>(w.begin() + 8, w.end()) : std::vector<int>();
}

int IoInProgress(ClientProcess& client) {
  const std::vector<int> w = Words(client.Send("shared"));
  return w.empty() ? -1 : w[0];
}

class PortSharingProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  std::unique_ptr<ClientProcess> Loaded() {
    auto client = std::make_unique<ClientProcess>();
    EXPECT_TRUE(client->Start(kLibrary));
    EXPECT_EQ(client->Send("load"), "ok");
    EXPECT_EQ(client->Send("switch"), "1");
    return client;
  }

  // Pumps until the guarded request is answered, at most timeoutMs.
  static std::string WaitWhileBusy(ClientProcess& client, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    std::string answer = client.Send(kHotAndHome);
    while (answer == kBusy && GetTickCount() - start < timeoutMs) {
      client.Send("pump 100");
      answer = client.Send(kHotAndHome);
    }
    return answer;
  }

  VirtualScannerProcess server_;
};

TEST_F(PortSharingProcessTest, SixProcessesShareFiveSlots) {
  std::vector<std::unique_ptr<ClientProcess>> clients;
  for (int i = 0; i < 6; ++i) {
    clients.push_back(Loaded());
    std::vector<int> expected(5, 0);
    for (int s = 0; s <= std::min(i, 4); ++s) expected[s] = 1;
    EXPECT_EQ(SlotsInUse(*clients.back()), expected) << "after process " << i + 1;
  }
  // The sixth works with slot 0 without claiming it: it frees nothing.
  EXPECT_EQ(clients[5]->Send("unload"), "ok");
  EXPECT_EQ(SlotsInUse(*clients[0]), std::vector<int>(5, 1));
  EXPECT_EQ(clients[2]->Send("unload"), "ok");
  EXPECT_EQ(SlotsInUse(*clients[0]), (std::vector<int>{1, 1, 0, 1, 1}));
}

TEST_F(PortSharingProcessTest, APrinterTouchRefusesGuardedRequestsUntilTheRingDrains) {
  std::unique_ptr<ClientProcess> client = Loaded();
  client->Send("pump 300");
  EXPECT_EQ(client->Send(kHotAndHome), "0") << "a cold scanner answers 0";
  // A quiet sample after that request, so that the next change is not taken
  // for the tail of its own traffic.
  client->Send("pump 100");
  ASSERT_EQ(VirtualScannerProcess::Control("printer-touch"), "ok");
  EXPECT_EQ(client->Send(kHotAndHome), kBusy);
  EXPECT_EQ(client->Send("call VxD_Open"), "0");
  EXPECT_EQ(WaitWhileBusy(*client, 60000), "0") << "the ring never drained";
  EXPECT_EQ(client->Send("call VxD_Open"), "1");
  EXPECT_EQ(client->Send("call VxD_Close"), "1");
}

TEST_F(PortSharingProcessTest, AProcessKilledInsideABracketDoesNotSilenceTheOthers) {
  std::unique_ptr<ClientProcess> observer = Loaded();
  std::unique_ptr<ClientProcess> victim = Loaded();
  observer->Send("pump 300");
  ASSERT_EQ(VirtualScannerProcess::Control("stall 2000 917"), "ok");
  ASSERT_TRUE(victim->Post("call VxD_CmdRead1 2"));  // held up by the server inside its bracket
  Sleep(500);
  victim->Kill();
  // The observer's monitor finds the bracket abandoned and takes it back.
  const DWORD start = GetTickCount();
  while (IoInProgress(*observer) != 0 && GetTickCount() - start < 20000) observer->Send("pump 200");
  EXPECT_EQ(IoInProgress(*observer), 0);
  EXPECT_EQ(SlotsInUse(*observer), (std::vector<int>{1, 0, 0, 0, 0})) << "the dead process's slot is free again";
  // Foreign use of the port is seen again.
  observer->Send("pump 100");
  ASSERT_EQ(VirtualScannerProcess::Control("printer-touch"), "ok");
  EXPECT_EQ(observer->Send(kHotAndHome), kBusy);
}

}  // namespace
