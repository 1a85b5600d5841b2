// SimpleBrowser: the control that holds the sign-in page in the sign-in
// dialog. It shows the page's form as numbered items, hands the user's
// `set N TEXT` and `click N` (and Enter) to the page, and tells its owner of
// every navigation the page makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/sign_in_browser.h"
#include "platform/dialogs/control.h"

namespace tarnwick {

// Where the browser's events go (the dialog whose caption follows it).
class BrowserEventSink {
 public:
  virtual ~BrowserEventSink() = default;
  // A frame reached `url`; `topLevel` when it is the page itself.
  virtual void NavigateComplete2(bool topLevel, const std::u16string& url) = 0;
  // The page is gone (its window was closed, or the engine ended).
  virtual void BrowserClosed() = 0;
};

class SimpleBrowser final : public platform::dialogs::Control {
 public:
  static constexpr std::uint32_t kControlId = 59648;

  // A browser control of `dialog` at `rect`, showing `page` (owned), whose
  // events go to `sink` (not owned; outlives the control).
  SimpleBrowser(platform::dialogs::Dialog& dialog, platform::dialogs::PixelRect rect,
                std::unique_ptr<platform::browser::BrowserPage> page, BrowserEventSink& sink);
  ~SimpleBrowser() override;

  bool windowed() const { return page_->windowed(); }

  // Loads `url` and reports what the page did.
  bool Navigate(const std::u16string& url);

  // Windowed pages: waits up to `waitMs` for what the user does there.
  void WaitForUser(int waitMs);

  // The cookies the page holds for `schemeAndAuthority`, HttpOnly included.
  std::optional<std::u16string> ReadCookies(const std::u16string& schemeAndAuthority);

  // Enter goes to the page (submits its form).
  std::string PressEnter();

  void Describe(platform::dialogs::ControlView& view) const override;
  std::string UserItemAction(const platform::dialogs::DialogAction& action) override;
  bool UserEnter() override;

 private:
  void Deliver(const std::vector<platform::browser::PageEvent>& events);
  void RefreshItems();

  std::unique_ptr<platform::browser::BrowserPage> page_;
  BrowserEventSink& sink_;
  std::vector<platform::browser::PageControl> items_;
  bool closed_ = false;
};

}  // namespace tarnwick
