// A browser backend for tests: each page plays back scripted events and
// records what was asked of it. The script outlives the pages, so a test
// can read it after the dialog has gone.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser/sign_in_browser.h"

namespace tarnwick::testing {

// The test, the backend and every page share one script by pointer. The test fills the fields down
// to windowed; the pages write the rest. A second page goes on with the batches the first one
// left.
struct FakePageScript {
  using Event = platform::browser::PageEvent;

  // Events returned by each Settle(), in turn (none once used up).
  std::deque<std::vector<Event>> settles;
  // Text entries may stand here too, but take no number. FillInput writes into these entries, so a
  // later Controls() shows the new value.
  std::vector<platform::browser::PageControl> controls;
  // A key must equal the origin asked for, character for character; nothing is normalized.
  std::map<std::string, std::string> cookies;  // by scheme and authority
  bool windowed = false;

  int pagesOpened = 0;
  int pagesClosed = 0;
  std::vector<std::string> navigations;
  // Holds the numbers as the caller gave them, and password text in full.
  std::vector<std::pair<std::size_t, std::string>> filled;
  std::vector<std::size_t> pressed;
  std::vector<std::string> cookieReads;

  static Event TopLevel(std::string url) { return {Event::Kind::kNavigated, true, std::move(url)}; }
  static Event Frame(std::string url) { return {Event::Kind::kNavigated, false, std::move(url)}; }
  static Event Closed() { return {Event::Kind::kClosed, true, {}}; }
};

class FakePage final : public platform::browser::BrowserPage {
 public:
  explicit FakePage(std::shared_ptr<FakePageScript> script) : script_(std::move(script)) {
    ++script_->pagesOpened;
  }
  ~FakePage() override { ++script_->pagesClosed; }

  bool windowed() const override { return script_->windowed; }
  // Queues no event: the navigation a test expects must be scripted in settles.
  bool Navigate(std::string_view url) override {
    script_->navigations.emplace_back(url);
    return true;
  }
  std::vector<platform::browser::PageEvent> Settle() override { return Next(); }
  // Draws on the same queue as Settle(), so the order of both calls decides who gets which batch.
  // The timeout is ignored and an empty queue gives an empty batch at once.
  std::vector<platform::browser::PageEvent> WaitForEvents(std::chrono::milliseconds) override {
    return Next();
  }
  std::vector<platform::browser::PageControl> Controls() override { return script_->controls; }
  // An empty return means success, any text is the failure. The number is checked first, so a
  // refused fill leaves no record.
  std::string FillInput(std::size_t number, std::string_view text) override {
    platform::browser::PageControl* control = Numbered(number);
    if (control == nullptr) return "the page has no item " + std::to_string(number);
    script_->filled.emplace_back(number, std::string(text));
    // A password's value stays empty in Controls(), while filled keeps what was typed.
    control->value = control->type == "password" ? "" : std::string(text);
    return {};
  }
  std::string PressButton(std::size_t number) override {
    if (Numbered(number) == nullptr) return "the page has no item " + std::to_string(number);
    script_->pressed.push_back(number);
    return {};
  }
  std::string PressEnter() override { return {}; }
  std::optional<std::string> ReadCookies(std::string_view origin) override {
    // Recorded before the lookup, so reads that find nothing show up as well.
    script_->cookieReads.emplace_back(origin);
    auto found = script_->cookies.find(std::string(origin));
    if (found == script_->cookies.end()) return std::nullopt;
    return found->second;
  }

 private:
  // Numbers count the inputs and buttons, as a real page's do.
  platform::browser::PageControl* Numbered(std::size_t number) {
    // With a text, an input and a button, number 2 skips the text, drops to 1 at the input and to
    // 0 at the button, which is returned. Number 0 wraps to a huge value and matches nothing.
    for (auto& control : script_->controls) {
      if (control.kind != platform::browser::PageControl::Kind::kText && --number == 0) return &control;
    }
    return nullptr;
  }

  std::vector<platform::browser::PageEvent> Next() {
    if (script_->settles.empty()) return {};
    auto events = std::move(script_->settles.front());
    script_->settles.pop_front();
    return events;
  }

  std::shared_ptr<FakePageScript> script_;
};

class FakeBrowserBackend final : public platform::browser::BrowserBackend {
 public:
  explicit FakeBrowserBackend(std::shared_ptr<FakePageScript> script) : script_(std::move(script)) {}

  std::optional<std::u16string> stored;  // the user's own browser store
  bool canOpen = true;

  std::optional<std::u16string> ReadCookies(const std::u16string&) override { return stored; }
  std::unique_ptr<platform::browser::BrowserPage> OpenPage() override {
    // A refused open makes no page, so pagesOpened stays as it was.
    if (!canOpen) return nullptr;
    return std::make_unique<FakePage>(script_);
  }

 private:
  std::shared_ptr<FakePageScript> script_;
};

// Installs a fake backend for one scope.
class FakeBrowserScope {
 public:
  explicit FakeBrowserScope(std::shared_ptr<FakePageScript> script) {
    auto backend = std::make_unique<FakeBrowserBackend>(std::move(script));
    // Taken before the move, which leaves the local pointer null. It is good while the fake stays
    // installed.
    backend_ = backend.get();
    previous_ = platform::browser::InstallBrowser(std::move(backend));
  }
  // Puts the earlier backend back, so nested scopes must end in reverse order.
  ~FakeBrowserScope() { platform::browser::InstallBrowser(std::move(previous_)); }
  FakeBrowserScope(const FakeBrowserScope&) = delete;
  FakeBrowserScope& operator=(const FakeBrowserScope&) = delete;

  FakeBrowserBackend& backend() { return *backend_; }

 private:
  FakeBrowserBackend* backend_;
  std::unique_ptr<platform::browser::BrowserBackend> previous_;
};

}  // namespace tarnwick::testing
