// Readers of the document web-service answers: each works on the answer of
// the request just sent and walks it by local names.
#include <charconv>

#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_operations.h"
#include "plugin/net/xml_walk.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::int32_t kMaxPeopleRows = 101;

// 1 when the element on `path` below the root holds the text "true". An
// answer without that element is not an answer to the call.
int ReadTrueResult(const CDocWebServices& engine, std::initializer_list<const char*> path) {
  XmlResponseHolder answer;
  if (!engine.ParseResponse(answer)) return 0;
  host::XmlElement result = FindPath(answer.root(), path);
  if (result == nullptr) {
    engine.answerUnreadable = true;
    return 0;
  }
  XmlTextReader reader;
  return reader.TextEquals(result, u"true") ? 1 : 0;
}

// SharePoint's lookup form (id ";#" value) reduced to the value.
void DropThroughFirstHash(std::u16string& text) {
  const std::size_t hash = text.find(u'#');
  if (hash != std::u16string::npos) text.erase(0, hash + 1);
}

void ReadOptional(XmlTextReader& reader, host::XmlElement row, const char* name, std::u16string* out) {
  if (out != nullptr) reader.Attribute(row, name, *out);
}

std::int32_t DecimalOrZero(const std::u16string& text) {
  const std::string digits = Utf8FromUtf16(text);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

int CDocWebServices::ReadCheckOutResult() {
  return ReadTrueResult(*this, {"Body", "CheckOutFileResponse", "CheckOutFileResult"});
}

int CDocWebServices::ReadUndoCheckOutResult() {
  return ReadTrueResult(*this, {"Body", "UndoCheckOutResponse", "UndoCheckOutResult"});
}

int CDocWebServices::ReadCheckInResult() {
  return ReadTrueResult(*this, {"Body", "CheckInFileResponse", "CheckInFileResult"});
}

int CDocWebServices::ReadUrlSegments(std::u16string& listIdOut, std::u16string& itemIdOut) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement response = FindPath(answer.root(), {"Body", "GetURLSegmentsResponse"});
  if (response == nullptr) return 0;
  XmlTextReader reader;
  // The identifiers are copied even when the result is not "true".
  if (host::XmlElement list = host::HostXml::FindChild(response, nullptr, "strListID"))
    reader.Text(list, listIdOut);
  if (host::XmlElement item = host::HostXml::FindChild(response, nullptr, "strItemID"))
    reader.Text(item, itemIdOut);
  host::XmlElement result = host::HostXml::FindChild(response, nullptr, "GetURLSegmentsResult");
  return result != nullptr && reader.TextEquals(result, u"true") ? 1 : 0;
}

int CDocWebServices::ReadWebUrl(std::u16string& urlOut) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement result =
      FindPath(answer.root(), {"Body", "WebUrlFromPageUrlResponse", "WebUrlFromPageUrlResult"});
  if (result == nullptr) return 0;
  XmlTextReader reader;
  reader.Text(result, urlOut);
  return 1;
}

int CDocWebServices::ReadListItem(ListItemRequest& request) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement row = host::HostXml::FindChild(ListItemsData(answer.root()), nullptr, "row");
  if (row == nullptr) return 1;
  XmlTextReader reader;
  if (request.fields != nullptr) {
    const std::int32_t count = host::HostArray::GetCount(request.fields);
    std::string attribute;
    for (std::int32_t i = 0; i < count; ++i) {
      auto* field = static_cast<CMetaData*>(host::HostArray::GetAt(request.fields, i));
      if (field == nullptr) continue;
      attribute.assign("ows_");
      attribute.append(Utf8FromUtf16(field->StaticName));
      reader.Attribute(row, attribute.c_str(), field->value);
    }
  }
  ReadOptional(reader, row, "ows_ContentType", request.contentType);
  ReadOptional(reader, row, "ows_ContentTypeId", request.contentTypeId);
  ReadOptional(reader, row, "ows_ID", request.itemId);
  ReadOptional(reader, row, "ows_Last_x0020_Modified", request.lastModified);
  ReadOptional(reader, row, "ows_CheckoutUser", request.checkoutUser);
  if (request.lastModified != nullptr) DropThroughFirstHash(*request.lastModified);
  if (request.checkoutUser != nullptr) DropThroughFirstHash(*request.checkoutUser);
  // Values read as empty that were not: the session would show and keep them.
  return reader.failed() ? 0 : 1;
}

int CDocWebServices::ReadUpdateResult() {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement code = FindPath(answer.root(), {"Body", "UpdateListItemsResponse", "UpdateListItemsResult",
                                                   "Results", "Result", "ErrorCode"});
  // An answer without an error code counts as success.
  if (code == nullptr) return 1;
  XmlTextReader reader;
  return reader.TextEquals(code, u"0x00000000") ? 1 : 0;
}

int CDocWebServices::ReadVersions(std::u16string& majorOut, std::u16string& minorOut) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement results =
      FindPath(answer.root(), {"Body", "GetVersionsResponse", "GetVersionsResult", "results"});
  host::XmlElement versioning =
      results != nullptr ? host::HostXml::FindChild(results, nullptr, "versioning") : nullptr;
  if (versioning == nullptr) return 0;
  XmlTextReader reader;
  if (!reader.AttributeEquals(versioning, "enabled", u"1")) return 1;
  const std::int32_t count = host::HostXml::CountChildren(results, nullptr, "result");
  std::u16string version;
  for (std::int32_t i = 0; i < count; ++i) {
    reader.Attribute(host::HostXml::GetChildAt(results, nullptr, "result", i), "version", version);
    // The current version is the one marked with "@".
    if (version.find(u'@') == std::u16string::npos) continue;
    std::erase(version, u'@');
    const std::size_t dot = version.find(u'.');
    if (dot == std::u16string::npos) continue;
    majorOut = version.substr(0, dot);
    minorOut = version.substr(dot + 1);
    break;
  }
  return 1;
}

