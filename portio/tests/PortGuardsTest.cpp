#include <gtest/gtest.h>

#include "DumaExports.h"
#include "PortLibraryFixture.h"

using namespace DeviceContract;

namespace {

class PortGuardsTest : public PortLibraryFixture {
 protected:
  // A printer writes the data register between two samples (after a quiet
  // one that took in the traffic of the base probe).
  void PrinterWrites() {
    Monitor().Poll();
    Monitor().Poll();
    fake_->ports[0x378] = (fake_->ports[0x378] + 0x41) & 0xFF;
    Monitor().Poll();
  }
  size_t Sent(uint32_t function) {
    size_t n = 0;
    for (const FakeChannel::Sent& c : fake_->calls) n += c.function == function;
    return n;
  }
  // The Outportb requests after the request of `function`, as (port, value).
  std::vector<std::pair<uint32_t, uint32_t>> WritesAfter(uint32_t function) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    bool after = false;
    for (const FakeChannel::Sent& c : fake_->calls) {
      if (c.function == function) after = true;
      if (after && c.function == kOutportb) out.push_back({c.record[0] | c.record[1] << 8u, c.record[4]});
    }
    return out;
  }
};

TEST_F(PortGuardsTest, ForeignPortUseRefusesGuardedRequestsUntilTheRingDrains) {
  Attach(kDuma32Variant);
  PrinterWrites();
  ASSERT_TRUE(Monitor().Busy());
  EXPECT_EQ(VxD_IsScannerHotAndHome(0x21), 0xFFFEu);  // B+
  EXPECT_EQ(VxD_IsScannerHotVKHome(0x21, 0, 0), 0xFFFEu);
  EXPECT_EQ(VxD_IsScannerReady(0x21), 0u);  // B
  EXPECT_EQ(VxD_Open(), 0u);
  EXPECT_EQ(VxD_WaveTestVxDPart(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_TRUE(fake_->Requests().empty());
  EXPECT_EQ(VxD_CmdRead1(2), 0x78u) << "traffic requests are not refused";

  // The foreign sample leaves the 300-sample window 300 samples after it was
  // taken; the three B+ refusals above each took a fresh one.
  int samples = 3;
  while (Monitor().Busy() && samples < 1000) {
    Monitor().Poll();
    ++samples;
  }
  EXPECT_EQ(samples, 300);
  fake_->calls.clear();
  EXPECT_EQ(VxD_IsScannerReady(0x21), 0x12345678u);
  EXPECT_EQ(Sent(kIsScannerReady), 1u);
}

TEST_F(PortGuardsTest, ANegotiatedTransferOnTheControlLinesIsBusyWithoutSampling) {
  struct {
    uint32_t control;
    uint32_t busy;
  } cases[] = {{0x06, 1}, {0x0E, 0}, {0x04, 0}, {0x26, 1}};
  Attach(kDumaVariant);
  Monitor().Poll();
  for (const auto& c : cases) {
    shared_.scan_touched[Monitor().Slot()] = 1;  // the change is scanner traffic, not foreign
    fake_->ports[0x37A] = c.control;
    Monitor().Poll();
    fake_->calls.clear();
    EXPECT_EQ(static_cast<uint32_t>(Monitor().IsPortBusy(true)), c.busy) << c.control;
    EXPECT_EQ(fake_->calls.size(), c.busy ? 1u : 4u) << "a fresh sample only when the control lines are quiet";
  }
}

TEST_F(PortGuardsTest, OwnTrafficIsNotForeign) {
  Attach(kDumaVariant);
  Monitor().Poll();
  VxD_CmdWrite1(3, 0);  // a bracket: every slot's monitor is told
  fake_->ports[0x378] = 0x5A;  // the scanner traffic left the data lines changed
  Monitor().Poll();
  EXPECT_FALSE(Monitor().Busy());
  fake_->ports[0x378] = 0x33;  // the next change is foreign again
  Monitor().Poll();
  EXPECT_TRUE(Monitor().Busy());
}

TEST_F(PortGuardsTest, ASuccessfulOpenKeepsTheSavedBytesAndCloseRestoresThem) {
  Attach(kDumaVariant);
  fake_->ports[0x378] = 0x11;
  fake_->ports[0x37A] = 0x0C;
  fake_->answer = [](uint32_t, uint32_t& value) {
    value = 1;
    return true;
  };
  EXPECT_EQ(VxD_Open(), 1u);
  EXPECT_TRUE(WritesAfter(kOpen).empty());
  fake_->ports[0x378] = 0x99;
  fake_->ports[0x37A] = 0x04;
  EXPECT_EQ(VxD_Close(), 1u);
  const std::vector<std::pair<uint32_t, uint32_t>> restored = {{0x37A, 0x0C}, {0x378, 0x11}};
  EXPECT_EQ(WritesAfter(kClose), restored);
}

TEST_F(PortGuardsTest, AFailedOpenRestoresTheSavedBytes) {
  Attach(kDumaVariant);
  fake_->ports[0x378] = 0x22;
  fake_->ports[0x37A] = 0x0C;
  fake_->answer = [this](uint32_t, uint32_t& value) {
    fake_->ports[0x378] = 0xEE;  // the failed wake-up left the lines changed
    value = 0;
    return true;
  };
  EXPECT_EQ(VxD_Open(), 0u);
  const std::vector<std::pair<uint32_t, uint32_t>> restored = {{0x37A, 0x0C}, {0x378, 0x22}};
  EXPECT_EQ(WritesAfter(kOpen), restored);
}

TEST_F(PortGuardsTest, BracketsCountInTheSharedSectionAndMarkEverySlot) {
  Attach(kDumaVariant);
  shared_.slot_in_use[3] = 1;
  fake_->answer = [this](uint32_t, uint32_t& value) {
    value = static_cast<uint32_t>(shared_.io_in_progress);
    return true;
  };
  EXPECT_EQ(VxD_CmdRead1(2), 1u) << "io_in_progress during the request";
  EXPECT_EQ(shared_.io_in_progress, 0);
  EXPECT_EQ(shared_.scan_touched[0], 1);
  EXPECT_EQ(shared_.scan_touched[3], 1);
  EXPECT_EQ(shared_.scan_touched[1], 0);
}

TEST_F(PortGuardsTest, TheBaseProbeTakesTheFirstPortThatReadsBack) {
  Attach(kDumaVariant);
  EXPECT_EQ(Monitor().Base(), 0x378);
  PortLibrary::Instance().Detach();
  // Without a device every read is -1: no candidate answers and 0x378 stays.
  Attach(kDumaVariant, false);
  EXPECT_EQ(Monitor().Base(), 0x378);
}

}  // namespace
