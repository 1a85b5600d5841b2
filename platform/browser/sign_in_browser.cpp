#include "platform/browser/sign_in_browser.h"

namespace platform::browser {
namespace {

class NoBrowser final : public BrowserBackend {
 public:
  std::optional<std::u16string> ReadCookies(const std::u16string&) override { return std::nullopt; }
  bool SignIn(const std::u16string&, std::uint16_t) override { return false; }
};

std::unique_ptr<BrowserBackend>& Installed() {
  static std::unique_ptr<BrowserBackend> backend;
  return backend;
}

}  // namespace

BrowserBackend& ProcessBrowser() {
  static NoBrowser none;
  return Installed() ? *Installed() : none;
}

std::unique_ptr<BrowserBackend> InstallBrowser(std::unique_ptr<BrowserBackend> backend) {
  std::swap(Installed(), backend);
  return backend;
}

}  // namespace platform::browser
