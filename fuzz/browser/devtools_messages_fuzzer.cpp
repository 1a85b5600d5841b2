// libFuzzer target: any bytes as what Chromium writes on the DevTools pipe,
// through the message splitter, the readers of the calls' results and the
// page's events, and the readers of the texts the page's scripts return
// (the sign-in form with its labels and error texts).
//
// Input: messages, each ended by a NUL, as on the pipe. Every piece is
// also read as a script's answer text, so seeds can be plain listings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/browser/devtools_reading.h"

using namespace platform::browser;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void ReadScriptText(std::string_view text) {
  for (const PageControl& control : ControlsOfListing(text)) {
    // A password's text never leaves the page.
    if (control.type == "password") Check(control.value.empty());
  }
  ButtonCentreOf(text);
}

void ReadResult(const DevToolsJson& result) {
  FirstPageTarget(result);
  CookieHeaderOf(result);
  if (const std::optional<std::string> text = EvaluatedText(result)) ReadScriptText(*text);
}

void ReadEvent(const DevToolsJson& event) {
  for (std::string_view session : {"", "S1"}) {
    const PageEventMeaning meaning = ReadPageEvent(event, session, "T1");
    if (meaning.kind != PageEventMeaning::Kind::kNavigated) Check(meaning.url.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string pending(input);
  std::map<int, DevToolsJson> answers;
  std::deque<DevToolsJson> events;
  TakeDevToolsMessages(pending, answers, events);
  // What stays is the unended message after the last NUL.
  const std::size_t lastEnd = input.rfind('\0');
  Check(pending == (lastEnd == std::string_view::npos ? input : input.substr(lastEnd + 1)));
  for (const auto& answer : answers) {
    Check(answer.second.is_object());
    if (const std::optional<DevToolsJson> result = AnswerResult(answer.second)) ReadResult(*result);
  }
  for (const DevToolsJson& event : events) {
    Check(event.is_object());
    ReadEvent(event);
  }
  std::string_view rest = input;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    ReadScriptText(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return 0;
}
