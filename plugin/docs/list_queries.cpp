// List queries and item updates of a session.
#include "plugin/docs/list_queries.h"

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
#include "plugin/docs/server_discovery.h"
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
// Floor of the halving in LoadLookupValues: refused pages shrink 2000, 1000, 500, 250, 125, 100,
// and a refusal at 100 ends the load.
constexpr std::int32_t kMinLookupPageRows = 100;
// Counts requests rather than pages received, so each refused and repeated page uses one up as
// well.
constexpr std::int32_t kMaxLookupPages = 1000;
// The error code of the fault that says so.
constexpr char16_t kThresholdErrorCode[] = u"0x80070024";

// A failed call's answer: read without calling it unreadable.
bool ExceedsListViewThreshold(CDocWebServices& engine) {
  // The transport and status tests come first, so the body is parsed only for a 500, the status a
  // SOAP fault arrives with.
  return engine.lastError() == 0 && engine.httpStatus() == 500 &&
         ReadFaultErrorCode(engine.ParsedSoapAnswer()) == kThresholdErrorCode;
}

// What a reader found, after what was there.
template <typename Container, typename T>
void Append(Container& to, std::vector<T>& found) {
  // The strings are moved, not copied, so `found` holds emptied elements afterwards and must not
  // be read again. Adding at the end also keeps the term walk's work list a first-in, first-out
  // queue.
  to.insert(to.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

// Bounds of a term set walk: far beyond any real term set.
constexpr std::int32_t kMaxTermDepth = 32;
// Used twice in LoadTaxonomyTerms: as the bound on distinct terms and as the bound on requests
// sent.
constexpr std::size_t kMaxTerms = 20000;

// Widening char by char is enough because the digits and a minus sign are plain ASCII.
std::u16string Decimal(std::int64_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

void TrimTrailing(std::u16string& text, char16_t c) {
  while (!text.empty() && text.back() == c) text.pop_back();
}

CamlNode TextValue(std::u16string text) { return CamlText("Value", {{"Type", u"Text"}}, std::move(text)); }

// Matches the users who belong to the SharePoint group with this id.
CamlNode MembershipTest(std::int32_t groupId) {
  return Caml("Membership", {{"ID", Decimal(groupId)}, {"Type", u"SPGroup"}}, {FieldRef(u"ID")});
}

// Leaves out rows that are groups, so it is added only where the caller does not allow groups.
CamlNode PersonTest() { return Caml("Eq", {}, {FieldRef(u"ContentType"), TextValue(u"Person")}); }

// CAML's Or takes exactly two operands, so three tests need a nested one. Mail address and title
// must begin with the text, while the name may hold it anywhere, since a login can carry a domain
// or claims prefix before the part a person types.
CamlNode SearchTest(const std::u16string& s) {
  return Caml("Or", {},
              {Caml("BeginsWith", {}, {FieldRef(u"EMail"), TextValue(s)}),
               Caml("Or", {},
                    {Caml("BeginsWith", {}, {FieldRef(u"Title"), TextValue(s)}),
                     Caml("Contains", {}, {FieldRef(u"Name"), TextValue(s)})})});
}

// The membership test is in every form; the person and search tests join it as needed. And is
// binary too, so text without groups gives And(And(person, search), membership), while no text
// with groups allowed gives the bare membership test. An empty search text must skip SearchTest
// rather than compare against an empty value.
CamlNode GroupCondition(const std::u16string& searchText, std::int32_t groupId, bool allowGroups) {
  if (searchText.empty()) {
    if (allowGroups) return MembershipTest(groupId);
    return Caml("And", {}, {PersonTest(), MembershipTest(groupId)});
  }
  if (allowGroups) return Caml("And", {}, {MembershipTest(groupId), SearchTest(searchText)});
  return Caml("And", {}, {Caml("And", {}, {PersonTest(), SearchTest(searchText)}), MembershipTest(groupId)});
}

}  // namespace

ListQueries::ListQueries(CSPDocInfo& session) : ListQueries(session.GetWebServices(), session.State()) {}

// Discovery goes first because the call takes the list id and the service root from the same
// address state. If discovery fails, no message is shown from here; a failed call or an unreadable
// answer is reported.
bool ListQueries::LoadListFields(MetadataColumns* fields) {
  ServerDiscovery discovery(engine_, state_);
  if (!discovery.ResolveWebUrl() || !discovery.ResolveUrlSegments()) return false;
  if (!SendSoapCall(engine_, kGetList, {{"listName", state_.address.listId}},
                    state_.address.WebServiceRoot())) {
    ShowRequestFailure(engine_, res::kStrListItemsNetworkError, res::kStrListItemsServerError);
    return false;
  }
  if (!engine_.ReadSoapAnswer(ReadColumns, fields, false)) {
    ShowAnswerFailure(engine_, res::kStrListItemsUnknownError);
    return false;
  }
  return true;
}

// Loads the list's columns when `fields` is given, then queries the one item and lets
// ReadListItemInto fill the outputs. Outputs the caller does not want may be null, as LoadOwnItem
// does with the last two. `reportErrors` silences only the item query: LoadListFields still shows
// its own failures.
bool ListQueries::LoadItemMetadata(MetadataColumns* fields, std::u16string* contentTypeOut,
                                   std::u16string* contentTypeIdOut, std::u16string* itemIdOut,
                                   std::u16string* lastModifiedOut, std::u16string* checkoutUserOut,
                                   bool reportErrors) {
  if (fields != nullptr && !LoadListFields(fields)) return false;
  ServerDiscovery discovery(engine_, state_);
  if (!discovery.ResolveWebUrl() || !discovery.ResolveUrlSegments()) return false;
  // A file name is no index: past the threshold the server would have to
  // scan the whole list for it. The item id is.
  const bool canUseId = !state_.address.urlItemId.empty();
  // With an item id, a known count of 5001 goes by id at once, while 5000 tries the file name
  // first. The count may also be unset or the server's limit lower, so a threshold refusal of the
  // name query is repeated by id. Without an id the refusal is final.
  bool sent = SendItemQuery(fields, canUseId && state_.item.listItemCount > kListViewThreshold);
  if (!sent && canUseId && ExceedsListViewThreshold(engine_)) sent = SendItemQuery(fields, true);
  if (!sent) {
    if (reportErrors)
      ShowRequestFailure(engine_, res::kStrListItemsNetworkError, res::kStrListItemsServerError);
    return false;
  }
  ListItemRequest request{fields,    contentTypeOut,  contentTypeIdOut,
                          itemIdOut, lastModifiedOut, checkoutUserOut};
  const bool read = engine_.ReadSoapAnswer(ReadListItemInto, request) != 0;
  if (!read && reportErrors) ShowAnswerFailure(engine_, res::kStrListItemsUnknownError);
  return read;
}

// Writes straight into the session's item state, which the one-argument UpdateItemMetadata later
// uses to name the item.
bool ListQueries::LoadOwnItem(MetadataColumns* fields) {
  ListItemState& item = state_.item;
  return LoadItemMetadata(fields, &item.contentType, &item.contentTypeId, &item.itemId, nullptr, nullptr,
                          true);
}

// Null fields skip the GetList request, so this costs a single item query for the id and content
// type.
bool ListQueries::LoadItemIdentity() { return LoadOwnItem(nullptr); }

bool ListQueries::SendItemQuery(const MetadataColumns* fields, bool byItemId) {
  // The leaf name goes from the end: a folder may hold the same text.
  std::u16string folder = state_.address.WebRelativeFilePath();
  // For "Shared/plan.docx" with leaf "plan.docx" this leaves "Shared/", and the trim below makes
  // it "Shared". The empty check is needed because every string ends with an empty one.
  if (!state_.address.leafName.empty() && folder.ends_with(state_.address.leafName))
    folder.erase(folder.size() - state_.address.leafName.size());
  TrimTrailing(folder, u'/');

  // These five are asked for whatever the caller's columns are, since the item's identity and
  // check-out holder are read from them.
  std::vector<CamlNode> viewFields = {FieldRef(u"IsCheckedoutToLocal"), FieldRef(u"CheckoutUser"),
                                      FieldRef(u"ContentType"), FieldRef(u"ContentTypeId"), FieldRef(u"ID")};
  for (CMetaData* field : ColumnsOf(fields)) viewFields.push_back(FieldRef(field->StaticName));

  const CamlNode test =
      byItemId
          ? Caml("Eq", {},
                 {FieldRef(u"ID"), CamlText("Value", {{"Type", u"Counter"}}, state_.address.urlItemId)})
          : Caml("Eq", {},
                 {FieldRef(u"FileLeafRef"), CamlText("Value", {{"Type", u"File"}}, state_.address.leafName)});
  const CamlNode query = Caml("Query", {}, {Caml("Where", {}, {test})});
  // Folder limits the query to the document's own folder, so a file of the same name elsewhere in
  // the library does not match. Turning mandatory columns off keeps the answer to the view fields
  // listed.
  const CamlNode options =
      Caml("QueryOptions", {},
           {CamlText("IncludeMandatoryColumns", {}, u"FALSE"), CamlText("Folder", {}, folder)});
  return SendSoapCall(engine_, kGetListItems,
                      {{"listName", state_.address.listId},
                       CamlParameter("query", query),
                       CamlParameter("queryOptions", options),
                       CamlParameter("viewFields", Caml("ViewFields", {}, std::move(viewFields))),
                       {"viewName", u""}},
                      state_.address.WebServiceRoot());
}

// The stored identity must belong to the current document: load it again after the session moves
// to another file.
bool ListQueries::UpdateItemMetadata(const MetadataColumns* fields) {
  const ListItemState& item = state_.item;
  return UpdateItemMetadata(fields, item.itemId, item.contentType, item.contentTypeId);
}

bool ListQueries::UpdateItemMetadata(const MetadataColumns* fields, const std::u16string& item,
                                     const std::u16string& type, const std::u16string& typeId) {
  if (!ServerDiscovery(engine_, state_).ResolveUrlSegments()) return false;
  const std::vector<PropertyChange> changes = MarkedChanges(ColumnsOf(fields));
  // Only columns marked as changed are sent. UpdatedItem takes the content type id before its
  // name, the reverse of this method's parameters; all are strings, so the compiler would not
  // notice a swap.
  const CamlNode batch = UpdateBatch(changes, UpdatedItem{state_.address.fileUrl, item, typeId, type});
  const bool sent = SendSoapCall(engine_, kUpdateListItems,
                                 {{"listName", state_.address.listId}, CamlParameter("updates", batch)},
                                 state_.address.WebServiceRoot());
  // A delivered call is not yet a saved one: SharePoint reports an item's failure inside an
  // otherwise successful answer, so the result must be read too.
  if (sent && engine_.ReadSoapAnswer(ReadUpdateResult)) {
    // The item's tags may have moved on by our own hand; the next look at
    // the file adopts them while its content stayed.
    engine_.AdoptNextFileVersion();
    return true;
  }
  // The edits stay: the caller offers them again or lets them go.
  if (!sent) {
    ShowRequestFailure(engine_, res::kStrUpdateItemsNetworkError, res::kStrUpdateItemsServerError);
  } else {
    ShowAnswerFailure(engine_, res::kStrUpdateItemsUnknownError);
  }
  return false;
}

// Besides refreshing the document's own item count, this leaves the answer in the engine, where
// GetListItemCount reads it again. Failures return false without a message from here.
bool ListQueries::LoadListCollection() {
  if (!ServerDiscovery(engine_, state_).ResolveWebUrl()) return false;
  if (!SendSoapCall(engine_, kGetListCollection, {}, state_.address.WebServiceRoot())) return false;
  // The document's own list: a list past the threshold is queried by id.
  if (!state_.address.listId.empty())
    state_.item.listItemCount = engine_.ReadSoapAnswer(ReadListItemCount, state_.address.listId);
  return true;
}

// An empty `list` means the document's own. Zero also stands for a failed call, so it does not
// prove that the list is empty.
std::int32_t ListQueries::GetListItemCount(const std::u16string& list) {
  if (!LoadListCollection()) return 0;
  return engine_.ReadSoapAnswer(ReadListItemCount, list.empty() ? state_.address.listId : list);
}

// Adds to `records` and leaves them as they were on failure. An owner window is required because a
// failed call is reported over it; an unreadable answer only returns false.
bool ListQueries::SearchPeople(const std::u16string& searchText, const std::u16string& principalType,
                               std::vector<PrincipalInfo>* records, host::WindowHandle owner) {
  if (records == nullptr || owner == nullptr) return false;
  const bool sent =
      SendSoapCall(engine_, kSearchPrincipals,
                   {{"maxResults", u"101"}, {"principalType", principalType}, {"searchText", searchText}},
                   state_.address.WebServiceRoot());
  if (!sent) {
    engine_.ReportFailure(res::kStrOperationNetworkError, res::kStrOperationServerError, false, owner);
    return false;
  }
  std::optional<std::vector<PrincipalInfo>> found = engine_.ReadSoapAnswer(ReadPrincipals);
  if (!found) return false;
  Append(*records, *found);
  return true;
}

// Like SearchPeople it appends to `records`, but here a null owner is allowed and means that a
// failed call stays silent.
bool ListQueries::QueryGroupMembers(const std::u16string& searchText, const std::u16string& list,
                                    std::int32_t groupId, bool allowGroups,
                                    std::vector<PrincipalInfo>* records, host::WindowHandle owner) {
  if (records == nullptr) return false;
  const CamlNode query = Caml("Query", {},
                              {Caml("OrderBy", {}, {FieldRef(u"ID")}),
                               Caml("Where", {}, {GroupCondition(searchText, groupId, allowGroups)})});
  std::vector<CamlNode> viewFields;
  for (const char16_t* name :
       {u"ID", u"ContentType", u"Title", u"Name", u"EMail", u"Department", u"JobTitle"}) {
    viewFields.push_back(FieldRef(name));
  }
  const bool sent = SendSoapCall(engine_, kGetListItems,
                                 {{"listName", list},
                                  CamlParameter("query", query),
                                  CamlParameter("viewFields", Caml("ViewFields", {}, std::move(viewFields)))},
                                 state_.address.WebServiceRoot());
  if (!sent) {
    if (owner != nullptr) {
      engine_.ReportFailure(res::kStrOperationNetworkError, res::kStrOperationServerError, false, owner);
    }
    return false;
  }
  std::optional<std::vector<PrincipalInfo>> found = engine_.ReadSoapAnswer(ReadPeopleRows);
  if (!found) return false;
  Append(*records, *found);
  return true;
}

// `values` is touched only once the whole load has succeeded, so a failure halfway leaves no
// partial list behind. A limit of 5000 or less tries one request first; a larger one, or a
// threshold refusal, leads to paging.
bool ListQueries::LoadLookupValues(std::int32_t rowLimit, const std::u16string& fieldName,
                                   std::vector<std::u16string>& values, const std::u16string& list) {
  const std::u16string& source = list.empty() ? state_.address.listId : list;
  std::u16string position;
  // A small list in one request, as ever; a large one page by page.
  if (rowLimit <= kListViewThreshold) {
    // SendLookupPage appends to its output, so a buffer of its own keeps this attempt apart from
    // `values`.
    std::vector<std::u16string> all;
    if (SendLookupPage(source, fieldName, rowLimit, position, all)) {
      values.insert(values.end(), all.begin(), all.end());
      return true;
    }
    // The server's threshold may be lower than SharePoint's usual one.
    if (!ExceedsListViewThreshold(engine_)) return false;
    position.clear();
  }
  // From here the limit sets only the page size, at most 2000; pages are followed until the server
  // names no further one.
  std::int32_t pageRows = std::min(rowLimit, kLookupPageRows);
  std::vector<std::u16string> found;
  for (std::int32_t pages = 0; pages < kMaxLookupPages; ++pages) {
    const std::u16string start = position;
    if (!SendLookupPage(source, fieldName, pageRows, position, found)) {
      // Only a threshold refusal is worth repeating with fewer rows. Any other failure, or a
      // refusal at the smallest page, gives up and drops what was found.
      if (!ExceedsListViewThreshold(engine_) || pageRows <= kMinLookupPageRows) return false;
      pageRows = std::max(kMinLookupPageRows, pageRows / 2);
      // Asks for the refused page again from the same place; the rows of earlier pages stay in
      // `found`.
      position = start;
      continue;
    }
    if (position.empty()) {
      values.insert(values.end(), found.begin(), found.end());
      return true;
    }
  }
  // The request bound ran out before the last page, so the incomplete result is dropped rather
  // than passed off as the whole list.
  return false;
}

bool ListQueries::SendLookupPage(const std::u16string& list, const std::u16string& fieldName,
                                 std::int32_t rowLimit, std::u16string& position,
                                 std::vector<std::u16string>& values) {
  // RecursiveAll reaches items inside folders as well, not just those at the top of the list.
  std::vector<CamlNode> optionNodes = {Caml("ViewAttributes", {{"Scope", u"RecursiveAll"}})};
  const bool paged = !position.empty();
  if (paged) optionNodes.push_back(Caml("Paging", {{"ListItemCollectionPositionNext", position}}));
  const CamlNode options = Caml("QueryOptions", {}, std::move(optionNodes));
  const CamlNode viewFields = Caml("ViewFields", {}, {FieldRef(u"ID"), FieldRef(fieldName)});
  const bool sent = SendSoapCall(engine_, kGetListItems,
                                 {{"listName", list},
                                  CamlParameter("queryOptions", options),
                                  {"rowLimit", Decimal(rowLimit)},
                                  CamlParameter("viewFields", viewFields)},
                                 state_.address.WebServiceRoot());
  if (!sent) return false;
  // Parsed once and held, because both the values and the next page's position come out of the
  // same answer.
  const XmlResponseHolder answer = engine_.ParseResponse();
  // SharePoint's row attributes are the field names with this prefix: Title is read from
  // ows_Title.
  std::optional<std::vector<std::u16string>> page = ReadLookupValues(answer, u"ows_" + fieldName);
  if (!page) return false;
  // Both outputs change only after the page was read, so a caller can repeat a failed page. An
  // empty position tells it that this was the last.
  Append(values, *page);
  position = ReadNextPagePosition(answer);
  return true;
}

// Walks the term set breadth first, one request for each node that has children. A multimap keeps
// terms whose keys are equal. When a call fails, `terms` may already hold part of the set, so use
// it only on true.
bool ListQueries::LoadTaxonomyTerms(
    const std::u16string& lcid, const std::u16string& sspId, const std::u16string& termSetId,
    std::multimap<std::u16string, std::pair<std::u16string, std::u16string>>& terms,
    std::u16string& rootText) {
  terms.clear();
  std::list<TermInfo> work;
  // The first entry stands for the term set itself: its empty term id selects the term set request
  // below, and it is never added to `terms`.
  work.push_back(TermInfo{{}, {}, {}, true, 0});
  // A server whose term lists itself, or a cycle of terms, must not keep
  // the walk going: each term is visited once, within a depth and a count.
  std::set<std::u16string> visited;
  std::size_t requests = 0;
  while (!work.empty()) {
    const TermInfo current = work.front();
    work.pop_front();
    const bool underTerm = !current.termId.empty();
    // A term met again is skipped before any request or entry, so it is listed only under the
    // place where the walk first found it.
    if (underTerm && !visited.insert(current.termId).second) continue;
    // Reaching the bound is not a failure: the walk stops and returns true with the terms
    // collected so far.
    if (visited.size() > kMaxTerms) break;
    // Past a bound only the children are left out; the term itself is still added below.
    if (current.hasChildTerms && current.level < kMaxTermDepth && requests < kMaxTerms) {
      ++requests;
      const SoapOperation operation = underTerm ? kGetChildTermsInTerm : kGetChildTermsInTermSet;
      bool sent = false;
      if (underTerm) {
        sent = SendSoapCall(
            engine_, operation,
            {{"lcid", lcid}, {"sspId", sspId}, {"termId", current.termId}, {"termSetId", termSetId}},
            state_.address.WebServiceRoot());
      } else {
        sent = SendSoapCall(engine_, operation, {{"lcid", lcid}, {"sspId", sspId}, {"termSetId", termSetId}},
                            state_.address.WebServiceRoot());
      }
      if (!sent) return false;
      std::optional<std::vector<TermInfo>> children =
          engine_.ReadSoapAnswer(ReadChildTerms, current.level, underTerm);
      if (!children) return false;
      Append(work, *children);
    }
    if (underTerm) {
      // Levels count the set as 0, while keys count from the first terms: a term at level 1 is
      // keyed with 0.
      terms.emplace(TermKey(current.pathTail, current.level - 1),
                    std::make_pair(current.label, current.termId));
    } else if (!work.empty()) {
      // The queue held only the set, so its front is now the set's first child, whose path gives
      // the root text. If the set has no terms, `rootText` keeps the caller's value.
      rootText = TermKey(work.front().pathTail, 0);
    }
  }
  return true;
}

}  // namespace tarnwick
