/*
 * Turns a cache record into line-based text and back, and reduces a document address to the key
 * under which its spellings match. Writing puts a heading first, then lines of a key and its
 * tab-separated values, then a closing "end". Reading cuts the text at line breaks and hands each
 * line between heading and "end" to one function that fills the record, so a key added to the
 * writer needs a matching branch there. Reading is all or nothing: one line that does not parse
 * refuses the whole record.
 */
#include "plugin/net/document_cache_record.h"

#include <algorithm>
#include <charconv>

#include "platform/system/ascii_case.h"
#include "plugin/net/local_copies.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace {

constexpr std::string_view kHeading = "Tarnwick cached document";
constexpr std::string_view kEnd = "end";

// The reader matches against these same words through ParseName, so changing one makes records
// already on disk unreadable.
constexpr std::string_view CheckOutName(CheckOutState state) {
  switch (state) {
    case CheckOutState::kNone:
      return "none";
    case CheckOutState::kToUser:
      return "user";
    case CheckOutState::kToOther:
      return "other";
  }
  return "none";
}

constexpr std::string_view KindName(PendingKind kind) {
  switch (kind) {
    case PendingKind::kUpload:
      return "upload";
    case PendingKind::kPropertyChanges:
      return "properties";
    case PendingKind::kCheckIn:
      return "check-in";
  }
  return "upload";
}

// --- writing -------------------------------------------------------------

class RecordWriter {
 public:
  RecordWriter() {
    text_ = kHeading;
    text_ += '\n';
  }
  // Restarts the separator: the first value after a key gets a space, the later ones a tab.
  RecordWriter& Line(std::string_view key) {
    text_ += key;
    first_ = true;
    return *this;
  }
  // Escaping has to leave no bare tab or line break in the value, since the reader would take
  // either as a separator.
  RecordWriter& Text(std::u16string_view value) { return Raw(EscapeRecordText(value)); }
  RecordWriter& Number(std::uint64_t value) { return Raw(std::to_string(value)); }
  RecordWriter& Signed(std::int64_t value) { return Raw(std::to_string(value)); }
  // Writes the value unescaped, so it suits only digits, fixed words and text that is already
  // escaped.
  RecordWriter& Raw(std::string_view value) {
    text_ += first_ ? ' ' : '\t';
    first_ = false;
    text_ += value;
    return *this;
  }
  void End() { text_ += '\n'; }
  // Moves the text out, so the writer is spent afterwards.
  std::string Finish() {
    text_ += kEnd;
    text_ += '\n';
    return std::move(text_);
  }

 private:
  std::string text_;
  bool first_ = true;
};

// The "work" line must come first, because the reader attaches the error, change and detail lines
// to the last work item it has read. An upload with id 3, since 1000 and 2 attempts gives "work
// 3", then "upload", "1000" and "2", each after a tab.
void WriteWork(RecordWriter& out, const PendingWork& work) {
  out.Line("work").Number(work.id).Raw(KindName(work.kind)).Signed(work.since).Number(work.attempts).End();
  out.Line("work-error").Text(work.lastError).End();
  for (const PropertyChange& change : work.changes)
    out.Line("work-change").Text(change.column).Text(change.before).Text(change.after).End();
  for (const TextField& detail : work.details)
    out.Line("work-detail").Text(detail.name).Text(detail.value).End();
}

// --- reading -------------------------------------------------------------

std::vector<std::string_view> SplitTabs(std::string_view value) {
  // There is one part more than there are tabs: an empty value gives one empty part, and a
  // trailing tab gives an empty last part.
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t tab = value.find('\t');
    parts.push_back(value.substr(0, tab));
    if (tab == std::string_view::npos) return parts;
    value.remove_prefix(tab + 1);
  }
}

// The number must fill the whole text: "12x" stops at the x and is refused, as are a leading space
// or plus sign and a number too large for the type. After a refusal `value` may already have
// changed, as with the 12 here.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size();
}

