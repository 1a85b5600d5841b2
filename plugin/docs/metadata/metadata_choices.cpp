// LoadChoices: the lookup values, group members and terms an editor
// offers, read from the server when it opens. Every failure is shown.
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/net/soap_readers.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/busy_cursor.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

// A failed request shows 1119 or 1120; an answer that arrived but could not
// be read shows 1165 with the column's name.
void ReportChoicesFailure(CSPDocInfo& session, const CMetaData& column, host::WindowHandle owner) {
  const CBaseWebServices& engine = session.GetWebServices();
  if (engine.lastError() != 0 || engine.httpStatus() != 0) {
    session.GetWebServices().ReportFailure(res::kStrOperationNetworkError, res::kStrOperationServerError,
                                           false, owner);
    return;
  }
  ShowMessageBox(FormatWithText(LoadMessage(res::kStrChoicesUnreadable), column.DisplayName), {},
                 kMbIconError, owner);
}

}  // namespace

bool CMetaData::LoadChoices(CSPDocInfo* /*session*/, host::WindowHandle /*owner*/) { return true; }

bool CMetaDataLookup::LoadChoices(CSPDocInfo* session, host::WindowHandle owner) {
  if (loaded) return true;
  if (session == nullptr) return false;
  bool ok = false;
  {
    BusyCursor busy;
    if (session->LoadListCollection()) {
      const std::u16string& source = List.empty() ? session->GetListId() : List;
      // No count (none read, or an empty list) still asks for the items: a
      // count that could not be read would offer no choices without a word.
      const std::int32_t count = session->GetWebServices().ReadSoapAnswer(ReadListItemCount, source);
      std::vector<std::u16string> values;
      ok = session->LoadLookupValues(count > 0 ? count : 0, ShowField, values, List) != 0;
      if (ok) lookupValues = std::move(values);
    }
  }
  if (!ok) {
    ReportChoicesFailure(*session, *this, owner);
    return false;
  }
  loaded = true;
  return true;
}

bool CMetaDataPersonGroup::LoadChoices(CSPDocInfo* session, host::WindowHandle owner) {
  if (UserSelectionScope == 0) return true;
  if (session == nullptr) return false;
  members.clear();
  int ok = 0;
  {
    BusyCursor busy;
    ok = session->QueryGroupMembers({}, List, UserSelectionScope, allowGroups != 0, &members, nullptr);
  }
  if (!ok) ReportChoicesFailure(*session, *this, owner);
  return ok != 0;
}

bool CMetaDataTaxonomy::LoadChoices(CSPDocInfo* session, host::WindowHandle owner) {
  if (session == nullptr) return false;
  TermSourceParts parts;
  if (!SplitTermSource(termSource, parts)) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrTermSetNotNamed), DisplayName), {}, kMbIconError,
                   owner);
    return false;
  }
  pathMode = parts.pathMode;
  int ok = 0;
  {
    BusyCursor busy;
    ok = session->LoadTaxonomyTerms(parts.lcid, parts.sspId, parts.termSetId, terms, rootText);
  }
  if (!ok) ReportChoicesFailure(*session, *this, owner);
  return ok != 0;
}

}  // namespace tarnwick
