// ListQueries: what the document's web tells of its lists. The library's
// columns and this item's values, the item update batch, the list
// collection, people and groups, lookup values and term sets.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/session_state.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/web_service_records.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPDocInfo;

class ListQueries {
 public:
  // Asks through `engine` about the lists of `state`'s web; both outlive it.
  ListQueries(CDocWebServices& engine, SessionState& state) : engine_(engine), state_(state) {}
  // The session's engine and state.
  explicit ListQueries(CSPDocInfo& session);

  // The columns of the document's list (GetList) into `fields`. False after
  // telling why.
  bool LoadListFields(MetadataColumns* fields);
  // The columns (when `fields` is given) and this item's values, by file
  // name or, past the list view threshold, by item id; each out-parameter
  // given gets the item's value. False after telling why (a failed item
  // query only with `reportErrors`).
  bool LoadItemMetadata(MetadataColumns* fields, std::u16string* contentTypeOut,
                        std::u16string* contentTypeIdOut, std::u16string* itemIdOut,
                        std::u16string* lastModifiedOut, std::u16string* checkoutUserOut, bool reportErrors);
  // The columns and values of the session's own item, noting its id and
  // content type. False after telling why.
  bool LoadOwnItem(MetadataColumns* fields);
  // The item's id and content type, read without the columns (the item an
  // upload has just made). False after telling why.
  bool LoadItemIdentity();
  // The marked changes of `fields` as one UpdateListItems batch for the
  // session's own item. False after telling why; the edits stay marked.
  bool UpdateItemMetadata(const MetadataColumns* fields);
  // The same for item `item` of content type `type` (`typeId`).
  bool UpdateItemMetadata(const MetadataColumns* fields, const std::u16string& item,
                          const std::u16string& type, const std::u16string& typeId);
  // GetListCollection of the web, noting the document's list's ItemCount;
  // the answer stays in the engine for the caller to read. False when the
  // request failed (nothing is told).
  bool LoadListCollection();
  // The ItemCount of list `list` (the document's own when empty); 0 when
  // it cannot be read.
  std::int32_t GetListItemCount(const std::u16string& list);
  // Up to 101 principals of `principalType` matching `searchText`,
  // appended to `records`. False when nothing could be read; a failed
  // request is told over `owner`.
  bool SearchPeople(const std::u16string& searchText, const std::u16string& principalType,
                    std::vector<PrincipalInfo>* records, host::WindowHandle owner);
  // The members of group `groupId` of list `list` (matching `searchText`
  // when given; groups too with `allowGroups`), appended to `records`.
  // False when nothing could be read; a failed request is told over
  // `owner` when there is one.
  bool QueryGroupMembers(const std::u16string& searchText, const std::u16string& list, std::int32_t groupId,
                         bool allowGroups, std::vector<PrincipalInfo>* records, host::WindowHandle owner);
  // The `fieldName` values of list `list` (the document's own list when
  // empty), as "id;#value", appended to `values`; a large list is read page
  // by page. False when they could not be read (nothing is told).
  bool LoadLookupValues(std::int32_t rowLimit, const std::u16string& fieldName,
                        std::vector<std::u16string>& values, const std::u16string& list = {});
  // The terms of term set `termSetId` by path key into `terms` (label and
  // id), and the set's root text. False when a request or an answer failed
  // (nothing is told).
  bool LoadTaxonomyTerms(const std::u16string& lcid, const std::u16string& sspId,
                         const std::u16string& termSetId,
                         std::multimap<std::u16string, std::pair<std::u16string, std::u16string>>& terms,
                         std::u16string& rootText);

 private:
  CDocWebServices& engine_;
  SessionState& state_;

  // GetListItems for the document's own item, by file name or (for a list
  // past the threshold) by item id.
  bool SendItemQuery(const MetadataColumns* fields, bool byItemId);
  // One GetListItems page of lookup values; `position` is where it starts
  // (empty: the first page) and becomes where the next one does.
  bool SendLookupPage(const std::u16string& list, const std::u16string& fieldName, std::int32_t rowLimit,
                      std::u16string& position, std::vector<std::u16string>& values);
};

}  // namespace tarnwick
