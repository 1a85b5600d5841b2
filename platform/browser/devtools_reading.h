// Reading what Chromium sends over the DevTools pipe: its NUL-terminated
// messages, the results of the calls the page makes, the events it follows,
// and the JSON texts the page's scripts return (the sign-in form with its
// texts). Pure: every byte the browser and the page send passes here, so
// none of it may throw or be trusted.
#pragma once

#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser/sign_in_browser.h"

namespace platform::browser {

using DevToolsJson = nlohmann::json;

// Takes every whole message (ended by a NUL) off the front of `pending`:
// an answer (an object with an integer "id") into `answers` under its id,
// an event (an object with a "method") onto `events`. Anything else is
// dropped; an unended message stays in `pending`.
void TakeDevToolsMessages(std::string& pending, std::map<int, DevToolsJson>& answers,
                          std::deque<DevToolsJson>& events);

// The "result" of an answer; nothing for an error answer or one without.
std::optional<DevToolsJson> AnswerResult(DevToolsJson reply);

// The string member `key` of `object`; empty when it has none.
std::string TextOf(const DevToolsJson& object, const char* key);

// The target id of the first page in a Target.getTargets result; empty
// when it lists none.
std::string FirstPageTarget(const DevToolsJson& targets);

// The string value a Runtime.evaluate result carries; nothing otherwise.
std::optional<std::string> EvaluatedText(const DevToolsJson& evaluation);

// A Network.getCookies result as a Cookie header ("a=1; b=2"); nothing
// when it holds no cookie.
std::optional<std::string> CookieHeaderOf(const DevToolsJson& result);

// The controls of the form listing the page script returns (see
// scripts::ListControls), passwords without their value. Empty when the
// text is no listing.
std::vector<PageControl> ControlsOfListing(std::string_view listing);

// The centre of a button as the locating script gives it ({"x", "y"}).
struct ButtonCentre {
  double x = 0;
  double y = 0;
};
std::optional<ButtonCentre> ButtonCentreOf(std::string_view located);

// What an event means to the page attached as `session` to `targetId`.
struct PageEventMeaning {
  enum class Kind {
    kNone,
    kClosed,     // the target or its session went
    kLoading,    // the page's own frame started loading or navigating
    kLoaded,     // it stopped loading
    kNavigated,  // a frame reached `url`
    kDialog,     // the page opened a box of its own
  };
  Kind kind = Kind::kNone;
  bool topLevel = false;      // kNavigated: the page rather than a frame in it
  std::string url;            // kNavigated
  bool acceptDialog = false;  // kDialog: an alert (acknowledged); others are declined
};
PageEventMeaning ReadPageEvent(const DevToolsJson& event, std::string_view session,
                               std::string_view targetId);

}  // namespace platform::browser
