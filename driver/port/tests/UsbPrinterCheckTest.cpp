/*
 * Tests UsbPrinterCheck with a fake spooler and a tick function that a test can set. The check
 * answers false and reads nothing until Enable(true). It reads the default printer at most once
 * every 60000 ticks and keeps the port from that read. It asks for the job count whenever the kept
 * port is the USB one, and a USB printer counts as busy only with jobs queued.
 */
#include "UsbPrinterCheck.h"

#include <gtest/gtest.h>

namespace {

uint32_t g_now = 0;
uint32_t FakeTick() { return g_now; }

struct FakeSpooler : UsbPrinterCheck::Spooler {
  std::string name = "Office", port = "USB001";
  int jobs = 2;
  int defaultReads = 0, jobQueries = 0;

  bool DefaultPrinter(std::string* n, std::string* p) override {
    ++defaultReads;
    *n = name;
    *p = port;
    return true;
  }
  int JobCount(const std::string&) override {
    ++jobQueries;
    return jobs;
  }
};

TEST(UsbPrinterCheckTest, ReadsTheDefaultPrinterAtMostOncePerMinute) {
  FakeSpooler spooler;
  UsbPrinterCheck check(&spooler, FakeTick);
  g_now = 100000;
  EXPECT_FALSE(check.IsUsbPrinterBusy());  // off until the model asks for it
  EXPECT_EQ(spooler.defaultReads, 0);
  check.Enable(true);
  EXPECT_TRUE(check.IsUsbPrinterBusy());
  spooler.port = "LPT1:";
  // 59999 ticks after the first read the kept USB port is still used, even though the spooler now
  // reports LPT1:.
  g_now += 59999;
  EXPECT_TRUE(check.IsUsbPrinterBusy());
  EXPECT_EQ(spooler.defaultReads, 1);
  g_now += 1;
  // At 60000 ticks the printer is read again, and LPT1: is not busy. The job count is queried no
  // more than the two times counted below.
  EXPECT_FALSE(check.IsUsbPrinterBusy());
  EXPECT_EQ(spooler.defaultReads, 2);
  EXPECT_EQ(spooler.jobQueries, 2);
}

TEST(UsbPrinterCheckTest, AnIdleUsbPrinterIsNotBusy) {
  FakeSpooler spooler;
  spooler.jobs = 0;
  UsbPrinterCheck check(&spooler, FakeTick);
  check.Enable(true);
  // Time 5 still allows the first read. A job count of 0 makes the USB printer idle.
  g_now = 5;  // also within the first minute of the system
  EXPECT_FALSE(check.IsUsbPrinterBusy());
  EXPECT_EQ(spooler.jobQueries, 1);
}

}  // namespace
