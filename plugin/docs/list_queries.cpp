// List queries and item updates of a session.
#include <algorithm>
#include <list>
#include <set>

#include "plugin/docs/caml.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/item_update.h"
#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/docs/metadata/property_changes.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/soap_readers.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"

namespace tarnwick {
namespace {

// SharePoint's default list view threshold: a query that would look at more
// items of a list than this is refused.
constexpr std::int32_t kListViewThreshold = 5000;
// Pages of a large lookup list: well under any threshold, at most this
// many (far beyond any lookup list a person picks from).
constexpr std::int32_t kLookupPageRows = 2000;
constexpr std::int32_t kMinLookupPageRows = 100;
constexpr std::int32_t kMaxLookupPages = 1000;
// The error code of the fault that says so.
constexpr char16_t kThresholdErrorCode[] = u"0x80070024";

// A failed call's answer: read without calling it unreadable.
bool ExceedsListViewThreshold(CDocWebServices& engine) {
  return engine.lastError() == 0 && engine.httpStatus() == 500 &&
         ReadFaultErrorCode(engine.ParsedSoapAnswer()) == kThresholdErrorCode;
}

// What a reader found, after what was there.
template <typename Container, typename T>
void Append(Container& to, std::vector<T>& found) {
  to.insert(to.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

// Bounds of a term set walk: far beyond any real term set.
constexpr std::int32_t kMaxTermDepth = 32;
constexpr std::size_t kMaxTerms = 20000;

std::u16string Decimal(std::int64_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

void TrimTrailing(std::u16string& text, char16_t c) {
  while (!text.empty() && text.back() == c) text.pop_back();
}

std::vector<CMetaData*> Fields(host::ArrayHandle array) {
  std::vector<CMetaData*> fields;
  const std::int32_t count = array ? host::HostArray::GetCount(array) : 0;
  for (std::int32_t i = 0; i < count; ++i)
    fields.push_back(static_cast<CMetaData*>(host::HostArray::GetAt(array, i)));
  return fields;
}

CamlNode TextValue(std::u16string text) { return CamlText("Value", {{"Type", u"Text"}}, std::move(text)); }

CamlNode MembershipTest(std::int32_t groupId) {
  return Caml("Membership", {{"ID", Decimal(groupId)}, {"Type", u"SPGroup"}}, {FieldRef(u"ID")});
}

CamlNode PersonTest() { return Caml("Eq", {}, {FieldRef(u"ContentType"), TextValue(u"Person")}); }

CamlNode SearchTest(const std::u16string& s) {
  return Caml("Or", {},
              {Caml("BeginsWith", {}, {FieldRef(u"EMail"), TextValue(s)}),
               Caml("Or", {},
                    {Caml("BeginsWith", {}, {FieldRef(u"Title"), TextValue(s)}),
                     Caml("Contains", {}, {FieldRef(u"Name"), TextValue(s)})})});
}

CamlNode GroupCondition(const std::u16string& searchText, std::int32_t groupId, bool allowGroups) {
  if (searchText.empty()) {
    if (allowGroups) return MembershipTest(groupId);
    return Caml("And", {}, {PersonTest(), MembershipTest(groupId)});
  }
  if (allowGroups) return Caml("And", {}, {MembershipTest(groupId), SearchTest(searchText)});
  return Caml("And", {}, {Caml("And", {}, {PersonTest(), SearchTest(searchText)}), MembershipTest(groupId)});
}

}  // namespace

int CSPDocInfo::LoadListFields(host::ArrayHandle fields) {
  std::u16string web, list, item;
  if (!ResolveWebUrl(web) || !ResolveUrlSegments(list, item)) return 0;
  if (!SendSoapCall(webServices, kGetList, {{"listName", listId}}, WebServiceRoot())) {
    ShowRequestFailure(webServices, res::kStrListItemsNetworkError, res::kStrListItemsServerError);
    return 0;
  }
  if (!webServices.ReadSoapAnswer(ReadColumns, fields, false)) {
    ShowAnswerFailure(webServices, res::kStrListItemsUnknownError);
    return 0;
  }
  return 1;
}

int CSPDocInfo::LoadItemMetadata(host::ArrayHandle fields, std::u16string* contentTypeOut,
                                 std::u16string* contentTypeIdOut, std::u16string* itemIdOut,
                                 std::u16string* lastModifiedOut, std::u16string* checkoutUserOut,
                                 bool reportErrors) {
  if (fields != nullptr && !LoadListFields(fields)) return 0;
  std::u16string web, list, item;
  if (!ResolveWebUrl(web) || !ResolveUrlSegments(list, item)) return 0;
  // A file name is no index: past the threshold the server would have to
  // scan the whole list for it. The item id is.
  const bool canUseId = !urlItemId.empty();
  int sent = SendItemQuery(fields, canUseId && listItemCount > kListViewThreshold);
  if (!sent && canUseId && ExceedsListViewThreshold(webServices)) sent = SendItemQuery(fields, true);
  if (!sent) {
    if (reportErrors)
      ShowRequestFailure(webServices, res::kStrListItemsNetworkError, res::kStrListItemsServerError);
    return 0;
  }
  ListItemRequest request{fields,    contentTypeOut,  contentTypeIdOut,
                          itemIdOut, lastModifiedOut, checkoutUserOut};
  const int read = webServices.ReadSoapAnswer(ReadListItemInto, request);
  if (!read && reportErrors) ShowAnswerFailure(webServices, res::kStrListItemsUnknownError);
  return read;
}

int CSPDocInfo::LoadItemIdentity() {
  return LoadItemMetadata(nullptr, &contentType, &contentTypeId, &itemId, nullptr, nullptr, true);
}

int CSPDocInfo::SendItemQuery(host::ArrayHandle fields, bool byItemId) {
  // The leaf name goes from the end: a folder may hold the same text.
  std::u16string folder = WebRelativeFilePath();
  if (!leafName.empty() && folder.ends_with(leafName)) folder.erase(folder.size() - leafName.size());
  TrimTrailing(folder, u'/');

  std::vector<CamlNode> viewFields = {FieldRef(u"IsCheckedoutToLocal"), FieldRef(u"CheckoutUser"),
                                      FieldRef(u"ContentType"), FieldRef(u"ContentTypeId"), FieldRef(u"ID")};
  for (CMetaData* field : Fields(fields)) viewFields.push_back(FieldRef(field->StaticName));

  const CamlNode test =
      byItemId ? Caml("Eq", {}, {FieldRef(u"ID"), CamlText("Value", {{"Type", u"Counter"}}, urlItemId)})
               : Caml("Eq", {}, {FieldRef(u"FileLeafRef"), CamlText("Value", {{"Type", u"File"}}, leafName)});
  const CamlNode query = Caml("Query", {}, {Caml("Where", {}, {test})});
  const CamlNode options =
      Caml("QueryOptions", {},
           {CamlText("IncludeMandatoryColumns", {}, u"FALSE"), CamlText("Folder", {}, folder)});
  return SendSoapCall(webServices, kGetListItems,
                      {{"listName", listId},
                       CamlParameter("query", query),
                       CamlParameter("queryOptions", options),
                       CamlParameter("viewFields", Caml("ViewFields", {}, std::move(viewFields))),
                       {"viewName", u""}},
                      WebServiceRoot());
}

int CSPDocInfo::UpdateItemMetadata() {
  return UpdateItemMetadata(metadata, itemId, contentType, contentTypeId);
}

int CSPDocInfo::UpdateItemMetadata(host::ArrayHandle fields, const std::u16string& item,
                                   const std::u16string& type, const std::u16string& typeId) {
  std::u16string list, urlItem;
  if (!ResolveUrlSegments(list, urlItem)) return 0;
  const std::vector<PropertyChange> changes = MarkedChanges(ColumnsOf(fields));
  const CamlNode batch = UpdateBatch(changes, UpdatedItem{fileUrl, item, typeId, type});
  const int sent = SendSoapCall(webServices, kUpdateListItems,
                                {{"listName", listId}, CamlParameter("updates", batch)}, WebServiceRoot());
  if (sent && webServices.ReadSoapAnswer(ReadUpdateResult)) {
    // The item's tags may have moved on by our own hand; the next look at
    // the file adopts them while its content stayed.
    webServices.AdoptNextFileVersion();
    return 1;
  }
  // The edits stay: the caller offers them again or lets them go.
  if (!sent) {
    ShowRequestFailure(webServices, res::kStrUpdateItemsNetworkError, res::kStrUpdateItemsServerError);
  } else {
    ShowAnswerFailure(webServices, res::kStrUpdateItemsUnknownError);
  }
  return 0;
}

int CSPDocInfo::LoadListCollection() {
  std::u16string web;
  if (!ResolveWebUrl(web)) return 0;
  if (!SendSoapCall(webServices, kGetListCollection, {}, WebServiceRoot())) return 0;
  NoteListItemCount();
  return 1;
}

void CSPDocInfo::NoteListItemCount() {
  if (!listId.empty()) listItemCount = webServices.ReadSoapAnswer(ReadListItemCount, listId);
}

std::int32_t CSPDocInfo::GetListItemCount(const std::u16string& list) {
  if (!LoadListCollection()) return 0;
  return webServices.ReadSoapAnswer(ReadListItemCount, list.empty() ? listId : list);
}

int CSPDocInfo::SearchPeople(const std::u16string& searchText, const std::u16string& principalType,
                             std::vector<PrincipalInfo>* records, host::WindowHandle owner) {
  if (records == nullptr || owner == nullptr) return 0;
  const int sent =
      SendSoapCall(webServices, kSearchPrincipals,
                   {{"maxResults", u"101"}, {"principalType", principalType}, {"searchText", searchText}},
                   WebServiceRoot());
  if (!sent) {
    webServices.ReportFailure(res::kStrOperationNetworkError, res::kStrOperationServerError, false, owner);
    return 0;
  }
  std::optional<std::vector<PrincipalInfo>> found = webServices.ReadSoapAnswer(ReadPrincipals);
  if (!found) return 0;
  Append(*records, *found);
  return 1;
}

int CSPDocInfo::QueryGroupMembers(const std::u16string& searchText, const std::u16string& list,
                                  std::int32_t groupId, bool allowGroups, std::vector<PrincipalInfo>* records,
                                  host::WindowHandle owner) {
  if (records == nullptr) return 0;
  const CamlNode query = Caml("Query", {},
                              {Caml("OrderBy", {}, {FieldRef(u"ID")}),
                               Caml("Where", {}, {GroupCondition(searchText, groupId, allowGroups)})});
  std::vector<CamlNode> viewFields;
  for (const char16_t* name :
       {u"ID", u"ContentType", u"Title", u"Name", u"EMail", u"Department", u"JobTitle"}) {
    viewFields.push_back(FieldRef(name));
  }
  const int sent = SendSoapCall(webServices, kGetListItems,
                                {{"listName", list},
                                 CamlParameter("query", query),
                                 CamlParameter("viewFields", Caml("ViewFields", {}, std::move(viewFields)))},
                                WebServiceRoot());
  if (!sent) {
    if (owner != nullptr) {
      webServices.ReportFailure(res::kStrOperationNetworkError, res::kStrOperationServerError, false, owner);
    }
    return 0;
  }
  std::optional<std::vector<PrincipalInfo>> found = webServices.ReadSoapAnswer(ReadPeopleRows);
  if (!found) return 0;
  Append(*records, *found);
  return 1;
}

int CSPDocInfo::LoadLookupValues(std::int32_t rowLimit, const std::u16string& fieldName,
                                 std::vector<std::u16string>& values, const std::u16string& list) {
  const std::u16string& source = list.empty() ? listId : list;
  std::u16string position;
  // A small list in one request, as ever; a large one page by page.
  if (rowLimit <= kListViewThreshold) {
    std::vector<std::u16string> all;
    if (SendLookupPage(source, fieldName, rowLimit, position, all)) {
      values.insert(values.end(), all.begin(), all.end());
      return 1;
    }
    // The server's threshold may be lower than SharePoint's usual one.
    if (!ExceedsListViewThreshold(webServices)) return 0;
    position.clear();
  }
  std::int32_t pageRows = std::min(rowLimit, kLookupPageRows);
  std::vector<std::u16string> found;
  for (std::int32_t pages = 0; pages < kMaxLookupPages; ++pages) {
    const std::u16string start = position;
    if (!SendLookupPage(source, fieldName, pageRows, position, found)) {
      if (!ExceedsListViewThreshold(webServices) || pageRows <= kMinLookupPageRows) return 0;
      pageRows = std::max(kMinLookupPageRows, pageRows / 2);
      position = start;
      continue;
    }
    if (position.empty()) {
      values.insert(values.end(), found.begin(), found.end());
      return 1;
    }
  }
  return 0;
}

int CSPDocInfo::SendLookupPage(const std::u16string& list, const std::u16string& fieldName,
                               std::int32_t rowLimit, std::u16string& position,
                               std::vector<std::u16string>& values) {
  std::vector<CamlNode> optionNodes = {Caml("ViewAttributes", {{"Scope", u"RecursiveAll"}})};
  const bool paged = !position.empty();
  if (paged) optionNodes.push_back(Caml("Paging", {{"ListItemCollectionPositionNext", position}}));
  const CamlNode options = Caml("QueryOptions", {}, std::move(optionNodes));
  const CamlNode viewFields = Caml("ViewFields", {}, {FieldRef(u"ID"), FieldRef(fieldName)});
  const int sent = SendSoapCall(webServices, kGetListItems,
                                {{"listName", list},
                                 CamlParameter("queryOptions", options),
                                 {"rowLimit", Decimal(rowLimit)},
                                 CamlParameter("viewFields", viewFields)},
                                WebServiceRoot());
  if (!sent) return 0;
  const XmlResponseHolder answer = webServices.ParseResponse();
  std::optional<std::vector<std::u16string>> page = ReadLookupValues(answer, u"ows_" + fieldName);
  if (!page) return 0;
  Append(values, *page);
  position = ReadNextPagePosition(answer);
  return 1;
}

int CSPDocInfo::LoadTaxonomyTerms(
    const std::u16string& lcid, const std::u16string& sspId, const std::u16string& termSetId,
    std::multimap<std::u16string, std::pair<std::u16string, std::u16string>>& terms,
    std::u16string& rootText) {
  terms.clear();
  std::list<TermInfo> work;
  work.push_back(TermInfo{{}, {}, {}, true, 0});
  // A server whose term lists itself, or a cycle of terms, must not keep
  // the walk going: each term is visited once, within a depth and a count.
  std::set<std::u16string> visited;
  std::size_t requests = 0;
  while (!work.empty()) {
    const TermInfo current = work.front();
    work.pop_front();
    const bool underTerm = !current.termId.empty();
    if (underTerm && !visited.insert(current.termId).second) continue;
    if (visited.size() > kMaxTerms) break;
    if (current.hasChildTerms && current.level < kMaxTermDepth && requests < kMaxTerms) {
      ++requests;
      const SoapOperation operation = underTerm ? kGetChildTermsInTerm : kGetChildTermsInTermSet;
      int sent = 0;
      if (underTerm) {
        sent = SendSoapCall(
            webServices, operation,
            {{"lcid", lcid}, {"sspId", sspId}, {"termId", current.termId}, {"termSetId", termSetId}},
            WebServiceRoot());
      } else {
        sent = SendSoapCall(webServices, operation,
                            {{"lcid", lcid}, {"sspId", sspId}, {"termSetId", termSetId}}, WebServiceRoot());
      }
      if (!sent) return 0;
      std::optional<std::vector<TermInfo>> children =
          webServices.ReadSoapAnswer(ReadChildTerms, current.level, underTerm);
      if (!children) return 0;
      Append(work, *children);
    }
    if (underTerm) {
      terms.emplace(TermKey(current.pathTail, current.level - 1),
                    std::make_pair(current.label, current.termId));
    } else if (!work.empty()) {
      rootText = TermKey(work.front().pathTail, 0);
    }
  }
  return 1;
}

}  // namespace tarnwick