// The exact count lets callers index the texts without checking again. On failure `texts` may be
// partly filled.
bool ParseTexts(std::string_view value, std::size_t count, std::vector<std::u16string>& texts) {
  const std::vector<std::string_view> parts = SplitTabs(value);
  if (parts.size() != count) return false;
  texts.clear();
  for (const std::string_view part : parts) {
    std::optional<std::u16string> text = UnescapeRecordText(part);
    if (!text) return false;
    texts.push_back(std::move(*text));
  }
  return true;
}

bool ParseText(std::string_view value, std::u16string& text) {
  std::vector<std::u16string> texts;
  if (!ParseTexts(value, 1, texts)) return false;
  text = std::move(texts[0]);
  return true;
}

// Takes the writer's own naming function, so both directions share one spelling. The match is
// exact, case included.
template <typename Enum, std::size_t N>
bool ParseName(std::string_view value, const Enum (&choices)[N], std::string_view (*name)(Enum), Enum& out) {
  for (const Enum choice : choices) {
    if (value == name(choice)) {
      out = choice;
      return true;
    }
  }
  return false;
}

bool ParseWork(std::string_view value, PendingWork& work) {
  const std::vector<std::string_view> parts = SplitTabs(value);
  static constexpr PendingKind kKinds[] = {PendingKind::kUpload, PendingKind::kPropertyChanges,
                                           PendingKind::kCheckIn};
  // The count is tested first because the later terms index the parts. An id of 0 is refused.
  return parts.size() == 4 && ParseNumber(parts[0], work.id) && work.id != 0 &&
         ParseName(parts[1], kKinds, &KindName, work.kind) && ParseNumber(parts[2], work.since) &&
         ParseNumber(parts[3], work.attempts);
}

// One line of a record into `record`; false when it is not one.
bool ReadLine(std::string_view key, std::string_view value, StoredRecord& record) {
  // A repeated single-value key overwrites the earlier value, while columns and work items are
  // appended in file order. A key that is absent leaves the field at its default.
  CachedDocument& document = record.document;
  std::vector<std::u16string> texts;
  if (key == "revision") return ParseNumber(value, record.revision);
  if (key == "copy") {
    std::u16string name;
    if (!ParseText(value, name)) return false;
    record.copyName = Utf8FromUtf16(name);
    return true;
  }
  if (key == "address") return ParseText(value, document.url);
  if (key == "etag") return ParseText(value, document.etag);
  if (key == "last-modified") return ParseText(value, document.lastModified);
  if (key == "size") return ParseNumber(value, document.size);
  if (key == "downloaded") return ParseNumber(value, document.downloaded);
  if (key == "used") return ParseNumber(value, document.used);
  if (key == "check-out") {
    static constexpr CheckOutState kStates[] = {CheckOutState::kNone, CheckOutState::kToUser,
                                                CheckOutState::kToOther};
    return ParseName(value, kStates, &CheckOutName, document.checkOut);
  }
  if (key == "checked-out-by") return ParseText(value, document.checkedOutBy);
  if (key == "edits") {
    if (value != "yes" && value != "no") return false;
    document.holdsEdits = value == "yes";
    return true;
  }
  if (key == "next-work") return ParseNumber(value, document.nextWorkId);
  if (key == "column") {
    if (!ParseTexts(value, 2, texts)) return false;
    document.columns.push_back({texts[0], texts[1]});
    return true;
  }
  if (key == "work") {
    // Parsed into a local first, so a malformed line never adds a half-filled item to the queue.
    PendingWork work;
    if (!ParseWork(value, work)) return false;
    document.pending.push_back(std::move(work));
    return true;
  }
  // The lines of a work item follow it.
  if (document.pending.empty()) return false;
  PendingWork& work = document.pending.back();
  if (key == "work-error") return ParseText(value, work.lastError);
  if (key == "work-change") {
    if (!ParseTexts(value, 3, texts)) return false;
    work.changes.push_back({texts[0], texts[1], texts[2]});
    return true;
  }
  if (key == "work-detail") {
    if (!ParseTexts(value, 2, texts)) return false;
    work.details.push_back({texts[0], texts[1]});
    return true;
  }
  return false;
}

}  // namespace

