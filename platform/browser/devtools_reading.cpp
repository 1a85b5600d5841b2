#include "platform/browser/devtools_reading.h"

namespace platform::browser {

using Json = DevToolsJson;

namespace {

// The object member `key` of `object`; an empty object when it has none,
// or has another value there.
Json ObjectAt(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_object() ? *found : Json::object();
}

PageEventMeaning MeaningOf(PageEventMeaning::Kind kind) {
  PageEventMeaning meaning;
  meaning.kind = kind;
  return meaning;
}

}  // namespace

void TakeDevToolsMessages(std::string& pending, std::map<int, Json>& answers, std::deque<Json>& events) {
  std::size_t end;
  while ((end = pending.find('\0')) != std::string::npos) {
    Json message =
        Json::parse(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
    pending.erase(0, end + 1);
    if (message.is_discarded() || !message.is_object()) continue;
    if (message.contains("id") && message["id"].is_number_integer()) {
      const int id = message["id"].get<int>();
      answers[id] = std::move(message);
    } else if (message.contains("method")) {
      events.push_back(std::move(message));
    }
  }
}

std::optional<Json> AnswerResult(Json reply) {
  if (reply.contains("error") || !reply.contains("result")) return std::nullopt;
  return std::move(reply["result"]);
}

std::string TextOf(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string FirstPageTarget(const Json& targets) {
  auto infos = targets.find("targetInfos");
  if (infos == targets.end()) return {};
  for (const Json& target : *infos) {
    if (TextOf(target, "type") == "page") return TextOf(target, "targetId");
  }
  return {};
}

std::optional<std::string> EvaluatedText(const Json& evaluation) {
  auto result = evaluation.find("result");
  if (result == evaluation.end() || !result->is_object()) return std::nullopt;
  auto value = result->find("value");
  if (value == result->end() || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::string> CookieHeaderOf(const Json& result) {
  auto cookies = result.find("cookies");
  if (cookies == result.end() || !cookies->is_array()) return std::nullopt;
  std::string text;
  for (const Json& cookie : *cookies) {
    if (!text.empty()) text += "; ";
    text += TextOf(cookie, "name") + "=" + TextOf(cookie, "value");
  }
  if (text.empty()) return std::nullopt;
  return text;
}

std::vector<PageControl> ControlsOfListing(std::string_view listing) {
  std::vector<PageControl> controls;
  Json items = Json::parse(listing, nullptr, false);
  if (!items.is_array()) return controls;
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    PageControl control;
    const std::string kind = TextOf(item, "kind");
    control.kind = kind == "button" ? PageControl::Kind::kButton
                   : kind == "text" ? PageControl::Kind::kText
                                    : PageControl::Kind::kInput;
    control.type = TextOf(item, "type");
    control.name = TextOf(item, "name");
    control.value = control.type == "password" ? std::string() : TextOf(item, "value");
    control.label = TextOf(item, "label");
    controls.push_back(std::move(control));
  }
  return controls;
}

std::optional<ButtonCentre> ButtonCentreOf(std::string_view located) {
  Json centre = Json::parse(located, nullptr, false);
  if (!centre.is_object() || !centre["x"].is_number() || !centre["y"].is_number()) return std::nullopt;
  return ButtonCentre{centre["x"].get<double>(), centre["y"].get<double>()};
}

PageEventMeaning ReadPageEvent(const Json& event, std::string_view session, std::string_view targetId) {
  using Kind = PageEventMeaning::Kind;
  const std::string method = TextOf(event, "method");
  const Json params = ObjectAt(event, "params");
  if (method == "Target.detachedFromTarget" || method == "Target.targetDestroyed") {
    const bool ours = TextOf(params, "sessionId") == session || TextOf(params, "targetId") == targetId;
    return MeaningOf(ours ? Kind::kClosed : Kind::kNone);
  }
  if (TextOf(event, "sessionId") != session) return {};
  const bool ownFrame = TextOf(params, "frameId") == targetId;
  if (method == "Inspector.detached") return MeaningOf(Kind::kClosed);
  if (method == "Page.frameStartedLoading" || method == "Page.frameStartedNavigating")
    return MeaningOf(ownFrame ? Kind::kLoading : Kind::kNone);
  if (method == "Page.frameStoppedLoading") return MeaningOf(ownFrame ? Kind::kLoaded : Kind::kNone);
  if (method == "Page.frameNavigated") {
    const Json frame = ObjectAt(params, "frame");
    return {Kind::kNavigated, !frame.contains("parentId"),
            TextOf(frame, "url") + TextOf(frame, "urlFragment"), false};
  }
  if (method == "Page.navigatedWithinDocument")
    return {Kind::kNavigated, ownFrame, TextOf(params, "url"), false};
  if (method == "Page.javascriptDialogOpening")
    return {Kind::kDialog, false, {}, TextOf(params, "type") == "alert"};
  return {};
}

}  // namespace platform::browser
