/*
 * Finds a forms sign-in page by asking the site's root and accepts the answer only when its
 * landing address is on that site. The probe sends GETs over one connection and checks each
 * redirect itself before asking for the next path. Redirect targets and the landing address are
 * both reduced to an origin and compared as text with the site's own, so the comparisons hold only
 * if both sides went through the same reduction. An empty origin means "not an absolute http(s)
 * address" and must never count as a match.
 */
#include "plugin/net/forms_sign_in_probe.h"

#include <memory>

#include "platform/http/http_layer.h"
#include "platform/system/ascii_case.h"
#include "plugin/net/base_web_services.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace http = platform::http;

namespace {

using platform::system::StartsWithIgnoringAsciiCase;

// A sign-in page behind a few redirects on the site is followed; a loop is not.
constexpr int kMaxRedirects = 5;

std::u16string_view DefaultPortOf(std::u16string_view scheme) {
  return scheme == u"https://" ? u"443" : u"80";
}

}  // namespace

std::u16string OriginOf(std::u16string_view url) {
  std::u16string_view scheme;
  if (StartsWithIgnoringAsciiCase(url, u"https://")) {
    scheme = url.substr(0, 8);
  } else if (StartsWithIgnoringAsciiCase(url, u"http://")) {
    scheme = url.substr(0, 7);
  } else {
    return {};
  }
  std::u16string_view rest = url.substr(scheme.size());
  std::u16string_view authority = rest.substr(0, rest.find_first_of(u"/?#"));
  // With user information before an "@", the text after the scheme is not the host, so such an
  // address has no origin.
  if (authority.empty() || authority.find(u'@') != std::u16string_view::npos) return {};
  const std::u16string lowerScheme = platform::system::AsciiLowered(scheme);
  // The last colon starts a port only when no "]" follows it: in "[::1]" it belongs to the
  // address, in "[::1]:80" it precedes the port.
  const std::size_t colon = authority.rfind(u':');
  if (colon != std::u16string_view::npos && authority.find(u']', colon) == std::u16string_view::npos &&
      authority.substr(colon + 1) == DefaultPortOf(lowerScheme)) {
    authority = authority.substr(0, colon);
  }
  return std::u16string(scheme) + std::u16string(authority);
}

std::u16string SiteOrigin(std::u16string_view siteAddress, std::uint16_t port) {
  std::u16string origin(siteAddress);
  while (!origin.empty() && origin.back() == u'/') origin.pop_back();
  origin += u":" + Utf16FromUtf8(std::to_string(port));
  return OriginOf(origin);
}

bool LandingBelongsToSite(std::u16string_view landing, std::u16string_view siteAddress, std::uint16_t port) {
  const std::u16string site = SiteOrigin(siteAddress, port);
  // Without the empty check, an unusable site address would match an unusable landing.
  return !site.empty() && OriginOf(landing) == site;
}

std::optional<std::string> SameOriginRedirectPath(std::u16string_view origin, std::string_view location) {
  // "//host/x" names a host, so it is not taken as a path; like a relative "login.aspx", it has no
  // origin and is refused below.
  if (location.starts_with("/") && !location.starts_with("//")) return std::string(location);
  const std::u16string target = Utf16FromUtf8(std::string(location));
  if (origin.empty() || OriginOf(target) != origin) return std::nullopt;
  const std::size_t authorityStart = target.find(u"//") + 2;
  const std::size_t pathStart = target.find_first_of(u"/?#", authorityStart);
  if (pathStart == std::u16string::npos) return std::string("/");
  std::string path = Utf8FromUtf16(target.substr(pathStart));
  if (!path.starts_with("/")) path.insert(0, "/");
  return path;
}

std::optional<FormsSignInAddresses> ProbeFormsSignInAddresses(http::HttpTransport& transport,
                                                              const std::u16string& siteAddress,
                                                              std::uint16_t port) {
  http::SessionSettings settings;
  settings.userAgent = kUserAgent;
  settings.proxy = http::CurrentUserProxySettings();
  std::unique_ptr<http::HttpSession> session = transport.OpenSession(settings);
  if (!session) return std::nullopt;
  std::unique_ptr<http::HttpConnection> connection =
      session->Connect(Utf8FromUtf16(LastUrlSegment(siteAddress)), port);
  if (!connection) return std::nullopt;
  // The engine's rule: https by port or by scheme.
  const bool secure = port == 443 || StartsWithIgnoringAsciiCase(siteAddress, u"https://");
  const std::u16string origin = SiteOrigin(siteAddress, port);

  std::string path = "/";
  // At most six requests: five redirects are followed, and the sixth answer is read for the
  // headers even if it redirects.
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    std::unique_ptr<http::HttpRequest> request =
        connection->OpenRequest("GET", path, secure ? http::kRequestFlagSecure : http::kRequestFlagRefresh);
    // Automatic following is turned off so that each Location passes the origin check first.
    if (!request || !request->SetRedirectsFollowed(false) || !request->Send({}) ||
        !request->ReceiveResponse()) {
      return std::nullopt;
    }
    std::uint32_t status = 0;
    std::string location;
    if (request->QueryStatusCode(status) && status >= 300 && status < 400 && hop < kMaxRedirects &&
        request->QueryHeader("Location", location)) {
      if (auto next = SameOriginRedirectPath(origin, location)) {
        path = *next;
        continue;
      }
      return std::nullopt;  // the probe never leaves the site
    }
    std::string signIn, landing;
    if (!request->QueryHeader("X-Forms_Based_Auth_Required", signIn) ||
        !request->QueryHeader("X-Forms_Based_Auth_Return_Url", landing)) {
      return std::nullopt;
    }
    FormsSignInAddresses addresses{Utf16FromUtf8(signIn), Utf16FromUtf8(landing)};
    // The sign-in page may be on another host, but must be an absolute http(s) address.
    if (OriginOf(addresses.signIn).empty() || !LandingBelongsToSite(addresses.landing, siteAddress, port))
      return std::nullopt;
    return addresses;
  }
  return std::nullopt;
}

}  // namespace tarnwick
