// Which failures mean the server cannot be reached (the road that works
// from a cached copy), as against a server that was there and failed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>

#include "layer_client.h"
#include "loopback_peer.h"
#include "plugin/net/request_errors.h"

namespace tarnwick {
namespace {

namespace http = platform::http;
using Reason = http::FailureReason;

TEST(ServerCannotBeReached, OnlyWhenNoConnectionWasMade) {
  struct Case {
    std::uint32_t error;
    Reason reason;
    bool unreachable;
  };
  const Case cases[] = {
      {http::kErrorNameNotResolved, Reason::kNameNotResolved, true},
      {http::kErrorCannotConnect, Reason::kConnectionRefused, true},
      {http::kErrorCannotConnect, Reason::kUnreachable, true},
      {http::kErrorTimeout, Reason::kConnectTimedOut, true},
      // The proxy's name not found: the network is gone.
      {http::kErrorNameNotResolved, Reason::kProxyFailed, true},
      // Numbers alone take their usual reason.
      {http::kErrorNameNotResolved, Reason::kUnknown, true},
      {http::kErrorCannotConnect, Reason::kUnknown, true},
      // The server (or its proxy) was there.
      {http::kErrorCannotConnect, Reason::kProxyFailed, false},
      {http::kErrorTimeout, Reason::kTimedOut, false},
      {http::kErrorTimeout, Reason::kUnknown, false},
      {http::kErrorTimeout, Reason::kTooSlow, false},
      {http::kErrorCannotConnect, Reason::kConnectionBroken, false},
      {http::kErrorConnectionAborted, Reason::kConnectionBroken, false},
      {http::kErrorSecureFailure, Reason::kCertificateNotTrusted, false},
      {http::kErrorSecureFailure, Reason::kCertificateForOtherName, false},
      {http::kErrorLoginFailure, Reason::kSignInRefused, false},
      {http::kErrorOperationCancelled, Reason::kCancelled, false},
      {http::kErrorInvalidServerResponse, Reason::kInvalidAnswer, false},
      {http::kErrorRedirectFailed, Reason::kTooManyRedirects, false},
      {http::kErrorHeaderSizeOverflow, Reason::kHeaderTooLarge, false},
      {http::kErrorAnswerTooLarge, Reason::kAnswerTooLarge, false},
      {http::kErrorInvalidUrl, Reason::kInvalidAddress, false},
      // No failure, and a local file's number.
      {0, Reason::kUnknown, false},
      {29, Reason::kUnknown, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ServerCannotBeReached(c.error, c.reason), c.unreachable)
        << c.error << " reason " << static_cast<int>(c.reason);
  }
}

// A listener whose queue of connections is full: the kernel drops further
// handshakes, so a client's connect waits until its time-out.
class FullListener {
 public:
  FullListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    // Connections nobody accepts fill the queue, until one waits in vain.
    const timeval wait{0, 200 * 1000};
    for (int& filler : fillers_) {
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ::setsockopt(filler, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
      if (::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        full_ = true;
        break;
      }
    }
  }
  ~FullListener() {
    for (const int filler : fillers_) ::close(filler);
    ::close(listener_);
  }
  // 0 when the queue could not be filled.
  std::uint16_t Port() const { return full_ ? port_ : 0; }

 private:
  int listener_ = -1;
  int fillers_[4] = {-1, -1, -1, -1};
  std::uint16_t port_ = 0;
  bool full_ = false;
};

struct Reach {
  std::uint32_t error;
  Reason reason;
};

// One GET to 127.0.0.1:`port` with short time-outs; what it failed with.
Reach Attempt(std::uint16_t port) {
  http::SessionSettings settings = tarnwick_test::LayerClient::DirectSettings();
  settings.timeouts.connectMs = 300;
  settings.timeouts.receiveMs = 300;
  tarnwick_test::LayerClient client("127.0.0.1", port, settings);
  const tarnwick_test::Outcome outcome = tarnwick_test::Exchange(*client.connection, "GET", "/f", "");
  EXPECT_FALSE(outcome.ok);
  return {http::LastError(), http::LastFailureReason()};
}

TEST(ServerCannotBeReached, AsTheLayerReportsItsFailures) {
  tarnwick_test::LoopbackPeer silent([](tarnwick_test::PeerConnection& c) {
    while (c.ReadRequest()) {
    }
  });
  tarnwick_test::LoopbackPeer resetting([](tarnwick_test::PeerConnection& c) {
    c.ReadRequest();
    c.Close(true);
  });
  FullListener full;
  ASSERT_NE(full.Port(), 0);
  struct Case {
    const char* name;
    std::function<std::uint16_t()> port;
    Reason reason;
    bool unreachable;
  };
  const Case cases[] = {
      {"refused", tarnwick_test::ClosedPort, Reason::kConnectionRefused, true},
      {"no connection in time", [&] { return full.Port(); }, Reason::kConnectTimedOut, true},
      {"no answer in time", [&] { return silent.Port(); }, Reason::kTimedOut, false},
      {"reset after the request", [&] { return resetting.Port(); }, Reason::kConnectionBroken, false},
  };
  for (const Case& c : cases) {
    const Reach reach = Attempt(c.port());
    EXPECT_EQ(reach.reason, c.reason) << c.name << " error " << reach.error;
    EXPECT_EQ(ServerCannotBeReached(reach.error, reach.reason), c.unreachable) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick
