// Proxies (a private tinyproxy and a recording stand-in), the bypass list,
// and what travels along a redirect to another host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "layer_client.h"
#include "loopback_peer.h"
#include "peer_process.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

// Answers each request on a connection alike, so a client may keep it open. The text is captured
// by value because the handler runs later, on other threads.
LoopbackPeer::Handler AnswerEach(std::string answer) {
  return [answer](PeerConnection& connection) {
    while (connection.ReadRequest()) {
      if (!connection.Write(answer)) return;
    }
  };
}

SessionSettings ThroughProxy(std::uint16_t proxyPort, const std::string& bypass = "") {
  SessionSettings settings = LayerClient::DirectSettings();
  settings.proxy.httpProxy = "http://127.0.0.1:" + std::to_string(proxyPort);
  settings.proxy.bypassList = bypass;
  return settings;
}

TEST(Proxy, PlainRequestGoesToTheProxyInAbsoluteForm) {
  LoopbackPeer proxy(AnswerEach(Answer(200, "OK", "via proxy")));
  // The host name need not resolve: the client connects to the proxy alone, which gets the name in
  // the request line.
  LayerClient client("sharepoint.example", 8080, ThroughProxy(proxy.Port()));
  Outcome outcome = Exchange(*client.connection, "GET", "/sites/a", "Accept: */*\r\n");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.body, "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // Compared byte for byte, so the order of the header lines counts as well: the caller's Accept
  // stands between User-Agent and Connection.
  EXPECT_EQ(proxy.Requests()[0],
            "GET http://sharepoint.example:8080/sites/a HTTP/1.1\r\nHost: sharepoint.example:8080\r\n"
            "User-Agent: Tarnwick 2.0\r\nAccept: */*\r\nConnection: Keep-Alive\r\n\r\n");
}

TEST(Proxy, ProxyChallengeIsReportedForTheProxyTarget) {
  LoopbackPeer proxy(AnswerEach(Answer(407, "Proxy Authentication Required", "",
                                       "Proxy-Authenticate: Negotiate\r\nProxy-Authenticate: NTLM\r\n")));
  LayerClient client("sharepoint.example", 80, ThroughProxy(proxy.Port()));
  // Opened by hand instead of through Exchange, because the request is still needed to query the
  // schemes afterwards.
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/", 0);
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request);
  EXPECT_EQ(outcome.status, 407u);
  std::uint32_t supported = 0, first = 0;
  // Starts as the other value, so kProxy below must have come from the call.
  AuthTarget target = AuthTarget::kServer;
  ASSERT_TRUE(request->QueryAuthSchemes(supported, first, target));
  EXPECT_EQ(target, AuthTarget::kProxy);
  // Each of the two challenge lines adds its own bit.
  EXPECT_EQ(supported, kAuthSchemeNegotiate | kAuthSchemeNtlm);
}

// Runs a real tinyproxy with a configuration written for the test. Its port is reserved first,
// since it must stand in that file before the program starts.
class Tinyproxy : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = ReserveFreePort();
    config_ = "/tmp/tarnwick-tinyproxy-" + std::to_string(port_) + ".conf";
    // DisableViaHeader No keeps the Via line by which the test tells whether a request came
    // through the proxy.
    std::ofstream(config_) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\n"
                           << "Allow 127.0.0.1\nLogLevel Critical\nDisableViaHeader No\n";
    proxy_ = std::make_unique<PeerProcess>("/usr/bin/tinyproxy",
                                           std::vector<std::string>{"-d", "-c", config_}, false);
    // The program does not print its port, so readiness is found by connecting. Without tinyproxy
    // the test is skipped, not failed.
    if (!WaitForListener(port_, 5000)) GTEST_SKIP() << "tinyproxy did not start";
  }
  void TearDown() override {
    proxy_.reset();
    std::remove(config_.c_str());
  }

  std::uint16_t port_ = 0;
  std::string config_;
  std::unique_ptr<PeerProcess> proxy_;
};

