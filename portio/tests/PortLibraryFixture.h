#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "FakeChannel.h"
#include "PortLibrary.h"

// The library attached to a fake device (or to none), without the timer:
// tests drive the monitor's polls themselves.
class PortLibraryFixture : public ::testing::Test {
 protected:
  void Attach(const PortVariant& variant, bool device = true) {
    std::unique_ptr<FakeChannel> channel;
    fake_ = nullptr;
    if (device) {
      channel = std::make_unique<FakeChannel>();
      fake_ = channel.get();
    }
    shared_ = SharedPortState{};
    owners_ = SharedBracketOwners{};
    PortLibrary::Instance().Attach(variant, std::move(channel), shared_, owners_, false);
    if (fake_) fake_->calls.clear();
  }
  void TearDown() override { PortLibrary::Instance().Detach(); }

  PortMonitor& Monitor() { return PortLibrary::Instance().Monitor(); }

  FakeChannel* fake_ = nullptr;
  SharedPortState shared_{};
  SharedBracketOwners owners_{};
};
