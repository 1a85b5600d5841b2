// The web browser that signs in to a forms-authenticated site: one page in a
// browser engine of its own, with its navigation events, its form and its
// cookies, and the user's stored browser cookies. Code above this layer never
// knows which engine is behind it.
//
// Backends: chromium_backend.cpp (Chromium driven over its DevTools pipe);
// the built-in one when no engine can be started, which has no page and no
// stored cookies.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browser {

// A fillable input, a button, or a text the page shows with its form (an
// error such as "wrong password"), of the page's top document.
struct PageControl {
  enum class Kind { kInput, kButton, kText };
  Kind kind = Kind::kInput;
  std::string type;   // inputs: "text", "password", "email", ... ; "textarea"
  std::string name;   // inputs: the name (or id) attribute
  std::string value;  // inputs: the current text; always empty for passwords
  std::string label;  // buttons: the caption; texts: the text
};

struct PageEvent {
  enum class Kind {
    kNavigated,  // a frame reached `url`
    kClosed,     // the page is gone: the user closed its window, or the engine ended
  };
  Kind kind = Kind::kNavigated;
  bool topLevel = false;  // kNavigated: the page itself rather than a frame inside it
  std::string url;
};

class BrowserPage {
 public:
  virtual ~BrowserPage() = default;

  // True when the page shows in a window of its own that the user works
  // in; false when it runs without one and is driven through FillInput and
  // PressButton.
  virtual bool windowed() const = 0;

  // Starts loading `url` in the page. False when the engine refused.
  virtual bool Navigate(std::string_view url) = 0;

  // Waits until the page has stopped loading (bounded; a page that keeps
  // loading is left as it is) and returns the events that came meanwhile,
  // oldest first.
  virtual std::vector<PageEvent> Settle() = 0;

  // Waits up to `wait` for the next events (windowed pages) and returns
  // them, oldest first; empty when none came.
  virtual std::vector<PageEvent> WaitForEvents(std::chrono::milliseconds wait) = 0;

  // The fillable inputs, buttons and form texts of the page's top document
  // as the user sees them (hidden and invisible ones left out), in page
  // order. Numbers in FillInput and PressButton count the inputs and
  // buttons from 1 in this order.
  virtual std::vector<PageControl> Controls() = 0;

  // Types `text` into input `number` as a person would (focus, select what
  // is there, type). Empty when done, otherwise why not.
  virtual std::string FillInput(std::size_t number, std::string_view text) = 0;

  // Clicks button `number` as a person would. Empty when done, otherwise
  // why not. Call Settle() afterwards for what it caused.
  virtual std::string PressButton(std::size_t number) = 0;

  // Presses Enter in the element that has the focus (submits its form).
  virtual std::string PressEnter() = 0;

  // The cookies the page's engine holds for `schemeAndAuthority`
  // ("https://host[:port]"), HttpOnly ones included, as
  // "name=value; name2=value2". Nothing when there are none.
  virtual std::optional<std::string> ReadCookies(std::string_view schemeAndAuthority) = 0;
};

class BrowserBackend {
 public:
  virtual ~BrowserBackend() = default;

  // The cookies the user's own browser keeps for `schemeAndAuthority`,
  // HttpOnly ones included. Nothing when it holds none.
  virtual std::optional<std::u16string> ReadCookies(const std::u16string& schemeAndAuthority) = 0;

  // A fresh page with nothing loaded and a profile of its own, removed
  // with the page. Null when no engine can be started.
  virtual std::unique_ptr<BrowserPage> OpenPage() = 0;
};

// The backend the process uses: Chromium when its program is there (see
// chromium_backend.h), otherwise the built-in one.
BrowserBackend& ProcessBrowser();

// Installs `backend`; returns the previously installed one (null for the
// default). Null restores the default. For tests.
std::unique_ptr<BrowserBackend> InstallBrowser(std::unique_ptr<BrowserBackend> backend);

}  // namespace platform::browser