TEST_F(Tinyproxy, RequestsGoThroughTheProxyUnlessTheHostIsBypassed) {
  struct Case {
    const char* bypass;
    bool viaProxy;
  };
  for (Case c : {Case{"", true}, Case{"example.org", true}, Case{"127.0.0.1", false}, Case{"*", false}}) {
    // A new origin for each case, so its request count starts at zero.
    LoopbackPeer origin(AnswerEach(Answer(200, "OK", "origin")));
    LayerClient client("127.0.0.1", origin.Port(), ThroughProxy(port_, c.bypass));
    Outcome outcome = Exchange(*client.connection, "GET", "/doc", "");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.body, "origin");
    ASSERT_EQ(origin.Requests().size(), 1u);
    // The body is "origin" on either path; only the Via line shows which was taken.
    bool sawProxy = origin.Requests()[0].find("\r\nVia: 1.1 ") != std::string::npos;
    EXPECT_EQ(sawProxy, c.viaProxy) << "bypass list '" << c.bypass << "'";
  }
}

TEST(ProxySettingsOfTheUser, ComeFromTheEnvironment) {
  const char* names[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                         "ALL_PROXY",  "no_proxy",    "NO_PROXY",    "HTTP_PROXY"};
  // Clears what the machine running the tests has set; the same loop at the end keeps these values
  // from later tests.
  for (const char* name : names) unsetenv(name);
  EXPECT_TRUE(CurrentUserProxySettings().httpProxy.empty());
  setenv("all_proxy", "http://all:3128", 1);
  setenv("HTTPS_PROXY", "http://secure:3128", 1);
  // Set to show that the upper-case form is not used: plain HTTP falls back to all_proxy, while
  // HTTPS takes its own variable over all_proxy.
  setenv("HTTP_PROXY", "http://ignored:1", 1);
  setenv("no_proxy", "localhost,.corp", 1);
  ProxySettings settings = CurrentUserProxySettings();
  EXPECT_EQ(settings.httpProxy, "http://all:3128");
  EXPECT_EQ(settings.httpsProxy, "http://secure:3128");
  EXPECT_EQ(settings.bypassList, "localhost,.corp");
  for (const char* name : names) unsetenv(name);
}

TEST(Redirects, AnotherHostGetsNeitherCredentialsNorTheCookieLine) {
  LoopbackPeer other(AnswerEach(Answer(200, "OK", "landed")), "127.0.0.2");
  const std::string location = "Location: http://127.0.0.2:" + std::to_string(other.Port()) + "/landing\r\n";
  LoopbackPeer first([location](PeerConnection& connection) {
    while (auto request = connection.ReadRequest()) {
      // Redirects only once signed in. The first request gets 401, the second carries the
      // credentials and gets 302, hence the two requests expected below.
      bool signedIn = request->find("\r\nAuthorization: Basic ") != std::string::npos;
      connection.Write(signedIn ? Answer(302, "Found", "", location)
                                : Answer(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"a\"\r\n"));
    }
  });
  LayerClient client("127.0.0.1", first.Port());
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/start", 0);
  // Written without a space after the colon; the check further down expects these exact bytes.
  request->AddHeaders("Cookie:FedAuth=77u/PD94\r\n");
  request->SetCredentials(AuthTarget::kServer, kAuthSchemeBasic, "alice", "pw");
  ASSERT_TRUE(request->Send(""));
  Outcome outcome = ReceiveAll(*request);
  EXPECT_EQ(outcome.status, 200u);
  EXPECT_EQ(outcome.body, "landed");
  ASSERT_EQ(first.Requests().size(), 2u);
  // Shows that the signed-in request to the first host did carry the cookie, so its absence at the
  // other host means it was held back.
  EXPECT_NE(first.Requests()[1].find("Cookie:FedAuth=77u/PD94\r\n"), std::string::npos);
  ASSERT_EQ(other.Requests().size(), 1u);
  const std::string landed = other.Requests()[0];
  EXPECT_EQ(landed.find("Authorization"), std::string::npos) << landed;
  EXPECT_EQ(landed.find("Cookie"), std::string::npos) << landed;
}

}  // namespace
}  // namespace tarnwick_test
