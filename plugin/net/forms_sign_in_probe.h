// Asking a forms-authenticated server where its sign-in page is and where
// the browser lands after a successful sign-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::http {
class HttpTransport;
}

namespace tarnwick {

struct FormsSignInAddresses {
  std::u16string signIn;   // X-Forms_Based_Auth_Required
  std::u16string landing;  // X-Forms_Based_Auth_Return_Url
};

// "scheme://authority" of an absolute http(s) address, exactly as written
// except that a port the scheme has by default is dropped ("http://h:80/x"
// gives "http://h"); empty for anything else.
std::u16string OriginOf(std::u16string_view url);

// The origin of the site `siteAddress` ("scheme://host", as the engine
// gives it) on `port`.
std::u16string SiteOrigin(std::u16string_view siteAddress, std::uint16_t port);

// True when `landing` is on the site: the same scheme and authority,
// compared exactly (a text merely containing the site's address is not).
bool LandingBelongsToSite(std::u16string_view landing, std::u16string_view siteAddress, std::uint16_t port);

// Where a redirect from `origin` to `location` leads, as a path on the same
// origin; nothing when it leads elsewhere (another scheme, host or port).
std::optional<std::string> SameOriginRedirectPath(std::u16string_view origin, std::string_view location);

// GETs the server root of `siteAddress` on `port` through `transport` (the
// process's, in the module) and reads both headers. Redirects are only
// followed on the site's own origin. Nothing when the server cannot be
// reached, either header is missing or the landing address is not on the
// site.
std::optional<FormsSignInAddresses> ProbeFormsSignInAddresses(platform::http::HttpTransport& transport,
                                                              const std::u16string& siteAddress,
                                                              std::uint16_t port);

}  // namespace tarnwick
