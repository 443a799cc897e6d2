/*
 * Checks PipeProtocol::TransferPlan, which reads a function's record to work out how many bytes
 * travel into the server and out of it beside the record. Length fields inside each record decide
 * the sizes. A length that reads as negative moves nothing, while one beyond the limit makes the
 * plan invalid.
 */
#include "PipeProtocol.h"

#include <gtest/gtest.h>

#include <vector>

#include "DeviceContract.h"
#include "Dwords.h"

using namespace DeviceContract;
using PipeProtocol::TransferPlan;

namespace {

PipeProtocol::Plan Plan(uint32_t function, const std::vector<uint8_t>& record) {
  // The record's bytes and its size are passed as they are.
  return TransferPlan(function, record.data(), static_cast<uint32_t>(record.size()));
}

TEST(PipeProtocolTest, BufferRecordsMoveTheirBytes) {
  struct {
    const char* name;
    uint32_t function;
    std::vector<uint8_t> record;
    uint32_t in, out;
  } cases[] = {
      {"image read", kCmdReadImg, Dwords({0x1000, 300, 0}), 0, 300},
      {"import read", kReadForImpScan, Dwords({0x1000, 301, 0, 0, 0, 0}), 0, 301},
      {"block write", kCmdWrite, Dwords({7, 0x1000, 55}), 55, 0},
      {"port read", kInportnb, Dwords({0x378, 4, 0x1000}), 0, 4},
      {"status byte", kIsScannerHot, Dwords({0x21, 0x1000}), 0, 1},
      {"switch codes", kSetSwitchCode, {1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 9, 0}, 19, 0},
      {"negative length", kCmdReadImg, Dwords({0x1000, 0xFFFFFFF0, 0}), 0, 0},
      {"no buffers", kCmdRead1, Dwords({2}), 0, 0},
      // lines 3 x 10 bytes out; 6 table bytes, 3 + 5 line-table bytes and 8 word bytes in
      {"wave test (58 bytes)", kWaveTest, [] {
         // A 58-byte wave-test record; the remaining bytes of the resize are zero.
         std::vector<uint8_t> r = Dwords({1, 6, 10, 2, 3, 3, 0, 0, 0, 0, 0, 0, 4, 0});
         r.resize(58);
         return r;
       }(), 22, 30},
      {"wave test (37 bytes)", kWaveTest, [] {
         // The 37-byte form of the record puts the word count 4 at byte 30 rather than in the
         // 58-byte layout, and the plan must come out the same.
         std::vector<uint8_t> r = Dwords({1, 6, 10, 2, 3, 3});
         r.resize(30);
         const std::vector<uint8_t> w = Dwords({4});
         r.insert(r.end(), w.begin(), w.end());
         r.resize(37);
         return r;
       }(), 22, 30},
  };
  // Every case must give a valid plan with exactly the expected in and out sizes. For example, the
  // switch codes move 10 + 9 = 19 bytes in and nothing out.
  for (const auto& c : cases) {
    const PipeProtocol::Plan plan = Plan(c.function, c.record);
    EXPECT_TRUE(plan.valid) << c.name;
    EXPECT_EQ(plan.InSize(), c.in) << c.name;
    EXPECT_EQ(plan.OutSize(), c.out) << c.name;
  }
}

TEST(PipeProtocolTest, ALengthBeyondTheLimitMakesThePlanInvalid) {
  // 0x7FFFFFFF is positive but above the limit, so the plan is invalid. 0xFFFFFFF0, which reads as
  // negative, still gives a valid plan that moves nothing.
  EXPECT_FALSE(Plan(kCmdReadImg, Dwords({0x1000, 0x7FFFFFFF, 0})).valid);
  EXPECT_FALSE(Plan(kWaveTestNS, [] {
                 // Lengths of 0x10000 in a 68-byte wave-test record push the plan past the limit.
                 std::vector<uint8_t> r = Dwords({1, 0, 0, 0x10000, 0, 0, 0x10000});
                 r.resize(68);
                 return r;
               }())
                   .valid);
}

}  // namespace
