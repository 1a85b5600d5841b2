// Readers of FrontPage RPC answers and of _vti_inf.html. The RPC answer is
// HTML where each metadata key stands in one "<li>" item and its value in
// the next, as a type code, "|" and the value, then a line break.
#include <string_view>

#include "plugin/net/doc_web_services.h"

namespace tarnwick {
namespace {

constexpr std::u16string_view kItem = u"<li>";
constexpr std::size_t npos = std::u16string::npos;

// The text from `from` to the next "<li>", or to the end without one.
std::u16string UpToNextItem(const std::u16string& text, std::size_t from) {
  const std::size_t end = text.find(kItem, from);
  return text.substr(from, end == npos ? npos : end - from);
}

// The value after the "|" that follows the key at `key`; false when there
// is no "|" after it.
bool ValueAfterBar(const std::u16string& text, std::size_t key, std::u16string& out) {
  const std::size_t bar = text.find(u'|', key);
  if (bar == npos) return false;
  out = UpToNextItem(text, bar + 1);
  return true;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The decimal value of the leading digits of `digits`; 0 without any.
std::int32_t LeadingNumber(std::u16string_view digits) {
  std::int32_t value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

bool CDocWebServices::ReadCanMaybeEdit() const {
  const std::size_t key = responseText.find(u"vti_canmaybeedit");
  if (key == npos) return true;
  const std::size_t item = responseText.find(kItem, key);
  if (item == npos) return false;
  return UpToNextItem(responseText, item + kItem.size()).find(u"true") != npos;
}

void CDocWebServices::ReadCheckedOutBy(std::u16string& out) const {
  const std::size_t key = responseText.find(u"vti_sourcecontrolcheckedoutby");
  if (key != npos) ValueAfterBar(responseText, key, out);
}

void CDocWebServices::ReadUserName(std::u16string& out) const {
  constexpr std::u16string_view kKey = u"vti_username";
  std::size_t key = responseText.find(kKey);
  // "vti_usernames" and the like are other keys: look once more further on.
  if (key != npos && key + kKey.size() < responseText.size() && responseText[key + kKey.size()] == u's') {
    key = responseText.find(kKey, key + 1);
  }
  if (key != npos) ValueAfterBar(responseText, key, out);
}

void CDocWebServices::ReadListName(std::u16string& out) const {
  constexpr std::u16string_view kValuePrefix = u"SR|";
  const std::size_t key = responseText.find(u"vti_listname");
  if (key == npos) throw FrontPageKeyMissing{};
  const std::size_t value = responseText.find(kValuePrefix, key);
  if (value == npos) throw FrontPageKeyMissing{};
  const std::size_t start = value + kValuePrefix.size();
  const std::size_t end = responseText.find(kItem, start);
  if (end == npos) throw FrontPageKeyMissing{};
  std::u16string listName = responseText.substr(start, end - start);
  ReplaceAll(listName, u"&#123;", u"{");
  ReplaceAll(listName, u"&#125;", u"}");
  // The value ends with its line break.
  if (!listName.empty()) listName.pop_back();
  out = std::move(listName);
}

void CDocWebServices::ReadFrontPageVersion() {
  constexpr std::u16string_view kMarker = u"FPVersion=\"";
  const std::size_t marker = responseText.find(kMarker);
  if (marker == npos) {
    frontPageVersion = 14;
    return;
  }
  const std::u16string_view rest = std::u16string_view(responseText).substr(marker + kMarker.size());
  frontPageVersion = LeadingNumber(rest.substr(0, 2));
}

std::u16string CDocWebServices::ReadAuthorScriptUrl() {
  ReadFrontPageVersion();
  constexpr std::u16string_view kMarker = u"FPAuthorScriptUrl=\"";
  const std::size_t marker = responseText.find(kMarker);
  if (marker == npos) return {};
  const std::size_t start = marker + kMarker.size();
  const std::size_t quote = responseText.find(u'"', start);
  std::u16string value = responseText.substr(start, quote == npos ? npos : quote - start);
  // The value starts with "_", which the callers put back as "/_".
  if (!value.empty()) value.erase(0, 1);
  return value;
}

}  // namespace tarnwick
