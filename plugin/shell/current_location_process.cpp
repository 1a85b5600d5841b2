// The process's CurrentLocation, bound to the live document sessions.
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/shell/current_location.h"
#include "plugin/shell/site_store.h"
#include "sdk/host_api.h"

namespace tarnwick {
namespace {

std::optional<std::u16string> ActiveSessionFileUrl() {
  const host::DocumentHandle active = host::HostApp::GetActiveDocument();
  // A session still downloading has no host document; it must not match "none".
  if (active == nullptr) return std::nullopt;
  const CSPDocInfo* session = DocInfoList::Process().FindByHostDocument(active);
  if (session == nullptr) return std::nullopt;
  return session->GetRequestUrl();
}

}  // namespace

CurrentLocation& CurrentLocation::Process() {
  static CurrentLocation location(SiteStore::Process(), ActiveSessionFileUrl);
  return location;
}

}  // namespace tarnwick
