// What the libcurl backend makes of a request's settings before any byte
// goes out: the proxy and its bypass list from the user's setting, and the
// authentication scheme and identity for the server and for the proxy.
#include <gtest/gtest.h>

#include <string>

#include "platform/http/curl_auth_options.h"
#include "platform/http/http_layer.h"
#include "platform/http/proxy_choice.h"

namespace platform::http {
namespace {

struct ProxyCase {
  const char* setting;
  const char* url;
  const char* user;
  const char* password;
};

TEST(ProxySetting, SplitsTheAddressFromItsCredentials) {
  const ProxyCase cases[] = {
      {"", "", "", ""},
      {"proxy.example:3128", "proxy.example:3128", "", ""},
      {"http://proxy.example:3128", "http://proxy.example:3128", "", ""},
      {"http://ann:s3cret@proxy.example:3128", "http://proxy.example:3128", "ann", "s3cret"},
      {"http://CORP%5Cann:p%40ss%3Aword@proxy:80", "http://proxy:80", "CORP\\ann", "p@ss:word"},
      {"http://ann@proxy:80", "http://proxy:80", "ann", ""},
      {"ann:pw@proxy:80", "proxy:80", "ann", "pw"},
      {"http://proxy:80/path@x", "http://proxy:80/path@x", "", ""},  // no user information
      {"http://bad%zzname:pw@proxy:80", "http://proxy:80", "bad%zzname", "pw"},
  };
  for (const ProxyCase& c : cases) {
    ProxySettings settings;
    settings.httpProxy = c.setting;
    ProxyChoice choice = ChooseProxy(settings, false);
    EXPECT_EQ(choice.url, c.url) << c.setting;
    EXPECT_EQ(choice.user, c.user) << c.setting;
    EXPECT_EQ(choice.password, c.password) << c.setting;
  }
}

TEST(ProxySetting, SecureRequestsUseTheirOwnProxy) {
  ProxySettings settings;
  settings.httpProxy = "http://plain:80";
  settings.httpsProxy = "http://secure:443";
  EXPECT_EQ(ChooseProxy(settings, false).url, "http://plain:80");
  EXPECT_EQ(ChooseProxy(settings, true).url, "http://secure:443");
  settings.httpsProxy.clear();
  EXPECT_EQ(ChooseProxy(settings, true).url, "");  // direct
}

TEST(ProxySetting, BypassListBecomesCommaSeparatedWithoutLocal) {
  EXPECT_EQ(CurlBypassList(""), "");
  EXPECT_EQ(CurlBypassList("<local>"), "");
  EXPECT_EQ(CurlBypassList("*.corp;intranet, <local>\thost.example ;;"), "*.corp,intranet,host.example");
  EXPECT_EQ(CurlBypassList("*"), "*");
}

RequestCredentials Given(std::uint32_t scheme, const char* user, const char* password) {
  RequestCredentials credentials;
  credentials.set = true;
  credentials.scheme = scheme;
  credentials.user = user;
  credentials.password = password;
  return credentials;
}

struct AuthCase {
  const char* name;
  RequestCredentials credentials;
  AutologonPolicy autologon;  // server only
  const char* proxyUser;      // of the proxy setting; proxy only
  unsigned long scheme;
  const char* user;
  const char* password;
};

void ExpectChoice(const CurlAuthChoice& choice, const AuthCase& c) {
  EXPECT_EQ(choice.scheme, c.scheme) << c.name;
  if (choice.scheme == CURLAUTH_NONE) return;
  EXPECT_EQ(choice.user, c.user) << c.name;
  EXPECT_EQ(choice.password, c.password) << c.name;
}

TEST(ServerAuth, SchemeAndIdentityFromTheCredentials) {
  const AuthCase cases[] = {
      {"NothingSet", {}, AutologonPolicy::kMedium, "", CURLAUTH_NONE, "", ""},
      {"AutologonForAnyServer", {}, AutologonPolicy::kLow, "", CURLAUTH_NEGOTIATE, "", ""},
      {"AutologonNeverForHigh", {}, AutologonPolicy::kHigh, "", CURLAUTH_NONE, "", ""},
      {"Basic", Given(kAuthSchemeBasic, "ann", "pw"), AutologonPolicy::kMedium, "", CURLAUTH_BASIC, "ann",
       "pw"},
      {"Digest", Given(kAuthSchemeDigest, "ann", "pw"), AutologonPolicy::kMedium, "", CURLAUTH_DIGEST, "ann",
       "pw"},
      {"Ntlm", Given(kAuthSchemeNtlm, "CORP\\ann", "pw"), AutologonPolicy::kMedium, "", CURLAUTH_NTLM,
       "CORP\\ann", "pw"},
      // No Kerberos ticket can be made from a typed password.
      {"TypedNegotiateIsNtlm", Given(kAuthSchemeNegotiate, "ann", "pw"), AutologonPolicy::kMedium, "",
       CURLAUTH_NTLM, "ann", "pw"},
      {"EmptyDomainIsDropped", Given(kAuthSchemeNtlm, "ann@", "pw"), AutologonPolicy::kMedium, "",
       CURLAUTH_NTLM, "ann", "pw"},
      {"PasswordAloneIsTyped", Given(kAuthSchemeBasic, "", "pw"), AutologonPolicy::kMedium, "",
       CURLAUTH_BASIC, "", "pw"},
      {"LoggedOnUserThroughNegotiate", Given(kAuthSchemeNegotiate, "", ""), AutologonPolicy::kMedium, "",
       CURLAUTH_NEGOTIATE, "", ""},
      {"LoggedOnUserOfNtlmWithoutAutologon", Given(kAuthSchemeNtlm, "", ""), AutologonPolicy::kMedium, "",
       CURLAUTH_NONE, "", ""},
  };
  for (const AuthCase& c : cases) ExpectChoice(ChooseServerAuth(c.credentials, c.autologon), c);
}

TEST(ProxyAuth, SchemeAndIdentityFromTheCredentialsOrTheProxySetting) {
  const AuthCase cases[] = {
      {"NothingSet", {}, AutologonPolicy::kLow, "pu", CURLAUTH_NONE, "", ""},
      {"Typed", Given(kAuthSchemeBasic, "ann@", "pw"), AutologonPolicy::kMedium, "pu", CURLAUTH_BASIC, "ann",
       "pw"},
      {"LoggedOnUserThroughNegotiate", Given(kAuthSchemeNegotiate, "", ""), AutologonPolicy::kMedium, "pu",
       CURLAUTH_NEGOTIATE, "", ""},
      {"LoggedOnUserIsTheProxySettingsIdentity", Given(kAuthSchemeNtlm, "", ""), AutologonPolicy::kMedium,
       "pu", CURLAUTH_NTLM, "pu", "ppw"},
      {"LoggedOnUserWithoutOneInTheSetting", Given(kAuthSchemeBasic, "", ""), AutologonPolicy::kMedium, "",
       CURLAUTH_NONE, "", ""},
  };
  for (const AuthCase& c : cases) {
    ProxyChoice proxy;
    proxy.url = "http://proxy:80";
    proxy.user = c.proxyUser;
    proxy.password = *c.proxyUser ? "ppw" : "";
    ExpectChoice(ChooseProxyAuth(c.credentials, proxy), c);
  }
}

TEST(AuthMask, OfferedSchemeIsUsedAtOnceOtherwiseProbedFirst) {
  CurlAuthChoice none;
  EXPECT_EQ(CurlAuthMask(none, kAuthSchemeNtlm), CURLAUTH_NONE);
  CurlAuthChoice ntlm;
  ntlm.scheme = CURLAUTH_NTLM;
  EXPECT_EQ(CurlAuthMask(ntlm, kAuthSchemeNtlm | kAuthSchemeBasic), CURLAUTH_NTLM);
  EXPECT_EQ(CurlAuthMask(ntlm, 0), CURLAUTH_NTLM | CURLAUTH_ONLY);
  EXPECT_EQ(CurlAuthMask(ntlm, kAuthSchemeNegotiate), CURLAUTH_NTLM | CURLAUTH_ONLY);
  CurlAuthChoice negotiate;
  negotiate.scheme = CURLAUTH_NEGOTIATE;
  EXPECT_EQ(CurlAuthMask(negotiate, kAuthSchemeNegotiate), CURLAUTH_NEGOTIATE);
}

TEST(AuthSchemes, OnlySingleSchemesOtherThanPassportCanBeSet) {
  for (std::uint32_t scheme : {kAuthSchemeBasic, kAuthSchemeNtlm, kAuthSchemeDigest, kAuthSchemeNegotiate})
    EXPECT_TRUE(IsSettableScheme(scheme)) << scheme;
  for (std::uint32_t scheme : {0u, kAuthSchemePassport, kAuthSchemeBasic | kAuthSchemeNtlm, 0x20u})
    EXPECT_FALSE(IsSettableScheme(scheme)) << scheme;
  EXPECT_STREQ(PackageName(kAuthSchemeNtlm | kAuthSchemeNegotiate), "Negotiate");
  EXPECT_STREQ(PackageName(kAuthSchemeNtlm | kAuthSchemeBasic), "NTLM");
  EXPECT_STREQ(PackageName(kAuthSchemeBasic), "Basic");
}

}  // namespace
}  // namespace platform::http
