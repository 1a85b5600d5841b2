// The embedded web browser that signs in to a forms-authenticated site, and
// its cookie store. The first backend has neither a browser nor cookies:
// every lookup finds nothing and every sign-in is declined, so a site that
// asks for forms sign-in is reported as not signed in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::browser {

class BrowserBackend {
 public:
  virtual ~BrowserBackend() = default;

  // The cookies the browser holds for `schemeAndAuthority` ("https://host:port"),
  // HttpOnly cookies included, as "name=value; name2=value2". Nothing when it
  // holds none.
  virtual std::optional<std::u16string> ReadCookies(const std::u16string& schemeAndAuthority) = 0;

  // Finds the site's sign-in page (from its forms-authentication answer
  // headers) and lets the user sign in, modally. True when the user reached
  // the return page, so that ReadCookies() now finds the session cookie.
  virtual bool SignIn(const std::u16string& serverUrl, std::uint16_t port) = 0;
};

// The backend the process uses.
BrowserBackend& ProcessBrowser();

// Installs `backend`; returns the previously installed one (null for the
// built-in backend). For tests and the windowed host.
std::unique_ptr<BrowserBackend> InstallBrowser(std::unique_ptr<BrowserBackend> backend);

}  // namespace platform::browser
