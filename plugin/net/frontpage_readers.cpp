// Readers of FrontPage RPC answers and of _vti_inf.html. The RPC answer is
// HTML where each metadata key stands in one "<li>" item and its value in
// the next, as a type code, "|" and the value, then a line break.
#include "plugin/net/frontpage_readers.h"

#include <algorithm>

#include "plugin/util/character_references.h"

namespace tarnwick {
namespace {

constexpr std::u16string_view kItem = u"<li>";
constexpr std::size_t npos = std::u16string_view::npos;

// The text from `from` to the next "<li>", or to the end without one.
std::u16string UpToNextItem(std::u16string_view text, std::size_t from) {
  const std::size_t end = text.find(kItem, from);
  return std::u16string(text.substr(from, end == npos ? npos : end - from));
}

// The value after the "|" that follows the key at `key`, to the end of its
// line (the last value of a list is followed by the list's closing tags),
// its character references decoded ("TARNWICK&#92;bob"); nothing when there
// is no "|" after it.
std::optional<std::u16string> ValueAfterBar(std::u16string_view text, std::size_t key) {
  const std::size_t bar = text.find(u'|', key);
  if (bar == npos) return std::nullopt;
  std::u16string value = UpToNextItem(text, bar + 1);
  value.erase(std::min(value.find_first_of(u"\r\n"), value.size()));
  return DecodeCharacterReferences(value);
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

bool ReadCanMaybeEdit(std::u16string_view text) {
  const std::size_t key = text.find(u"vti_canmaybeedit");
  if (key == npos) return true;
  const std::size_t item = text.find(kItem, key);
  if (item == npos) return false;
  return UpToNextItem(text, item + kItem.size()).find(u"true") != npos;
}

std::optional<std::u16string> ReadCheckedOutBy(std::u16string_view text) {
  const std::size_t key = text.find(u"vti_sourcecontrolcheckedoutby");
  if (key == npos) return std::nullopt;
  return ValueAfterBar(text, key);
}

bool ReadListsDocument(std::u16string_view text, std::u16string_view leafName) {
  constexpr std::u16string_view kKey = u"document_name=";
  if (leafName.empty()) return false;
  for (std::size_t at = text.find(kKey); at != npos; at = text.find(kKey, at + 1)) {
    std::u16string name = UpToNextItem(text, at + kKey.size());
    name.erase(std::min(name.find_first_of(u"\r\n"), name.size()));
    name = DecodeCharacterReferences(name);
    if (name == leafName || (name.size() > leafName.size() && name.ends_with(leafName) &&
                             name[name.size() - leafName.size() - 1] == u'/'))
      return true;
  }
  return false;
}

std::optional<std::u16string> ReadUserName(std::u16string_view text) {
  constexpr std::u16string_view kKey = u"vti_username";
  std::size_t key = text.find(kKey);
  // "vti_usernames" and the like are other keys: look once more further on.
  if (key != npos && key + kKey.size() < text.size() && text[key + kKey.size()] == u's') {
    key = text.find(kKey, key + 1);
  }
  if (key == npos) return std::nullopt;
  return ValueAfterBar(text, key);
}

std::u16string ReadListName(std::u16string_view text) {
  constexpr std::u16string_view kValuePrefix = u"SR|";
  const std::size_t key = text.find(u"vti_listname");
  if (key == npos) throw FrontPageKeyMissing{};
  const std::size_t value = text.find(kValuePrefix, key);
  if (value == npos) throw FrontPageKeyMissing{};
  const std::size_t start = value + kValuePrefix.size();
  const std::size_t end = text.find(kItem, start);
  if (end == npos) throw FrontPageKeyMissing{};
  std::u16string listName = DecodeCharacterReferences(text.substr(start, end - start));
  // The value ends with its line break.
  if (!listName.empty()) listName.pop_back();
  return listName;
}

std::int32_t ReadFrontPageVersion(std::u16string_view text) {
  constexpr std::u16string_view kMarker = u"FPVersion=\"";
  const std::size_t marker = text.find(kMarker);
  if (marker == npos) return 14;
  return LeadingNumber(text.substr(marker + kMarker.size()).substr(0, 2));
}

std::u16string ReadAuthorScriptUrl(std::u16string_view text) {
  constexpr std::u16string_view kMarker = u"FPAuthorScriptUrl=\"";
  const std::size_t marker = text.find(kMarker);
  if (marker == npos) return {};
  const std::size_t start = marker + kMarker.size();
  const std::size_t quote = text.find(u'"', start);
  std::u16string value(text.substr(start, quote == npos ? npos : quote - start));
  // The value starts with "_", which the callers put back as "/_".
  if (!value.empty()) value.erase(0, 1);
  return value;
}

}  // namespace tarnwick
