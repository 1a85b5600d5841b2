#include "platform/browser/sign_in_browser.h"

#include "platform/browser/chromium_backend.h"

namespace platform::browser {
namespace {

std::unique_ptr<BrowserBackend>& Installed() {
  static std::unique_ptr<BrowserBackend> backend;
  return backend;
}

}  // namespace

BrowserBackend& ProcessBrowser() {
  // The engine runs with a throw-away profile, so there is no store of
  // earlier sessions to read; the backend only opens pages.
  static std::unique_ptr<BrowserBackend> chromium = CreateChromiumBackend();
  return Installed() ? *Installed() : *chromium;
}

std::unique_ptr<BrowserBackend> InstallBrowser(std::unique_ptr<BrowserBackend> backend) {
  std::swap(Installed(), backend);
  return backend;
}

}  // namespace platform::browser