int CDocWebServices::ReadVersionList(std::vector<VersionEntry>& versions, bool& keepsVersions,
                                     bool restored) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement results =
      restored
          ? FindPath(answer.root(), {"Body", "RestoreVersionResponse", "RestoreVersionResult", "results"})
          : FindPath(answer.root(), {"Body", "GetVersionsResponse", "GetVersionsResult", "results"});
  host::XmlElement versioning =
      results != nullptr ? host::HostXml::FindChild(results, nullptr, "versioning") : nullptr;
  if (versioning == nullptr) {
    answerUnreadable = true;
    return 0;
  }
  XmlTextReader reader;
  keepsVersions = reader.AttributeEquals(versioning, "enabled", u"1");
  const std::int32_t count = host::HostXml::CountChildren(results, nullptr, "result");
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement result = host::HostXml::GetChildAt(results, nullptr, "result", i);
    VersionEntry entry;
    reader.Attribute(result, "version", entry.label);
    entry.current = entry.label.find(u'@') != std::u16string::npos;
    std::erase(entry.label, u'@');
    reader.Attribute(result, "url", entry.url);
    reader.Attribute(result, "created", entry.modified);
    reader.Attribute(result, "createdByName", entry.modifiedBy);
    if (entry.modifiedBy.empty()) reader.Attribute(result, "createdBy", entry.modifiedBy);
    reader.Attribute(result, "size", entry.size);
    reader.Attribute(result, "comments", entry.comment);
    versions.push_back(std::move(entry));
  }
  return 1;
}

int CDocWebServices::ReadContentTypeId(std::u16string& idOut) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement first = FindPath(
      answer.root(),
      {"Body", "GetListContentTypesResponse", "GetListContentTypesResult", "ContentTypes", "ContentType"});
  if (first == nullptr) return 0;
  XmlTextReader reader;
  reader.Attribute(first, "ID", idOut);
  return 1;
}

int CDocWebServices::ReadPrincipals(std::vector<PrincipalInfo>* records) {
  if (records == nullptr) return 0;
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement result =
      FindPath(answer.root(), {"Body", "SearchPrincipalsResponse", "SearchPrincipalsResult"});
  if (result == nullptr) return 1;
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
    records->push_back(std::move(record));
  }
  return 1;
}

int CDocWebServices::ReadPeopleRows(std::vector<PrincipalInfo>* records) {
  if (records == nullptr) return 0;
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement data = ListItemsData(answer.root());
  if (data == nullptr) return 0;
  std::int32_t itemCount = 0;
  host::HostXml::GetAttributeInt(data, "ItemCount", &itemCount);
  if (itemCount > kMaxPeopleRows) itemCount = kMaxPeopleRows;
  XmlTextReader reader;
  for (std::int32_t i = 0; i < itemCount; ++i) {
    host::XmlElement row = host::HostXml::GetChildAt(data, nullptr, "row", i);
    if (row == nullptr) continue;
    PrincipalInfo record;
    reader.Attribute(row, "ows_ID", record.userInfoId);
    reader.Attribute(row, "ows_ContentType", record.principalType);
    reader.Attribute(row, "ows_Title", record.displayName);
    reader.Attribute(row, "ows_Name", record.accountName);
    reader.Attribute(row, "ows_EMail", record.email);
    records->push_back(std::move(record));
  }
  return 1;
}

int CDocWebServices::ReadLookupValues(const std::u16string& fieldName, std::vector<std::u16string>& values) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement data = ListItemsData(answer.root());
  if (data == nullptr) return 1;
  const std::string attribute = Utf8FromUtf16(fieldName);
  const std::int32_t count = host::HostXml::CountChildren(data, nullptr, "row");
  XmlTextReader reader;
  std::u16string value;
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement row = host::HostXml::GetChildAt(data, nullptr, "row", i);
    if (row == nullptr) return 0;  // a counted row the host cannot hand back
    if (!host::HostXml::HasAttribute(row, attribute.c_str())) continue;
    std::u16string entry = reader.Attribute(row, "ows_ID");
    reader.Attribute(row, attribute.c_str(), value);
    entry.append(u";#");
    entry.append(value);
    values.push_back(std::move(entry));
  }
  return reader.failed() ? 0 : 1;
}

std::u16string CDocWebServices::ReadNextPagePosition() {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return {};
  XmlTextReader reader;
  return reader.Attribute(ListItemsData(answer.root()), "ListItemCollectionPositionNext");
}

std::u16string CDocWebServices::ReadFaultErrorCode() {
  if (httpStatus != 500 || responseBytes.empty()) return {};
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) {
    answerUnreadable = false;  // a fault without a readable body is no unreadable answer
    return {};
  }
  XmlTextReader reader;
  return reader.Text(FindPath(answer.root(), {"Body", "Fault", "detail", "errorcode"}));
}

std::u16string CDocWebServices::ReadListAttribute(const std::u16string& listId,
                                                  const std::u16string& attributeName) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return {};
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

std::int32_t CDocWebServices::ReadListItemCount(const std::u16string& listId) {
  return DecimalOrZero(ReadListAttribute(listId, u"ItemCount"));
}

}  // namespace tarnwick
