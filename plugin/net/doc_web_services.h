// CDocWebServices: the per-document engine. It adds the readers of the
// document web-service answers and the streamed file transfers to the
// request engine.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "plugin/net/base_web_services.h"
#include "plugin/net/web_service_records.h"

namespace tarnwick {

class DownloadSink;
class UploadSource;

class CDocWebServices : public CBaseWebServices {
 public:
  CDocWebServices();
  ~CDocWebServices() override;

  // ===== Transfers ======================================================
  // GET of `path` with the header block `headers`, its entity streamed
  // into `sink` (not owned; used during the call only). 1 when the answer
  // (200, 201, or 204 where noContentIsTransferSuccess) arrived whole and
  // the sink took and finished it; 0 with lastError or httpStatus set
  // otherwise (lastError is the sink's error when it failed).
  int Download(const std::u16string& headers, const std::u16string& path, DownloadSink& sink);
  // PUT of the entity `source` gives (not owned; used during the call
  // only) to `path`, announced with its length and sent again from its
  // first byte on every resend. Results as Download; a source that cannot
  // be read (or rewound, or ends before its length) fails with 30.
  int Upload(const std::u16string& headers, const std::u16string& path, UploadSource& source);

  // The version of the document the local copy matches, as the server
  // tagged it: set by a completed download; the session moves it on after
  // its own uploads. adoptNextFileVersion: a change of the session's own
  // (a check-in) moved the server's tags on, and the next HEAD of the file
  // gives the new ones.
  FileVersionTags fileVersion;
  bool adoptNextFileVersion = false;
  // A plain WebDAV server answers a PUT that replaced a file with 204.
  bool noContentIsTransferSuccess = false;

  // ===== Readers of SOAP answers (call after a successful send) ==========
  int ReadCheckOutResult();
  int ReadUndoCheckOutResult();
  int ReadCheckInResult();
  int ReadUrlSegments(std::u16string& listIdOut, std::u16string& itemIdOut);
  int ReadWebUrl(std::u16string& urlOut);
  int ReadListItem(ListItemRequest& request);
  int ReadUpdateResult();
  int ReadVersions(std::u16string& majorOut, std::u16string& minorOut);
  // Every version of a GetVersions (or RestoreVersion, `restored`) answer,
  // newest first as listed; `keepsVersions` from its versioning element.
  // 0 when the answer is not of that form.
  int ReadVersionList(std::vector<VersionEntry>& versions, bool& keepsVersions, bool restored = false);
  int ReadContentTypeId(std::u16string& idOut);
  int ReadFields(host::ArrayHandle fieldArray, bool fromContentType);
  int ReadPrincipals(std::vector<PrincipalInfo>* records);
  int ReadPeopleRows(std::vector<PrincipalInfo>* records);
  int ReadLookupValues(const std::u16string& fieldName, std::vector<std::u16string>& values);
  int ReadChildTerms(std::list<TermInfo>& terms, std::int32_t parentLevel, bool underTerm);
  std::u16string ReadListAttribute(const std::u16string& listId, const std::u16string& attributeName);
  std::int32_t ReadListItemCount(const std::u16string& listId);
  // The ListItemCollectionPositionNext of a GetListItems answer: where the
  // next page starts; empty on the last page.
  std::u16string ReadNextPagePosition();
  // The errorcode of the SOAP fault a failed call answered with (HTTP
  // 500); empty when there was none.
  std::u16string ReadFaultErrorCode();

  // ===== Readers of FrontPage answers (on responseText) ==================
  bool ReadCanMaybeEdit() const;
  void ReadCheckedOutBy(std::u16string& out) const;
  void ReadUserName(std::u16string& out) const;
  // Raises FrontPageKeyMissing (code 1001) when the key is absent.
  void ReadListName(std::u16string& out) const;
  void ReadFrontPageVersion();
  std::u16string ReadAuthorScriptUrl();

  // ===== Requests built here ============================================
  // Both post to Lists.asmx of the web at `webPath` (a server path without
  // a trailing "/"; empty for the server root): a list's id names it only
  // within its own web.
  int RequestContentTypeId(const std::u16string& listName, std::u16string& idOut,
                           const std::u16string& webPath = {});
  int RequestContentTypeFields(host::ArrayHandle fieldArray, const std::u16string& contentTypeId,
                               const std::u16string& listName, const std::u16string& webPath = {});
  int PostFolderMetaInfoRpc(const std::u16string& webPath, const std::u16string& body,
                            std::u16string& listNameOut);

 private:
  bool IsTransferSuccess(std::uint32_t status) const;
  // Streams a successful answer's entity into `sink`; `ok` tells whether
  // all of it arrived and was stored.
  int ReadIntoSink(platform::http::HttpRequest& request, DownloadSink& sink, bool* ok);
};

}  // namespace tarnwick
