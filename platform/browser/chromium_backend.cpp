#include "platform/browser/chromium_backend.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/browser/devtools_pipe.h"
#include "platform/browser/devtools_reading.h"
#include "platform/browser/page_scripts.h"

namespace platform::browser {
namespace {

using Json = DevToolsPipe::Json;
using std::chrono::milliseconds;

// A navigation may take a moment to begin after a click or a script.
constexpr milliseconds kNavigationGrace{400};
// The longest wait for a page to finish loading.
constexpr milliseconds kLoadLimit{30000};
// Chromium's first answer, while it starts.
constexpr milliseconds kStartLimit{20000};

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
  const char* value = getenv(name);
  return value != nullptr && *value != '\0';
}

// Only the exact value "1" forces headless mode; "0" or "true" leaves the choice to the display
// variables.
bool RunsHeadless() {
  const char* forced = getenv("TARNWICK_BROWSER_HEADLESS");
  if (forced != nullptr && std::string_view(forced) == "1") return true;
  return !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY");
}

// A new private folder for the browser's profile; empty when none can be made.
std::string MakeProfileFolder() {
  const char* base = getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tarnwick-browser-XXXXXX";
  // The X characters are replaced in place, so afterwards `pattern` holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) return {};  // mkdtemp makes it 0700
  return pattern;
}

std::vector<std::string> ChromiumArguments(const std::string& profile, bool headless) {
  std::vector<std::string> argv{ChromiumProgram()};
  if (headless) argv.push_back("--headless");
  for (const char* flag : {"--disable-gpu", "--disable-quic", "--no-first-run", "--no-default-browser-check",
                           "--disable-background-networking", "--disable-component-update", "--disable-sync",
                           "--disable-extensions", "--password-store=basic", "--remote-debugging-pipe"}) {
    argv.push_back(flag);
  }
  argv.push_back("--user-data-dir=" + profile);
  // The sandbox cannot run as root; everyone else keeps it.
  if (geteuid() == 0) argv.push_back("--no-sandbox");
  // This start page is the target that Attach looks for, so one must be given in both modes.
  argv.push_back(headless ? "about:blank" : "--app=about:blank");
  return argv;
}

class ChromiumPage final : public BrowserPage {
 public:
  ChromiumPage(std::unique_ptr<DevToolsPipe> pipe, std::string profile, bool headless)
      : pipe_(std::move(pipe)), profile_(std::move(profile)), headless_(headless) {}

  ~ChromiumPage() override {
    pipe_.reset();  // ends the browser before its profile goes
    std::error_code ignored;
    // The overload with an error code reports a failed removal instead of throwing it out of the
    // destructor.
    std::filesystem::remove_all(profile_, ignored);
  }

  // Attaches to the page Chromium opened at start-up.
  bool Attach() {
    const auto deadline = DevToolsPipe::Clock::now() + kStartLimit;
    while (DevToolsPipe::Clock::now() < deadline && pipe_->alive()) {
      if (auto targets = pipe_->Call("Target.getTargets", Json::object(), {}, kStartLimit))
        targetId_ = FirstPageTarget(*targets);
      if (!targetId_.empty()) break;
      pipe_->NextEvent(milliseconds(100));
    }
    if (targetId_.empty()) return false;
    auto attached = pipe_->Call("Target.attachToTarget", {{"targetId", targetId_}, {"flatten", true}});
    if (!attached) return false;
    session_ = TextOf(*attached, "sessionId");
    return !session_.empty() && pipe_->Call("Page.enable", Json::object(), session_) &&
           pipe_->Call("Network.enable", Json::object(), session_);
  }

  bool windowed() const override { return !headless_; }

  bool Navigate(std::string_view url) override {
    auto answer = pipe_->Call("Page.navigate", {{"url", url}}, session_);
    // Set by hand because the start event may still be queued; otherwise a Settle right after this
    // could give up after the short grace time. Call only queues events, so a stop event that
    // already arrived is handled later and clears the flag.
    if (answer) loading_ = true;
    return answer.has_value();
  }

  std::vector<PageEvent> Settle() override {
    std::vector<PageEvent> events;
    const auto deadline = DevToolsPipe::Clock::now() + kLoadLimit;
    while (!closed_) {
      const auto now = DevToolsPipe::Clock::now();
      if (now >= deadline) break;
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
      // While loading, the wait is whatever is left of the 30 s; when idle it is 400 ms. A click
      // that leads nowhere thus returns after about 400 ms, while a load event after 100 ms
      // switches to the long wait.
      auto event = pipe_->NextEvent(loading_ ? left : std::min(left, kNavigationGrace));
      if (!event) {
        // NextEvent hands out queued events even after the pipe broke, so the close is reported
        // after them. Close also clears loading_, which ends the loop on the next line.
        if (!pipe_->alive()) Close(events);
        if (!loading_) break;
        continue;
      }
      Handle(*event, events);
    }
    return events;
  }

  std::vector<PageEvent> WaitForEvents(milliseconds wait) override {
    std::vector<PageEvent> events;
    // Returns at once, without waiting, so a caller that loops must stop at the kClosed event.
    if (closed_) return events;
    if (auto event = pipe_->NextEvent(wait)) {
      Handle(*event, events);
      while (auto more = pipe_->NextEvent(milliseconds(0))) Handle(*more, events);
    } else if (!pipe_->alive()) {
      Close(events);
    }
    return events;
  }

  std::vector<PageControl> Controls() override {
    auto listed = Evaluate(scripts::ListControls());
    if (!listed) return {};
    return ControlsOfListing(*listed);
  }

