// A server that sends a byte now and then cannot hold a request: the
// low-speed limit ends it, and so does a cancel from another thread. Both
// are checked against peers that would drip for far longer than the bound
// the test waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "layer_client.h"
#include "loopback_peer.h"
#include "platform/http/http_layer.h"
#include "platform/http/low_speed_watch.h"
#include "platform/http/request_cancellation.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Far less than the drips would take: a request still running then is held.
constexpr auto kBound = std::chrono::seconds(10);

// Writes `text` a byte at a time, `pause` apart, until done or the client
// has gone.
void Drip(PeerConnection& connection, std::string_view text, milliseconds pause) {
  for (char byte : text) {
    if (!connection.Write(std::string_view(&byte, 1))) return;
    std::this_thread::sleep_for(pause);
  }
}

const std::string kSlowHeaders = "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(4000, 'p') + "\r\n\r\n";
const std::string kBodyHead = "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n";

SessionSettings LowSpeedSettings(std::uint32_t bytes, int seconds) {
  SessionSettings settings = LayerClient::DirectSettings();
  settings.timeouts.receiveMs = 30000;
  settings.timeouts.lowSpeedBytes = bytes;
  settings.timeouts.lowSpeedSeconds = seconds;
  return settings;
}

struct DripCase {
  const char* name;
  LoopbackPeer::Handler peer;
  bool failsAtReceive;  // else the headers arrive and the entity's read fails
};

class TooSlow : public ::testing::TestWithParam<DripCase> {};

TEST_P(TooSlow, EndsWithinTheLimit) {
  const DripCase& c = GetParam();
  LoopbackPeer peer(c.peer);
  // Every byte resets the receive time-out; only the low-speed limit helps.
  LayerClient client("127.0.0.1", peer.Port(), LowSpeedSettings(200, 2));
  const Clock::time_point start = Clock::now();
  Outcome outcome = Exchange(*client.connection, "GET", "/f", "");
  EXPECT_LT(Clock::now() - start, kBound);
  const std::uint32_t error = c.failsAtReceive ? outcome.error : outcome.readError;
  EXPECT_EQ(outcome.ok, !c.failsAtReceive) << outcome.error;
  EXPECT_EQ(error, kErrorTimeout);
  EXPECT_EQ(LastFailureReason(), FailureReason::kTooSlow);
}

