// The forms sign-in probe on the scripted transport: which answers give the
// sign-in and landing addresses, the exact landing test, and redirects.
#include "plugin/net/forms_sign_in_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/scripted_transport.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

// Ends in a line break so that another header line can be appended directly.
constexpr char kSignIn[] =
    "X-Forms_Based_Auth_Required: http://sp.example.com/_login/default.aspx?ReturnUrl=%2f\r\n";

// One row of the table: the answers queued in order, whether addresses are expected, and how many
// requests a single probe may send to get there.
struct ProbeCase {
  const char* name;
  std::vector<http::ScriptedResponse> answers;
  bool found;
  std::size_t sends;
};

http::ScriptedResponse Answer(std::uint32_t status, std::string headers) {
  http::ScriptedResponse response;
  response.status = status;
  response.headers = std::move(headers);
  return response;
}

std::string Landing(const std::string& url) { return "X-Forms_Based_Auth_Return_Url: " + url + "\r\n"; }

// The probe is handed its transport: the process's stays untouched.
class ProbeTest : public ::testing::Test {
 protected:
  std::optional<FormsSignInAddresses> Probe(const std::u16string& site, std::uint16_t port) {
    return ProbeFormsSignInAddresses(*transport_, site, port);
  }

  std::unique_ptr<http::ScriptedTransport> transport_ = std::make_unique<http::ScriptedTransport>();
};

TEST_F(ProbeTest, TableOfAnswers) {
  const std::string good = Landing("http://sp.example.com/_layouts/Error.aspx");
  const std::vector<ProbeCase> cases = {
      {"both headers", {Answer(403, kSignIn + good)}, true, 1},
      {"status is not examined", {Answer(200, kSignIn + good)}, true, 1},
      {"sign-in header missing", {Answer(403, good)}, false, 1},
      {"landing header missing", {Answer(403, kSignIn)}, false, 1},
      {"no headers at all", {Answer(403, "")}, false, 1},
      {"landing on another host naming the site",
       {Answer(403, kSignIn + Landing("http://evil/?http://sp.example.com"))},
       false,
       1},
      {"landing on a host that begins like the site",
       {Answer(403, kSignIn + Landing("http://sp.example.com.evil/x"))},
       false,
       1},
      {"landing with user information",
       {Answer(403, kSignIn + Landing("http://sp.example.com@evil/x"))},
       false,
       1},
      {"landing on another port", {Answer(403, kSignIn + Landing("http://sp.example.com:8080/x"))}, false, 1},
      {"landing over https", {Answer(403, kSignIn + Landing("https://sp.example.com/x"))}, false, 1},
      {"landing differing in letter case",
       {Answer(403, kSignIn + Landing("http://SP.example.com/x"))},
       false,
       1},
      {"landing naming the default port",
       {Answer(403, kSignIn + Landing("http://sp.example.com:80/x"))},
       true,
       1},
      {"sign-in address that is not a web address",
       {Answer(403, "X-Forms_Based_Auth_Required: javascript:1\r\n" + good)},
       false,
       1},
      {"redirect on the site is followed",
       {Answer(302, "Location: /sites/login\r\n"), Answer(403, kSignIn + good)},
       true,
       2},
      {"absolute redirect on the site is followed",
       {Answer(301, "Location: http://sp.example.com/a\r\n"), Answer(403, kSignIn + good)},
       true,
       2},
      {"redirect to another host is not followed",
       {Answer(302, "Location: http://evil.example.com/\r\n"), Answer(403, kSignIn + good)},
       false,
       1},
      {"redirect to another port is not followed",
       {Answer(302, "Location: http://sp.example.com:81/\r\n"), Answer(403, kSignIn + good)},
       false,
       1},
      {"redirect loop ends",
       {Answer(302, "Location: /a\r\n"), Answer(302, "Location: /b\r\n"), Answer(302, "Location: /c\r\n"),
        Answer(302, "Location: /d\r\n"), Answer(302, "Location: /e\r\n"), Answer(302, "Location: /f\r\n"),
        Answer(302, "Location: /g\r\n")},
       false,
       6},
  };
  for (const ProbeCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::size_t before = transport_->Sends().size();
    for (const auto& answer : row.answers) transport_->Enqueue(answer);
    auto found = Probe(u"http://sp.example.com", 80);
    EXPECT_EQ(found.has_value(), row.found);
    EXPECT_EQ(transport_->Sends().size() - before, row.sends);
    while (transport_->Pending() > 0) Probe(u"http://sp.example.com", 80);  // drain
    if (found) {
      EXPECT_EQ(found->signIn, u"http://sp.example.com/_login/default.aspx?ReturnUrl=%2f");
    }
  }
}

