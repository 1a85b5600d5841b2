// A busy server (429, 503): how long the engine waits, when it gives up,
// and that it sends the very same request again.
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "plugin/net/request_delegate.h"
#include "plugin/net/server_busy.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/net/engine_fixture.h"

namespace tarnwick {
namespace {

// 1994-11-06 08:49:37 UTC.
constexpr std::int64_t kSunday = 784111777;

TEST(RetryAfterTest, SecondsOrAnHttpDate) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      {"1", 1},
      {" 30 ", 30},
      {"0", 0},
      {"Sun, 06 Nov 1994 08:49:47 GMT", 10},
      {"Sun, 06 Nov 1994 08:49:37 GMT", 0},
      {"Sun, 06 Nov 1994 08:40:00 GMT", 0},  // already past
      {"Mon, 07 Nov 1994 08:49:37 GMT", 86400},
      {"99999999999999999999", 86400},  // capped, never wrapped
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:47 UTC", std::nullopt},
      {"Sun, 32 Nov 1994 08:49:47 GMT", std::nullopt},
      {"Thu, 31 Feb 1994 08:49:47 GMT", std::nullopt},  // no such day, never rolled into March
      {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RetryAfterSeconds(c.value, kSunday), c.seconds) << c.value;
}

TEST(BusyServerRetriesTest, BacksOffFromOneSecondForFiveTries) {
  BusyServerRetries retries;
  std::vector<std::int64_t> waits;
  while (auto wait = retries.NextWait(std::nullopt)) waits.push_back(*wait);
  // The wait doubles each time and adds up to 15. Four waits lie between five sends, as the first
  // send counts before any wait.
  EXPECT_EQ(waits, (std::vector<std::int64_t>{1, 2, 4, 8}));
  EXPECT_EQ(retries.sends(), 5);
  EXPECT_EQ(retries.waitedSeconds(), 15);
}

TEST(BusyServerRetriesTest, TheServersWaitWithinTwoMinutes) {
  BusyServerRetries retries;
  // The server's own number is used in place of the doubling series: 60 and 60 just reach the
  // bound of 120.
  EXPECT_EQ(retries.NextWait(60), 60);
  EXPECT_EQ(retries.NextWait(60), 60);
  // A third minute would pass the bound: given up without waiting.
  EXPECT_EQ(retries.NextWait(1), std::nullopt);
  // The refused call changes nothing: neither the sends nor the seconds waited go up.
  EXPECT_EQ(retries.sends(), 3);
  EXPECT_EQ(retries.waitedSeconds(), 120);

  BusyServerRetries tooLong;
  // 121 alone passes the bound, so it is refused at the first step and the count stays at the one
  // send already made.
  EXPECT_EQ(tooLong.NextWait(121), std::nullopt);
  EXPECT_EQ(tooLong.sends(), 1);
}

// Replaces clock and wait together: each wait is recorded and moves the clock on, so no test
// really sleeps and dates in answers still work out.
class BusyEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::system::SetClockForTesting([this] { return now_; });
    SetBusyServerWaitForTesting([this](std::int64_t seconds) {
      waits_.push_back(seconds);
      now_ += seconds;
    });
  }
  void TearDown() override {
    // Both hooks hold a pointer to this fixture and must be gone before it is destroyed.
    SetBusyServerWaitForTesting({});
    platform::system::SetClockForTesting({});
    EngineTest::TearDown();
  }

  std::int64_t now_ = kSunday;
  std::vector<std::int64_t> waits_;
};

TEST_F(BusyEngineTest, WaitsAsAskedAndSendsTheSameRequestAgain) {
  transport_->Enqueue(Answer(429, "Retry-After: 1\r\n"));
  // The first wait moved the clock from 08:49:37 to 08:49:38, so this date is 2 seconds away. With
  // a clock that stood still it would be 3.
  transport_->Enqueue(Answer(503, "Retry-After: Sun, 06 Nov 1994 08:49:40 GMT\r\n"));
  transport_->Enqueue(Answer(200, "Content-Length: 2\r\n", "ok"));
  engine_.SetRequestBodyForTesting("<soap/>");
  ASSERT_EQ(Post(), 1);
  EXPECT_EQ(waits_, (std::vector<std::int64_t>{1, 2}));
  ASSERT_EQ(Sends().size(), 3u);
  for (const auto& send : Sends()) {
    EXPECT_EQ(send.body, "<soap/>");
    EXPECT_EQ(send.path, "/_vti_bin/Lists.asmx");
    EXPECT_EQ(send.headers, Sends()[0].headers);
  }
  EXPECT_EQ(engine_.responseBytes(), "ok");
  // The success clears the busy record, although two tries were turned away on the way to it.
  EXPECT_EQ(engine_.serverBusy().sends, 0);
}

TEST_F(BusyEngineTest, GivesUpAfterFiveTriesWithTheStatusAndALine) {
  // One answer more than is needed, so that the stop after five sends comes from the engine.
  for (int i = 0; i < 6; ++i) transport_->Enqueue(Answer(503));
  ASSERT_EQ(Post(), 0);
  EXPECT_EQ(Sends().size(), 5u);
  EXPECT_EQ(waits_, (std::vector<std::int64_t>{1, 2, 4, 8}));
  EXPECT_EQ(engine_.httpStatus(), 503u);
  // A 503 is an answer from the server; the status tells the failure and no network error is
  // recorded.
  EXPECT_EQ(engine_.lastError(), 0u);
  EXPECT_EQ(engine_.serverBusy().sends, 5);
  const std::u16string line = engine_.ServerBusyInWords();
  EXPECT_NE(line.find(u"sp.example.com is busy"), std::u16string::npos);
  EXPECT_NE(line.find(u"5 times in 15 s"), std::u16string::npos);
  engine_.ReportServerFailure(res::kStrCheckOutServerError);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].text.find(u"The status code is 503."), std::u16string::npos);
  EXPECT_NE(shown_[0].text.find(line), std::u16string::npos);
}

TEST_F(BusyEngineTest, OtherFailuresAndTheNextRequestSayNothingOfBusy) {
  // A 500 is not taken as busy: it fails at once, without a wait.
  transport_->Enqueue(Answer(500));
  ASSERT_EQ(Post(), 0);
  EXPECT_TRUE(waits_.empty());
  EXPECT_TRUE(engine_.ServerBusyInWords().empty());

  for (int i = 0; i < 5; ++i) transport_->Enqueue(Answer(429));
  ASSERT_EQ(Post(), 0);
  EXPECT_FALSE(engine_.ServerBusyInWords().empty());
  // The busy line belongs to the last request only, so a later 404 must not repeat it.
  transport_->Enqueue(Answer(404));
  ASSERT_EQ(Post(), 0);
  EXPECT_TRUE(engine_.ServerBusyInWords().empty());
}

TEST(BusyServerWaitTest, TheRealWaitSleepsThroughTheSeam) {
  std::vector<std::int64_t> slept;
  platform::system::SetSleepForTesting([&](std::int64_t ms) { slept.push_back(ms); });
  // Seconds become milliseconds in one single sleep, 3 giving 3000. The hook refers to a local
  // list and is therefore taken out before the test ends.
  WaitForBusyServer(3, ProcessRequestDelegate());
  platform::system::SetSleepForTesting({});
  EXPECT_EQ(slept, (std::vector<std::int64_t>{3000}));
}

}  // namespace
}  // namespace tarnwick
