// The module bound to a substitute host whose settings are the in-memory
// fake, with a clock that the test sets.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/clock.h"
#include "tests/stores/fake_settings.h"
#include "tests/support/bound_host.h"

class StoresTest : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    stores_test::InstallFakeSettings(tables_);
    platform::system::SetClockForTesting([this] { return now_; });
  }

  void TearDown() override {
    platform::system::SetClockForTesting({});
    BoundHostTest::TearDown();
  }

  // Sets the clock; the next time text is `seconds`.
  void At(std::int64_t seconds) { now_ = seconds; }

  stores_test::FakeSettings& fake() { return stores_test::Fake(); }

  std::int64_t now_ = 1700000000;
};