INSTANTIATE_TEST_SUITE_P(Transport, TooSlow,
                         ::testing::Values(DripCase{"HeadersDrip",
                                                    [](PeerConnection& c) {
                                                      c.ReadRequest();
                                                      Drip(c, kSlowHeaders, milliseconds(20));
                                                    },
                                                    true},
                                           DripCase{"BodyDrips",
                                                    [](PeerConnection& c) {
                                                      c.ReadRequest();
                                                      c.Write(kBodyHead);
                                                      Drip(c, std::string(4000, 'b'), milliseconds(20));
                                                    },
                                                    false}),
                         [](const ::testing::TestParamInfo<DripCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(LowSpeed, ASteadyServerAboveTheLimitIsNotTooSlow) {
  // 1000 bytes a second for three windows of one second, against 200.
  LoopbackPeer peer([](PeerConnection& c) {
    c.ReadRequest();
    c.Write("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n");
    for (int i = 0; i < 30 && c.Write(std::string(100, 's')); ++i)
      std::this_thread::sleep_for(milliseconds(100));
  });
  LayerClient client("127.0.0.1", peer.Port(), LowSpeedSettings(200, 1));
  Outcome outcome = Exchange(*client.connection, "GET", "/f", "");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_TRUE(outcome.readOk) << outcome.readError;
  EXPECT_EQ(outcome.body.size(), 3000u);
}

TEST(LowSpeedWatch, FindsTooFewBytesOverAWholeWindowOnly) {
  struct Step {
    std::size_t bytes;
    int ms;
    bool slow;
  };
  struct Case {
    const char* name;
    std::uint32_t bytesPerSecond;
    int seconds;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // 100 bytes a second against 200: slow once two seconds passed, not before.
      {"below the limit", 200, 2, {{100, 1000, false}, {100, 900, false}, {0, 100, true}}},
      {"at the limit", 200, 2, {{200, 1000, false}, {200, 1000, false}, {200, 1000, false}}},
      // A burst long ago no longer counts.
      {"burst then silence", 200, 2, {{10000, 500, false}, {0, 1500, false}, {0, 600, true}}},
      {"silence then a burst", 200, 2, {{0, 1900, false}, {500, 100, false}, {0, 1000, false}}},
      {"switched off", 0, 2, {{0, 10000, false}}},
      {"switched off by seconds", 200, 0, {{0, 10000, false}}},
  };
  for (const Case& c : cases) {
    LowSpeedWatch watch(c.bytesPerSecond, c.seconds);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      watch.Add(c.steps[i].bytes);
      EXPECT_EQ(watch.Advance(milliseconds(c.steps[i].ms)), c.steps[i].slow) << c.name << " step " << i;
    }
  }
}

// Cancels as a host would, from another thread, once a request waits.
class Canceller {
 public:
  Canceller()
      : thread_([this] {
          const Clock::time_point end = Clock::now() + kBound;
          while (!stop_ && Clock::now() < end) {
            if (RequestCancellation::RequestIfTransferring()) return;
            std::this_thread::sleep_for(milliseconds(20));
          }
        }) {}
  ~Canceller() {
    stop_ = true;
    thread_.join();
    RequestCancellation::Clear();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(Cancel, EndsARequestThatWaitsOnADrippingServer) {
  for (bool inBody : {false, true}) {
    SCOPED_TRACE(inBody ? "in the body" : "in the headers");
    LoopbackPeer peer([inBody](PeerConnection& c) {
      c.ReadRequest();
      if (inBody) c.Write(kBodyHead);
      Drip(c, inBody ? std::string(4000, 'b') : kSlowHeaders, milliseconds(20));
    });
    LayerClient client("127.0.0.1", peer.Port(), LowSpeedSettings(0, 0));
    const Clock::time_point start = Clock::now();
    Outcome outcome;
    {
      Canceller canceller;
      outcome = Exchange(*client.connection, "GET", "/f", "");
      EXPECT_TRUE(RequestCancellation::Requested());
    }
    EXPECT_LT(Clock::now() - start, kBound);
    // Wherever the cancel found the request, it ended it.
    EXPECT_FALSE(outcome.ok && outcome.readOk);
    EXPECT_EQ(outcome.ok ? outcome.readError : outcome.error, kErrorOperationCancelled);
    EXPECT_EQ(LastFailureReason(), FailureReason::kCancelled);
  }
}

TEST(Cancel, StandsForLaterRequestsUntilCleared) {
  LoopbackPeer peer([](PeerConnection& c) {
    while (c.ReadRequest()) c.Write(Answer(200, "OK", "fine"));
  });
  LayerClient client("127.0.0.1", peer.Port());
  EXPECT_FALSE(RequestCancellation::RequestIfTransferring());  // nothing waits
  EXPECT_FALSE(RequestCancellation::Requested());
  RequestCancellation::Request();
  const std::uint32_t serial = RequestCancellation::Serial();
  Outcome outcome = Exchange(*client.connection, "GET", "/f", "");
  EXPECT_EQ(outcome.error, kErrorOperationCancelled);
  EXPECT_EQ(peer.AcceptedConnections(), 0);  // nothing went out
  RequestCancellation::Request();            // the same cancel
  EXPECT_EQ(RequestCancellation::Serial(), serial);
  RequestCancellation::Clear();
  outcome = Exchange(*client.connection, "GET", "/f", "");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.body, "fine");
  RequestCancellation::Request();
  EXPECT_NE(RequestCancellation::Serial(), serial);  // a new cancel
  RequestCancellation::Clear();
}

}  // namespace
}  // namespace tarnwick_test
