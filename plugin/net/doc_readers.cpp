// Readers of the document web-service answers; see soap_readers.h.
#include <charconv>

#include "plugin/net/soap_readers.h"
#include "plugin/net/xml_walk.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// Caps how many rows ReadPeopleRows visits, whatever ItemCount the answer states.
constexpr std::int32_t kMaxPeopleRows = 101;

// Succeeded when the element on `path` below the root holds the text
// "true". An answer without that element is not an answer to the call.
CallResult ReadTrueResult(const XmlResponseHolder& answer, std::initializer_list<const char*> path) {
  host::XmlElement result = FindPath(answer.root(), path);
  // Both failures leave succeeded false, and unreadable tells them apart: a result element holding
  // "false" gives {false, false}, a missing one gives {false, true}.
  if (result == nullptr) return {.succeeded = false, .unreadable = true};
  XmlTextReader reader;
  return {.succeeded = reader.TextEquals(result, u"true"), .unreadable = false};
}

// Parses the leading decimal digits and ignores what follows them, so "12abc" gives 12. Empty
// text, a leading space or plus sign, and a number beyond 32 bits such as "3000000000" all give 0,
// so a caller cannot tell these from a real zero.
std::int32_t DecimalOrZero(const std::u16string& text) {
  const std::string digits = Utf8FromUtf16(text);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

CallResult ReadCheckOutResult(const XmlResponseHolder& answer) {
  return ReadTrueResult(answer, {"Body", "CheckOutFileResponse", "CheckOutFileResult"});
}

CallResult ReadUndoCheckOutResult(const XmlResponseHolder& answer) {
  return ReadTrueResult(answer, {"Body", "UndoCheckOutResponse", "UndoCheckOutResult"});
}

CallResult ReadCheckInResult(const XmlResponseHolder& answer) {
  return ReadTrueResult(answer, {"Body", "CheckInFileResponse", "CheckInFileResult"});
}

// Reads the two ids and the result independently: the ids are filled in even when the result is
// missing or not "true". Callers therefore go by succeeded, not by whether an id is present.
UrlSegments ReadUrlSegments(const XmlResponseHolder& answer) {
  UrlSegments segments;
  host::XmlElement response = FindPath(answer.root(), {"Body", "GetURLSegmentsResponse"});
  if (response == nullptr) return segments;
  XmlTextReader reader;
  if (host::XmlElement list = host::HostXml::FindChild(response, nullptr, "strListID"))
    segments.listId = reader.Text(list);
  if (host::XmlElement item = host::HostXml::FindChild(response, nullptr, "strItemID"))
    segments.itemId = reader.Text(item);
  host::XmlElement result = host::HostXml::FindChild(response, nullptr, "GetURLSegmentsResult");
  segments.succeeded = result != nullptr && reader.TextEquals(result, u"true");
  return segments;
}

// An absent optional means the result element is missing. A present element gives its text as it
// stands, with no check that it looks like a URL.
std::optional<std::u16string> ReadWebUrl(const XmlResponseHolder& answer) {
  host::XmlElement result =
      FindPath(answer.root(), {"Body", "WebUrlFromPageUrlResponse", "WebUrlFromPageUrlResult"});
  if (result == nullptr) return std::nullopt;
  XmlTextReader reader;
  return reader.Text(result);
}

// Reports how far reading got: read is set once there is a root, found once there is a row, and
// incomplete when the reader failed on an attribute. values runs parallel to attributes, so
// values[i] belongs to attributes[i], but it is sized only after a row was found; check found
// before indexing it.
ListItemRow ReadListItem(const XmlResponseHolder& answer, const std::vector<std::string>& attributes) {
  ListItemRow item;
  if (answer.root() == nullptr) return item;
  item.read = true;
  host::XmlElement row = host::HostXml::FindChild(ListItemsData(answer.root()), nullptr, "row");
  if (row == nullptr) return item;
  item.found = true;
  XmlTextReader reader;
  item.values.resize(attributes.size());
  for (std::size_t i = 0; i < attributes.size(); ++i)
    reader.Attribute(row, attributes[i].c_str(), item.values[i]);
  // Asked once after the loop, because the one reader served every attribute; a separate reader
  // for each would lose earlier failures.
  item.incomplete = reader.failed();
  return item;
}

bool ReadUpdateResult(const XmlResponseHolder& answer) {
  if (answer.root() == nullptr) return false;
  host::XmlElement code = FindPath(answer.root(), {"Body", "UpdateListItemsResponse", "UpdateListItemsResult",
                                                   "Results", "Result", "ErrorCode"});
  // With a root present, the lack of an ErrorCode counts as success; only a code that is there can
  // turn the result to false.
  if (code == nullptr) return true;
  XmlTextReader reader;
  // The comparison is with the full text, so a shorter zero such as "0x0" is not taken as success.
  return reader.TextEquals(code, u"0x00000000");
}

// Has three outcomes: nothing when the versioning element is missing, a record without found set
// when versioning is off or no usable current label exists, and otherwise the current version
// split into major and minor.
std::optional<CurrentVersion> ReadVersions(const XmlResponseHolder& answer) {
  host::XmlElement results =
      FindPath(answer.root(), {"Body", "GetVersionsResponse", "GetVersionsResult", "results"});
  host::XmlElement versioning =
      results != nullptr ? host::HostXml::FindChild(results, nullptr, "versioning") : nullptr;
  if (versioning == nullptr) return std::nullopt;
  CurrentVersion current;
  XmlTextReader reader;
  if (!reader.AttributeEquals(versioning, "enabled", u"1")) return current;
  // The result elements are siblings of versioning, so they are counted under results.
  const std::int32_t count = host::HostXml::CountChildren(results, nullptr, "result");
  std::u16string version;
  for (std::int32_t i = 0; i < count; ++i) {
    reader.Attribute(host::HostXml::GetChildAt(results, nullptr, "result", i), "version", version);
    // The current version is the one marked with "@".
    if (version.find(u'@') == std::u16string::npos) continue;
    // The mark goes before the split so that it cannot end up in a number: "@2.1" becomes "2.1",
    // the dot is at index 1, and major is "2" and minor "1". A marked label without a dot is
    // passed over and the search goes on.
    std::erase(version, u'@');
    const std::size_t dot = version.find(u'.');
    if (dot == std::u16string::npos) continue;
    current.found = true;
    current.major = version.substr(0, dot);
    current.minor = version.substr(dot + 1);
    break;
  }
  return current;
}

// Both calls answer with the same results element under different wrappers, and restored picks the
// wrapper. Unlike ReadVersions, this goes on to list the entries when versioning is not enabled
// and leaves keepsVersions to tell the caller.
VersionList ReadVersionList(const XmlResponseHolder& answer, bool restored) {
  VersionList list;
  host::XmlElement results =
      restored
          ? FindPath(answer.root(), {"Body", "RestoreVersionResponse", "RestoreVersionResult", "results"})
          : FindPath(answer.root(), {"Body", "GetVersionsResponse", "GetVersionsResult", "results"});
  host::XmlElement versioning =
      results != nullptr ? host::HostXml::FindChild(results, nullptr, "versioning") : nullptr;
  if (versioning == nullptr) return list;
  // Cleared only here, once versioning was found, so an early return keeps the list marked as it
  // was constructed.
  list.unreadable = false;
  XmlTextReader reader;
  list.keepsVersions = reader.AttributeEquals(versioning, "enabled", u"1");
  const std::int32_t count = host::HostXml::CountChildren(results, nullptr, "result");
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement result = host::HostXml::GetChildAt(results, nullptr, "result", i);
    VersionEntry entry;
    reader.Attribute(result, "version", entry.label);
    // Has to be tested before the erase below removes the mark: "@3.0" gives current set and the
    // label "3.0".
    entry.current = entry.label.find(u'@') != std::u16string::npos;
    std::erase(entry.label, u'@');
    reader.Attribute(result, "url", entry.url);
    reader.Attribute(result, "created", entry.modified);
    reader.Attribute(result, "createdByName", entry.modifiedBy);
    // The account in createdBy stands in only when the display name came back empty.
    if (entry.modifiedBy.empty()) reader.Attribute(result, "createdBy", entry.modifiedBy);
    reader.Attribute(result, "size", entry.size);
    reader.Attribute(result, "comments", entry.comment);
    list.versions.push_back(std::move(entry));
  }
  return list;
}

