#include "platform/dialogs/dialog_action.h"

#include <charconv>
#include <map>

#include "platform/dialogs/nearest_word.h"

namespace platform::dialogs {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The escape that starts at `text[i]` (a backslash), or 0 for none.
char EscapedAt(std::string_view text, std::size_t i) {
  if (text[i] != '\\' || i + 1 >= text.size()) return 0;
  switch (text[i + 1]) {
    case 'n':
      return '\n';
    case '\\':
      return '\\';
    case '"':
      return '"';
    default:
      return 0;
  }
}

// Where the quoted part that opens at `text[open]` closes, or npos.
std::size_t ClosingQuote(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (EscapedAt(text, i) != 0) {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return std::string_view::npos;
}

// `text` with its escapes read; quotes are kept.
std::string ReadEscapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const char escaped = EscapedAt(text, i); escaped != 0) {
      out += escaped;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<long long> NumberOf(std::string_view word) {
  long long value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number in range: "12x", "+5" and an overflowing value are all
  // refused.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Rows given as numbers, or one quoted text.
bool ReadRows(LineWords& words, DialogAction& action, std::string& error) {
  if (words.RestIsQuoted()) {
    action.byText = true;
    action.text = words.RestText();
    return true;
  }
  while (!words.AtEnd()) {
    const std::string word = words.Next();
    auto row = NumberOf(word);
    if (!row || *row < -1 || *row > 1'000'000) {
      error = "not a row number: " + word;
      return false;
    }
    action.rows.push_back(static_cast<int>(*row));
  }
  return true;
}

}  // namespace

LineWords::LineWords(std::string_view line) : rest_(TrimBlanks(line)) {}

std::string_view LineWords::Rest() const { return rest_; }

std::string LineWords::Next() {
  std::string word;
  std::size_t i = 0;
  for (; i < rest_.size() && !IsBlank(rest_[i]); ++i) {
    if (const char escaped = EscapedAt(rest_, i); escaped != 0) {
      word += escaped;
      ++i;
      continue;
    }
    const std::size_t close = rest_[i] == '"' ? ClosingQuote(rest_, i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      word += rest_[i];  // a lone quote stands for itself
      continue;
    }
    word += ReadEscapes(rest_.substr(i + 1, close - i - 1));
    i = close;
  }
  rest_ = TrimBlanks(rest_.substr(i));
  return word;
}

bool LineWords::RestIsQuoted() const {
  return !rest_.empty() && rest_.front() == '"' && ClosingQuote(rest_, 0) == rest_.size() - 1;
}

std::string LineWords::RestText() {
  const std::string_view rest = rest_;
  rest_ = {};
  if (!rest.empty() && rest.front() == '"' && ClosingQuote(rest, 0) == rest.size() - 1)
    return ReadEscapes(rest.substr(1, rest.size() - 2));
  return ReadEscapes(rest);
}

std::string DecodeActionText(std::string_view text) { return LineWords(text).RestText(); }

std::optional<DialogAction> ParseDialogAction(std::string_view line, std::string& error) {
  static const std::map<std::string_view, ActionKind> kVerbs = {
      {"click", ActionKind::kClick},          {"set", ActionKind::kSet},
      {"check", ActionKind::kCheck},          {"uncheck", ActionKind::kUncheck},
      {"select", ActionKind::kSelect},        {"toggle", ActionKind::kToggle},
      {"dblclick", ActionKind::kDoubleClick}, {"key", ActionKind::kKey},
      {"focus", ActionKind::kFocus}};
  LineWords words(line);
  const std::string verb = words.Next();
  if (verb == "cancel") {
    if (!words.AtEnd()) {
      error = "unexpected text after cancel: " + std::string(line);
      return std::nullopt;
    }
    DialogAction action;
    action.kind = ActionKind::kCancel;
    return action;
  }
  if (verb == "filter") {
    DialogAction action;
    action.kind = ActionKind::kFilter;
    action.text = words.RestText();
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
  const std::string idWord = words.Next();
  auto id = NumberOf(idWord);
  if (!id || *id < 0 || *id > 0xFFFFFFFFLL) {
    error = "not a control id: " + idWord;
    return std::nullopt;
  }
  DialogAction action;
  action.kind = found->second;
  action.controlId = static_cast<std::uint32_t>(*id);
  switch (action.kind) {
    case ActionKind::kSet:
      action.text = words.RestText();
      return action;
    case ActionKind::kSelect:
    case ActionKind::kToggle:
    case ActionKind::kDoubleClick: {
      if (!ReadRows(words, action, error)) return std::nullopt;
      const bool needsOne = action.kind == ActionKind::kToggle && (action.byText || action.rows.size() != 1);
      const bool needsSome = action.kind == ActionKind::kSelect && !action.byText && action.rows.empty();
      const bool tooMany = action.kind == ActionKind::kDoubleClick && action.rows.size() > 1;
      if (needsOne || needsSome || tooMany) {
        error = "wrong rows for " + verb + ": " + std::string(line);
        return std::nullopt;
      }
      return action;
    }
    case ActionKind::kKey: {
      const std::string key = words.Next();
      if (key == "enter") {
        action.key = Key::kEnter;
      } else if (key == "esc") {
        action.key = Key::kEscape;
      } else {
        error = "not a key (enter or esc): " + key;
        return std::nullopt;
      }
      return action;
    }
    default:
      if (!words.AtEnd()) {
        error = "unexpected text after the control id: " + std::string(line);
        return std::nullopt;
      }
      return action;
  }
}

// The result holds no raw line break, so it fits on one transcript line. A CR LF pair becomes a
// single \n, while a CR on its own is written as \r.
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