  // The script puts the focus on the input and selects its text, and the typed text then goes to
  // whatever has the focus, so nothing may come between the two calls. The number is looked up
  // afresh in the page and fits an earlier Controls() list only while the page has not changed.
  std::string FillInput(std::size_t number, std::string_view text) override {
    auto focused = Evaluate(scripts::FocusInput(number));
    if (!focused) return "the page did not answer";
    if (*focused == "none") return "the page has no item " + std::to_string(number);
    if (*focused == "button") return "item " + std::to_string(number) + " is a button";
    // Typing replaces the selected text; an empty text deletes it.
    if (text.empty()) return PressKey("Backspace", "Backspace", 8);
    return pipe_->Call("Input.insertText", {{"text", text}}, session_)
               ? std::string()
               : std::string("the page refused the text");
  }

  std::string PressButton(std::size_t number) override {
    auto located = Evaluate(scripts::LocateButton(number));
    if (!located) return "the page did not answer";
    if (*located == "none") return "the page has no item " + std::to_string(number);
    if (*located == "input") return "item " + std::to_string(number) + " is an input";
    const std::optional<ButtonCentre> centre = ButtonCentreOf(*located);
    if (!centre) return "the button has no place";
    const double x = centre->x, y = centre->y;
    for (const char* type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
      Json event = {{"type", type},     {"x", x},       {"y", y},
                    {"button", "left"}, {"buttons", 1}, {"clickCount", 1}};
      if (std::string_view(type) == "mouseMoved") event["buttons"] = 0, event["button"] = "none";
      if (!pipe_->Call("Input.dispatchMouseEvent", event, session_)) return "the page refused the click";
    }
    return {};
  }

  // The carriage return makes the key count as typed input, which a form needs in order to submit.
  std::string PressEnter() override { return PressKey("Enter", "Enter", 13, "\r"); }

  std::optional<std::string> ReadCookies(std::string_view schemeAndAuthority) override {
    auto answer =
        pipe_->Call("Network.getCookies", {{"urls", {std::string(schemeAndAuthority) + "/"}}}, session_);
    if (!answer) return std::nullopt;
    return CookieHeaderOf(*answer);
  }

 private:
  std::optional<std::string> Evaluate(const std::string& script) {
    auto answer =
        pipe_->Call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}}, session_);
    if (!answer) return std::nullopt;
    return EvaluatedText(*answer);
  }

  std::string PressKey(const char* key, const char* code, int keyCode, const char* text = nullptr) {
    for (const char* type : {"keyDown", "keyUp"}) {
      Json event = {{"type", type}, {"key", key}, {"code", code}, {"windowsVirtualKeyCode", keyCode}};
      // The text goes with the key-down alone, so one press enters it once.
      if (text != nullptr && std::string_view(type) == "keyDown") event["text"] = text;
      if (!pipe_->Call("Input.dispatchKeyEvent", event, session_)) return "the page refused the key";
    }
    return {};
  }

  // Several signs of the end can follow one another, such as a detached session and then a broken
  // pipe; only the first adds an event.
  void Close(std::vector<PageEvent>& events) {
    if (closed_) return;
    closed_ = true;
    loading_ = false;
    events.push_back({PageEvent::Kind::kClosed, true, {}});
  }

  void Handle(const Json& event, std::vector<PageEvent>& events) {
    using Kind = PageEventMeaning::Kind;
    const PageEventMeaning meaning = ReadPageEvent(event, session_, targetId_);
    switch (meaning.kind) {
      case Kind::kNone:
        break;
      case Kind::kClosed:
        Close(events);
        break;
      case Kind::kLoading:
        loading_ = true;
        break;
      case Kind::kLoaded:
        loading_ = false;
        break;
      case Kind::kNavigated:
        events.push_back({PageEvent::Kind::kNavigated, meaning.topLevel, meaning.url});
        break;
      case Kind::kDialog:
        // Nobody can answer a page's own box here; an alert is acknowledged,
        // any other box declined.
        pipe_->Call("Page.handleJavaScriptDialog", {{"accept", meaning.acceptDialog}}, session_);
        break;
    }
  }

  std::unique_ptr<DevToolsPipe> pipe_;
  std::string profile_;
  bool headless_;
  std::string targetId_;
  std::string session_;
  bool loading_ = false;
  bool closed_ = false;
};

class ChromiumBackend final : public BrowserBackend {
 public:
  std::optional<std::u16string> ReadCookies(const std::u16string&) override { return std::nullopt; }

  std::unique_ptr<BrowserPage> OpenPage() override {
    if (!ChromiumAvailable()) return nullptr;
    std::string profile = MakeProfileFolder();
    if (profile.empty()) return nullptr;
    const bool headless = RunsHeadless();
    auto pipe = DevToolsPipe::Launch(ChromiumArguments(profile, headless));
    if (!pipe) {
      std::error_code ignored;
      // No page owns the folder yet, so it is removed here.
      std::filesystem::remove_all(profile, ignored);
      return nullptr;
    }
    auto page = std::make_unique<ChromiumPage>(std::move(pipe), std::move(profile), headless);
    // From here on the page owns process and folder, so its destructor clears up both when
    // attaching fails.
    if (!page->Attach()) return nullptr;
    return page;
  }
};

}  // namespace

// The program must be given as a path, since PATH is not searched. The result may point into the
// environment, so it should not be kept across changes to that variable.
const char* ChromiumProgram() {
  const char* chosen = getenv("TARNWICK_CHROMIUM");
  return chosen != nullptr && *chosen != '\0' ? chosen : "/usr/bin/chromium";
}

bool ChromiumAvailable() { return access(ChromiumProgram(), X_OK) == 0; }

std::unique_ptr<BrowserBackend> CreateChromiumBackend() { return std::make_unique<ChromiumBackend>(); }

}  // namespace platform::browser
