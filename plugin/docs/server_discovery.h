// ServerDiscovery: what the server says about a document before anything
// is done to it. Its web and list, whether SharePoint's services are
// there at all, and (by FrontPage RPC) who holds the check-out, who the
// user is, and which library a folder belongs to.
#pragma once

#include <optional>
#include <string>

#include "plugin/docs/document_delegate.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/session_state.h"
#include "plugin/net/doc_web_services.h"

namespace tarnwick {

class CSPDocInfo;

class ServerDiscovery {
 public:
  // Reads and notes through `engine` into `state`; both outlive it.
  ServerDiscovery(CDocWebServices& engine, SessionState& state) : engine_(engine), state_(state) {}
  // The session's engine and state.
  explicit ServerDiscovery(CSPDocInfo& session);

  // Finds the file's web (kept in the address once found). False after
  // telling why; with `quietWhenServicesAbsent` nothing is told when no
  // service answers at the address (the caller looks for WebDAV then).
  bool ResolveWebUrl(bool quietWhenServicesAbsent = false);
  // Finds the file's list and item ids (kept once found). False after
  // telling why.
  bool ResolveUrlSegments();
  // Whether the last request found no services at its address: nothing
  // answers there (404), or nothing takes a POST (405, 501).
  bool ServicesAbsent() const;
  // Whether the FrontPage information page is missing too (a 404): the
  // server has no SharePoint at all.
  bool HasNoSharePointServices();

  // The author script's path on the server, read from the FrontPage
  // information page (the engine notes the FrontPage version). Raises
  // RequestFailure.
  std::u16string FindAuthorPath();
  // Who holds the check-out by getDocsMetaInfo, as the answer writes it
  // (empty: nobody); notes whether the answer named the file and whether
  // the user may edit it. Raises RequestFailure.
  std::u16string ReadCheckOutUser(const std::u16string& authorPath);
  // The user's login by "open service"; empty when the answer names none.
  // Raises RequestFailure.
  std::u16string ReadUserName(const std::u16string& authorPath);
  // Whether someone other than the user holds the check-out. Notes the
  // holder's name, and the owner when it is nobody or the user. Raises
  // RequestFailure.
  bool HeldByAnotherUser();
  // Who holds the check-out; nothing when it could not be asked or the
  // answer did not list the file.
  std::optional<CheckOutOwner> WhoHoldsTheCheckOut();
  // The decoded address followed by the question asked when another user
  // holds the check-out, naming that user when the discovery read the name.
  DocumentNotice CheckedOutByOtherQuestion() const;
  // The columns of the library the file's folder belongs to (for a file
  // not on the server yet) into `fields`, noting the list id. False after
  // telling why; raises RequestFailure when the author script cannot be
  // read.
  bool LoadColumnsByFolder(MetadataColumns* fields);

 private:
  CDocWebServices& engine_;
  SessionState& state_;
};

}  // namespace tarnwick
