#include "platform/dialogs/dialog_action.h"

#include <charconv>
#include <map>

#include "platform/dialogs/nearest_word.h"

namespace platform::dialogs {
namespace {

std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return word;
}

std::optional<long long> NumberOf(std::string_view word) {
  long long value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

bool IsQuoted(std::string_view text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

// Rows given as numbers, or one quoted text.
bool ReadRows(std::string_view rest, DialogAction& action, std::string& error) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (IsQuoted(rest)) {
    action.byText = true;
    action.text = DecodeActionText(rest);
    return true;
  }
  while (!rest.empty()) {
    std::string_view word = NextWord(rest);
    if (word.empty()) continue;
    auto row = NumberOf(word);
    if (!row || *row < -1 || *row > 1'000'000) {
      error = "not a row number: " + std::string(word);
      return false;
    }
    action.rows.push_back(static_cast<int>(*row));
  }
  return true;
}

}  // namespace

std::string DecodeActionText(std::string_view text) {
  const bool quoted = IsQuoted(text);
  if (quoted) text = text.substr(1, text.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n') {
        out += '\n', ++i;
        continue;
      }
      if (next == '\\' || (quoted && next == '"')) {
        out += next, ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::optional<DialogAction> ParseDialogAction(std::string_view line, std::string& error) {
  static const std::map<std::string_view, ActionKind> kVerbs = {
      {"click", ActionKind::kClick},          {"set", ActionKind::kSet},
      {"check", ActionKind::kCheck},          {"uncheck", ActionKind::kUncheck},
      {"select", ActionKind::kSelect},        {"toggle", ActionKind::kToggle},
      {"dblclick", ActionKind::kDoubleClick}, {"key", ActionKind::kKey},
      {"focus", ActionKind::kFocus}};
  std::string_view rest = line;
  std::string_view verb = NextWord(rest);
  if (verb == "cancel") {
    if (!NextWord(rest).empty()) {
      error = "unexpected text after cancel: " + std::string(line);
      return std::nullopt;
    }
    DialogAction action;
    action.kind = ActionKind::kCancel;
    return action;
  }
  if (verb == "filter") {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    DialogAction action;
    action.kind = ActionKind::kFilter;
    action.text = DecodeActionText(rest);
    return action;
  }
  auto found = kVerbs.find(verb);
  if (found == kVerbs.end()) {
    error = "not a dialog action: " + std::string(line);
    std::vector<std::string_view> verbs{"filter"};
    for (const auto& [name, kind] : kVerbs) verbs.push_back(name);
    if (auto meant = NearestWord(verb, verbs)) error += "; did you mean " + std::string(*meant) + "?";
    error += " (help lists the actions)";
    return std::nullopt;
  }
  std::string_view idWord = NextWord(rest);
  auto id = NumberOf(idWord);
  if (!id || *id < 0 || *id > 0xFFFFFFFFLL) {
    error = "not a control id: " + std::string(idWord);
    return std::nullopt;
  }
  DialogAction action;
  action.kind = found->second;
  action.controlId = static_cast<std::uint32_t>(*id);
  switch (action.kind) {
    case ActionKind::kSet:
      action.text = DecodeActionText(rest);
      return action;
    case ActionKind::kSelect:
    case ActionKind::kToggle:
    case ActionKind::kDoubleClick: {
      if (!ReadRows(rest, action, error)) return std::nullopt;
      const bool needsOne = action.kind == ActionKind::kToggle && (action.byText || action.rows.size() != 1);
      const bool needsSome = action.kind == ActionKind::kSelect && !action.byText && action.rows.empty();
      const bool tooMany = action.kind == ActionKind::kDoubleClick && action.rows.size() > 1;
      if (needsOne || needsSome || tooMany) {
        error = "wrong rows for " + std::string(verb) + ": " + std::string(line);
        return std::nullopt;
      }
      return action;
    }
    case ActionKind::kKey: {
      std::string_view key = NextWord(rest);
      if (key == "enter") {
        action.key = Key::kEnter;
      } else if (key == "esc") {
        action.key = Key::kEscape;
      } else {
        error = "not a key (enter or esc): " + std::string(key);
        return std::nullopt;
      }
      return action;
    }
    default:
      if (!NextWord(rest).empty()) {
        error = "unexpected text after the control id: " + std::string(line);
        return std::nullopt;
      }
      return action;
  }
}

std::string QuoteTranscriptText(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\n", ++i;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\', out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace platform::dialogs