TEST_F(ProbeTest, GetsTheServerRootOnTheSitesHostAndPort) {
  transport_->Enqueue(
      Answer(403, std::string(kSignIn) + Landing("http://sp.example.com/_layouts/Error.aspx")));
  ASSERT_TRUE(Probe(u"http://sp.example.com", 80));
  const http::RecordedSend& sent = transport_->Sends().back();
  EXPECT_EQ(sent.verb, "GET");
  EXPECT_EQ(sent.path, "/");
  EXPECT_EQ(sent.host, "sp.example.com");
  EXPECT_EQ(sent.port, 80);
  EXPECT_FALSE(sent.secure);
  EXPECT_TRUE(sent.headers.empty());
  EXPECT_EQ(transport_->Sessions().back().userAgent, "Tarnwick 2.0");

  // https by port, and by scheme on another port.
  transport_->Enqueue(Answer(403, std::string("X-Forms_Based_Auth_Required: https://sp.example.com/l\r\n") +
                                      Landing("https://sp.example.com/_layouts/Error.aspx")));
  ASSERT_TRUE(Probe(u"https://sp.example.com", 443));
  EXPECT_TRUE(transport_->Sends().back().secure);
  transport_->Enqueue(
      Answer(403, std::string("X-Forms_Based_Auth_Required: https://sp.example.com:8443/l\r\n") +
                      Landing("https://sp.example.com:8443/_layouts/Error.aspx")));
  ASSERT_TRUE(Probe(u"https://sp.example.com", 8443));
  EXPECT_TRUE(transport_->Sends().back().secure);
}

TEST_F(ProbeTest, NoServerNoAddresses) {
  http::ScriptedResponse refused;
  refused.sendError = http::kErrorCannotConnect;
  transport_->Enqueue(refused);
  EXPECT_FALSE(Probe(u"http://sp.example.com", 80));
}

// Only the scheme's own default port is dropped: https loses 443 but keeps 80. Letter case is
// kept, a path or query ends the authority, and the colons inside an IPv6 bracket are not taken
// for a port. Another scheme, an empty host or user information gives an empty text.
TEST(OriginOf, SchemeAndAuthorityAsWritten) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"http://sp.example.com/a/b", u"http://sp.example.com"},
      {u"http://sp.example.com", u"http://sp.example.com"},
      {u"http://sp.example.com?x", u"http://sp.example.com"},
      {u"https://sp.example.com:443/x", u"https://sp.example.com"},
      {u"https://sp.example.com:80/x", u"https://sp.example.com:80"},
      {u"http://Sp.Example.com:8080/", u"http://Sp.Example.com:8080"},
      {u"http://[::1]:80/", u"http://[::1]"},
      {u"http://[::1]/", u"http://[::1]"},
      {u"ftp://sp.example.com/", u""},
      {u"http:///x", u""},
      {u"http://u@sp.example.com/", u""},
  };
  // Narrowing the address unit by unit for the failure message is enough here, because the
  // addresses in the table are plain ASCII.
  for (const auto& [url, origin] : cases)
    EXPECT_EQ(OriginOf(url), origin) << std::string(url.begin(), url.end());
  // Here the port comes as a separate argument and is added only when it is not the scheme's
  // default.
  EXPECT_EQ(SiteOrigin(u"http://sp.example.com", 8080), u"http://sp.example.com:8080");
  EXPECT_EQ(SiteOrigin(u"https://sp.example.com", 443), u"https://sp.example.com");
}

}  // namespace
}  // namespace tarnwick