std::optional<std::u16string> ReadContentTypeId(const XmlResponseHolder& answer) {
  host::XmlElement first = FindPath(
      answer.root(),
      {"Body", "GetListContentTypesResponse", "GetListContentTypesResult", "ContentTypes", "ContentType"});
  if (first == nullptr) return std::nullopt;
  XmlTextReader reader;
  return reader.Attribute(first, "ID");
}

// Nothing is returned only when the answer has no root. A root without the result element gives an
// empty list, which looks the same to callers as a search without matches.
std::optional<std::vector<PrincipalInfo>> ReadPrincipals(const XmlResponseHolder& answer) {
  if (answer.root() == nullptr) return std::nullopt;
  std::vector<PrincipalInfo> records;
  host::XmlElement result =
      FindPath(answer.root(), {"Body", "SearchPrincipalsResponse", "SearchPrincipalsResult"});
  if (result == nullptr) return records;
  const std::int32_t count = host::HostXml::CountChildren(result, nullptr, "PrincipalInfo");
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement principal = host::HostXml::GetChildAt(result, nullptr, "PrincipalInfo", i);
    PrincipalInfo record;
    ChildText(principal, "DisplayName", record.displayName);
    ChildText(principal, "AccountName", record.accountName);
    ChildText(principal, "Email", record.email);
    ChildText(principal, "Department", record.department);
    ChildText(principal, "Title", record.title);
    ChildText(principal, "PrincipalType", record.principalType);
    ChildText(principal, "UserInfoID", record.userInfoId);
    records.push_back(std::move(record));
  }
  return records;
}