// Either is enough: an edited copy counts as work even when the queue is empty.
bool HoldsWork(const CachedDocument& document) { return document.holdsEdits || !document.pending.empty(); }

std::string EncodeCacheRecord(const StoredRecord& record) {
  const CachedDocument& document = record.document;
  RecordWriter out;
  out.Line("revision").Number(record.revision).End();
  out.Line("copy").Text(Utf16FromUtf8(record.copyName)).End();
  out.Line("address").Text(document.url).End();
  out.Line("etag").Text(document.etag).End();
  out.Line("last-modified").Text(document.lastModified).End();
  out.Line("size").Number(document.size).End();
  out.Line("downloaded").Signed(document.downloaded).End();
  out.Line("used").Signed(document.used).End();
  out.Line("check-out").Raw(CheckOutName(document.checkOut)).End();
  out.Line("checked-out-by").Text(document.checkedOutBy).End();
  out.Line("edits").Raw(document.holdsEdits ? "yes" : "no").End();
  out.Line("next-work").Number(document.nextWorkId).End();
  for (const TextField& column : document.columns)
    out.Line("column").Text(column.name).Text(column.value).End();
  for (const PendingWork& work : document.pending) WriteWork(out, work);
  return out.Finish();
}

// Text without the exact heading, or without "end" as its last line, gives nothing. The "end" line
// catches a record cut off exactly at a line break, which the check for a missing break cannot
// see.
std::optional<StoredRecord> DecodeCacheRecord(std::string_view text) {
  StoredRecord record;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Every line ends with its line break: a record cut short is none.
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kHeading) return std::nullopt;
      first = false;
      continue;
    }
    if (line == kEnd) return text.empty() ? std::optional<StoredRecord>(std::move(record)) : std::nullopt;
    // Only the first space separates, so a value keeps its own spaces. A line without a space is
    // all key, with an empty value.
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (!ReadLine(key, value, record)) return std::nullopt;
  }
  return std::nullopt;
}

// Scheme and authority are lowered, but the path keeps its case. Scheme "HTTPS", authority
// "Host:443" and path "/Doc#p2" come out as "https", "host" and "/Doc". Without "://" the text is
// only percent-decoded.
std::u16string CacheKeyOf(const std::u16string& url) {
  const std::size_t schemeEnd = url.find(u"://");
  if (schemeEnd == std::u16string::npos) return PercentDecodeOnce(url);
  std::u16string scheme = url.substr(0, schemeEnd);
  const std::size_t hostStart = schemeEnd + 3;
  // With no slash after the host, find gives npos and min turns it into the length, so the path is
  // empty and becomes "/" below.
  const std::size_t pathStart = std::min(url.find(u'/', hostStart), url.size());
  std::u16string authority = url.substr(hostStart, pathStart - hostStart);
  for (char16_t& c : scheme) c = platform::system::AsciiLower(c);
  for (char16_t& c : authority) c = platform::system::AsciiLower(c);
  // The port goes only when it is the default of its own scheme: http with ":443" keeps it. The
  // colon in the suffix keeps ":8443" from matching ":443".
  const std::u16string_view defaultPort = scheme == u"https" ? u":443" : scheme == u"http" ? u":80" : u"";
  if (!defaultPort.empty() && authority.ends_with(defaultPort))
    authority.resize(authority.size() - defaultPort.size());
  std::u16string path = url.substr(pathStart);
  // The fragment is cut before decoding, so an escaped "#" (%23) stays part of the path. A query
  // after the path stays in the key.
  path = path.substr(0, path.find(u'#'));
  if (path.empty()) path = u"/";
  return scheme + u"://" + authority + PercentDecodeOnce(path);
}

}  // namespace tarnwick