// Takes its row count from the ItemCount attribute instead of counting the children, and treats
// missing list data as no answer, where ReadPrincipals would return an empty list.
std::optional<std::vector<PrincipalInfo>> ReadPeopleRows(const XmlResponseHolder& answer) {
  host::XmlElement data = ListItemsData(answer.root());
  if (data == nullptr) return std::nullopt;
  std::int32_t itemCount = 0;
  host::HostXml::GetAttributeInt(data, "ItemCount", &itemCount);
  // An ItemCount of 250 is cut to 101 visits; a negative one passes through and the loop does not
  // run.
  if (itemCount > kMaxPeopleRows) itemCount = kMaxPeopleRows;
  std::vector<PrincipalInfo> records;
  XmlTextReader reader;
  for (std::int32_t i = 0; i < itemCount; ++i) {
    host::XmlElement row = host::HostXml::GetChildAt(data, nullptr, "row", i);
    // ItemCount is only the answer's claim, so a row that cannot be fetched is skipped and the
    // result may hold fewer records than it says.
    if (row == nullptr) continue;
    PrincipalInfo record;
    reader.Attribute(row, "ows_ID", record.userInfoId);
    reader.Attribute(row, "ows_ContentType", record.principalType);
    reader.Attribute(row, "ows_Title", record.displayName);
    reader.Attribute(row, "ows_Name", record.accountName);
    reader.Attribute(row, "ows_EMail", record.email);
    records.push_back(std::move(record));
  }
  return records;
}

// Builds one "id;#value" entry per row that carries the attribute: ows_ID "7" with the value
// "Berlin" gives "7;#Berlin". Missing list data means an empty list, while a missing root or a
// failed read means nothing at all.
std::optional<std::vector<std::u16string>> ReadLookupValues(const XmlResponseHolder& answer,
                                                            const std::u16string& attribute) {
  if (answer.root() == nullptr) return std::nullopt;
  std::vector<std::u16string> values;
  host::XmlElement data = ListItemsData(answer.root());
  if (data == nullptr) return values;
  const std::string name = Utf8FromUtf16(attribute);
  const std::int32_t count = host::HostXml::CountChildren(data, nullptr, "row");
  XmlTextReader reader;
  std::u16string value;
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement row = host::HostXml::GetChildAt(data, nullptr, "row", i);
    if (row == nullptr) return std::nullopt;  // a counted row the host cannot hand back
    // Rows without the attribute add no entry, so positions in the result do not match row
    // positions.
    if (!host::HostXml::HasAttribute(row, name.c_str())) continue;
    std::u16string entry = reader.Attribute(row, "ows_ID");
    reader.Attribute(row, name.c_str(), value);
    entry.append(u";#");
    entry.append(value);
    values.push_back(std::move(entry));
  }
  // All or nothing: one failed read discards the entries already collected, so a caller does not
  // mistake a partial list for the full set.
  if (reader.failed()) return std::nullopt;
  return values;
}

// A missing root also gives an empty string, so an empty position alone does not prove that the
// last page was reached.
std::u16string ReadNextPagePosition(const XmlResponseHolder& answer) {
  if (answer.root() == nullptr) return {};
  XmlTextReader reader;
  return reader.Attribute(ListItemsData(answer.root()), "ListItemCollectionPositionNext");
}

std::u16string ReadFaultErrorCode(const XmlResponseHolder& answer) {
  if (answer.root() == nullptr) return {};
  XmlTextReader reader;
  return reader.Text(FindPath(answer.root(), {"Body", "Fault", "detail", "errorcode"}));
}

// Returns the attribute of the first List whose ID equals listId. An answer without Lists and an
// id that matches none both give an empty string.
std::u16string ReadListAttribute(const XmlResponseHolder& answer, const std::u16string& listId,
                                 const std::u16string& attributeName) {
  host::XmlElement lists =
      FindPath(answer.root(), {"Body", "GetListCollectionResponse", "GetListCollectionResult", "Lists"});
  if (lists == nullptr) return {};
  const std::int32_t count = host::HostXml::CountChildren(lists, nullptr, "List");
  XmlTextReader reader;
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement list = host::HostXml::GetChildAt(lists, nullptr, "List", i);
    if (reader.AttributeEquals(list, "ID", listId))
      return reader.Attribute(list, Utf8FromUtf16(attributeName).c_str());
  }
  return {};
}

// Zero covers an empty list, an unknown listId and a count that does not parse, since
// ReadListAttribute and DecimalOrZero both fold their failures into it.
std::int32_t ReadListItemCount(const XmlResponseHolder& answer, const std::u16string& listId) {
  return DecimalOrZero(ReadListAttribute(answer, listId, u"ItemCount"));
}

}  // namespace tarnwick
