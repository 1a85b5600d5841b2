// CSPDocInfo: the document session kept for every file opened from or
// saved to SharePoint. It remembers where the file lives and the state of
// its check-out, and owns the engine that talks to the server for it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/docs/document_choices.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/net/content_digest.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/web_service_records.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPHttpDownloaderEx;
class CMainView;

// What answers for a document: SharePoint's services, or a server that
// speaks only WebDAV (open is a GET, save a conditional PUT, check-out a
// lock where the server offers locks).
enum class ServerKind { kSharePoint, kWebDav };

// The form of `address` that sessions keep as their fileUrl and that
// DocInfoList::FindByUrl compares: decoded once, after RequestUrlOf.
std::u16string DecodedDocumentUrl(const std::u16string& address);

// Servers (by their authority URL) found to be plain WebDAV places, in this
// process or, for a known site, before (the site store keeps the mark):
// later opens skip the look for SharePoint's services.
bool IsKnownWebDavPlace(const std::u16string& authorityUrl);
void RememberWebDavPlace(const std::u16string& authorityUrl);
// A place found to have SharePoint's services after all.
void ForgetWebDavPlace(const std::u16string& authorityUrl);

class CSPDocInfo {
 public:
  CSPDocInfo(const std::u16string& url, bool useFormsAuth, bool secure);
  ~CSPDocInfo();
  CSPDocInfo(const CSPDocInfo&) = delete;
  CSPDocInfo& operator=(const CSPDocInfo&) = delete;

  // --- Open sequence ------------------------------------------------------
  bool Prepare();
  int StartOpen(bool reopen);
  int OnDownloadComplete();
  int OpenLocalCopy();
  bool ResolveWebUrl(std::u16string& webUrlOut);
  bool ResolveUrlSegments(std::u16string& listIdOut, std::u16string& itemIdOut);
  bool EnsureMetadata(bool forNewFile);

  // --- State --------------------------------------------------------------
  // Whether the user holds the check-out; the owner follows (me or nobody).
  void SetCheckedOut(bool checkedOutToMe);
  // Without changes pending, the columns' edited marks go too: a
  // check-in has taken the edits.
  void SetChangesPending(bool pending);
  bool IsCheckedOut() const { return checkedOut; }
  // Uploads or property updates made while checked out, not checked in yet.
  bool HasChangesPending() const { return changesPending; }
  CheckOutOwner GetCheckOutOwner() const { return checkOutOwner; }
  VersioningMode GetVersioningMode() const { return versioningMode; }
  // The library turned out to keep no versions.
  void NoteVersioningOff() { versioningMode = VersioningMode::kOff; }

  // --- The local copy and the host document that shows it -----------------
  // Null until the host opened the local copy.
  host::DocumentHandle GetHostDocument() const { return hostDocument; }
  // The host learns where the document comes from, so that it can say so.
  void BindHostDocument(host::DocumentHandle document) {
    hostDocument = document;
    host::HostDoc::SetSourceAddress(document, requestUrl.c_str());
  }
  // The host could not open the local copy: DocInfoList::Register destroys
  // such a session instead of listing it.
  void MarkDiscardOnRegister() { discardOnRegister = true; }
  bool DiscardsOnRegister() const { return discardOnRegister; }
  // The host is about to reload the document: the next close keeps the
  // session, and until then no check-in is offered on close.
  void KeepOnNextClose() { keepOnClose = true; }
  bool KeepsOnClose() const { return keepOnClose; }
  // Whether this close is the one KeepOnNextClose announced; clears the mark.
  bool TakeKeepOnClose() { return std::exchange(keepOnClose, false); }
  // Whether the open sequence made a downloader, and its state (0 without).
  bool HasDownloader() const { return downloader != nullptr; }
  std::int32_t GetDownloadState() const;
  // Takes `path` as the local copy, as if downloaded: StartOpen opens it.
  void PresetLocalCopy(const std::u16string& path);
  // The last save of the local copy did not reach the server.
  bool IsLocalCopyUnsaved() const { return localCopyUnsaved; }
  // Whether the user answered the last save's overwrite question with
  // Don't Save; clears the mark.
  bool TakeUploadDeclined() { return std::exchange(uploadDeclined_, false); }
  // The host wrote the document into the local copy: the copy now holds
  // edits, and an upload must find it at the length written.
  void NoteHostSave();

  // --- Where the file lives, its engine and its properties ---------------
  void ReleaseMetadata();
  void CloseProgressView();
  void ActivateView();
  std::u16string GetLocalPath() const;
  const std::u16string& GetFileUrl() const { return fileUrl; }
  const std::u16string& GetRequestUrl() const { return requestUrl; }
  const std::u16string& GetLeafName() const { return leafName; }
  // Empty until ResolveWebUrl or AdoptWebUrl.
  const std::u16string& GetWebUrl() const { return webUrl; }
  // The web is known already (a session made from another's): no request
  // looks for it.
  void AdoptWebUrl(const std::u16string& url) { webUrl = url; }
  // Empty until ResolveUrlSegments.
  const std::u16string& GetListId() const { return listId; }
  // After the discovery: whether the server lets the user edit the file,
  // and so whether a check-out is offered.
  bool OffersCheckOut() const { return offerCheckOut; }
  std::u16string GetServerText() const { return webServices.host(); }
  // The engine that sends every request for this document.
  CDocWebServices& GetWebServices() { return webServices; }
  const CDocWebServices& GetWebServices() const { return webServices; }

  // --- The save a check-in asks for -----------------------------------------
  // The check-in command marks the save it asks the host for; the save
  // handler takes the mark and, when its upload fails, notes the failure,
  // which the command then takes.
  void MarkSaveForCheckIn() { saveForCheckIn = true; }
  bool TakeSaveForCheckIn() { return std::exchange(saveForCheckIn, false); }
  void NoteUploadForCheckInFailed() { uploadOk = false; }
  // Whether no upload for a check-in failed since the last take.
  bool TakeUploadOk() { return std::exchange(uploadOk, true); }

  // --- Check-out, check-in, discard, save (checkout_checkin.cpp) -----------
  int CheckOutDocument();
  int CheckInDocument(CheckInType checkinType, const std::u16string& comment, bool silent);
  int DiscardCheckOut();
  // After the user's Discard Check Out: the server's copy replaces the
  // local copy and the host reads it again, so the document holds nothing
  // of the discarded edits. When the server's copy cannot be had, the local
  // copy and the open document stay as they are and the user is told. 1 on
  // success.
  int ReloadAfterDiscard();
  int GetFileVersions(std::u16string& majorOut, std::u16string& minorOut);
  std::uint64_t QueryServerFileSize(bool raise);
  void ReadVersioningSettings();
  bool IsRequiredMetadataMissing();
  int UploadChanges();
  // Uploads `localPath` to `serverPath`. With `ifMatch` (an ETag) the server
  // may only replace that version; when it refuses because the file changed
  // meanwhile (412), nothing is shown and `changedMeanwhile` is set.
  // With `onlyIfAbsent`, the server may only create the file; a file that
  // is there already sets `changedMeanwhile` the same way.
  int PutFile(const std::u16string& serverPath, const std::u16string& localPath,
              const std::u16string& ifMatch = {}, bool* changedMeanwhile = nullptr,
              bool onlyIfAbsent = false);

  // --- Plain WebDAV servers (webdav_session.cpp) ----------------------------
  bool IsWebDav() const { return serverKind == ServerKind::kWebDav; }
  // The WebDAV server offers locks (class 2).
  bool HasDavLocks() const { return davLocks; }
  // Whether a save may go to the server: checked out, or on a WebDAV
  // server without locks, where the conditional PUT is all there is.
  bool MaySave() const { return checkedOut || (IsWebDav() && !davLocks); }
  // Check-out on a WebDAV server: an exclusive write lock. Tells the user
  // when someone else holds one.
  int LockDocument();
  // Check-in and discard on a WebDAV server: the lock is released.
  int UnlockDocument(bool quiet);
  // Refreshes the lock when half its time has passed; false (after saying
  // so) when it is lost.
  bool KeepLockAlive();
  // The If header that makes a request carry the lock; empty without one.
  std::u16string LockCondition() const;
  // Takes a plain WebDAV server's rules (204 is a success, check-out is a
  // lock where `davClasses` offers class 2) without asking about locks.
  void AdoptWebDavRules(const std::u16string& davClasses);
  // Whether someone else holds a lock on the file; false when the server
  // offers no locks or cannot tell.
  bool LockedByAnother();

  // --- Version history (version_history.cpp) --------------------------------
  // Every version GetVersions lists; `keepsVersions` tells whether the
  // library keeps versions. Failures are shown (1062, 1063, 1064).
  int LoadVersionList(std::vector<VersionEntry>& versions, bool& keepsVersions);
  // RestoreVersion of `label`; then the local copy becomes the restored
  // version and the host reads it again. Failures are shown.
  int RestoreFileVersion(const std::u16string& label);
  // Downloads the server's copy over the local copy (which the host has
  // open, unmodified) and has the host read it again.
  int RefreshLocalCopy();
  // The label of the version this session shows read-only; empty for a
  // session of the document itself.
  const std::u16string& GetReadOnlyVersion() const { return readOnlyVersion; }
  // The session shows version `label`: it never checks out or uploads.
  void MarkReadOnlyVersion(const std::u16string& label) {
    readOnlyVersion = label;
    offerCheckOut = false;
  }

  // --- List queries and item updates (list_queries.cpp) -------------------
  int LoadListFields(host::ArrayHandle fields);
  int LoadItemMetadata(host::ArrayHandle fields, std::u16string* contentTypeOut,
                       std::u16string* contentTypeIdOut, std::u16string* itemIdOut,
                       std::u16string* lastModifiedOut, std::u16string* checkoutUserOut, bool reportErrors);
  int UpdateItemMetadata(host::ArrayHandle fields, const std::u16string& item, const std::u16string& type,
                         const std::u16string& typeId);
  // The library's columns with this item's values (a host array of
  // CMetaData, owned); null until loaded.
  host::ArrayHandle GetMetadata() const { return metadata; }
  // Takes ownership of `columns` as the session's metadata, releasing any
  // held before.
  void AdoptMetadata(host::ArrayHandle columns);
  // The item's id as the last item query read it; empty before.
  const std::u16string& GetItemId() const { return itemId; }
  // The content type and id of the session's item, read without the
  // columns (the item an upload has just made). Errors are shown.
  int LoadItemIdentity();
  // UpdateItemMetadata of the session's metadata for its own item.
  int UpdateItemMetadata();
  int LoadListCollection();
  // Notes the session's list's ItemCount from the GetListCollection answer
  // just read.
  void NoteListItemCount();
  std::int32_t GetListItemCount(const std::u16string& list);
  int SearchPeople(const std::u16string& searchText, const std::u16string& principalType,
                   std::vector<PrincipalInfo>* records, host::WindowHandle owner);
  int QueryGroupMembers(const std::u16string& searchText, const std::u16string& list, std::int32_t groupId,
                        bool allowGroups, std::vector<PrincipalInfo>* records, host::WindowHandle owner);
  // The `fieldName` values of list `list` (the session's own list when
  // empty), as "id;#value".
  int LoadLookupValues(std::int32_t rowLimit, const std::u16string& fieldName,
                       std::vector<std::u16string>& values, const std::u16string& list = {});
  int LoadTaxonomyTerms(const std::u16string& lcid, const std::u16string& sspId,
                        const std::u16string& termSetId,
                        std::multimap<std::u16string, std::pair<std::u16string, std::u16string>>& terms,
                        std::u16string& rootText);

  // --- Server discovery (server_discovery.cpp) -----------------------------
  bool FindAuthorUrl(std::u16string& authorPathOut);
  bool GetDocsMetaInfo(std::u16string& checkoutUserOut, const std::u16string& authorPath);
  bool OpenService(std::u16string& userNameOut, const std::u16string& authorPath);
  bool DetectCheckOutOwner();
  // Who holds the file checked out, by the discovery above; nothing when
  // it could not be asked or its answer did not list the file.
  std::optional<CheckOutOwner> WhoHoldsTheCheckOut();
  // The decoded address followed by the question asked when another user
  // holds the check-out, naming that user when the discovery read the name.
  DocumentNotice CheckedOutByOtherQuestion() const;
  int LoadMetadataByFolder(host::ArrayHandle fields);

  // When localCopyUnsaved is set: keeps the local copy past the session and
  // tells the user where it is (message 1132), once.
  void KeepUnsavedLocalCopy();

 private:
  // The label of the version this session shows read-only; empty for a
  // session of the document itself.
  std::u16string readOnlyVersion;
  std::unique_ptr<CSPHttpDownloaderEx> downloader;
  std::unique_ptr<CMainView> progressView;
  // Decoded once; shown to people and sent where a parameter carries the
  // decoded address. Never cracked or decoded again.
  std::u16string fileUrl;
  // The address as given, escapes kept: every request for the file uses it.
  std::u16string requestUrl;
  std::unique_ptr<host::FrameCompletionRecord> completionRecord;
  host::DocumentHandle hostDocument = nullptr;
  // The folder's server path as requested (escapes kept), ending in "/".
  std::u16string folderPath;
  // The last segment of requestUrl, decoded once.
  std::u16string leafName;
  std::u16string webUrl;
  bool checkedOut = false;
  bool changesPending = false;
  std::u16string listId;
  std::u16string urlItemId;
  std::uint64_t serverFileSize = 0;
  bool uploadOk = true;
  bool saveForCheckIn = false;
  VersioningMode versioningMode = VersioningMode::kUnknown;
  CheckOutOwner checkOutOwner = CheckOutOwner::kNobody;
  // Who holds the check-out, as the last discovery read it (empty: nobody).
  std::u16string checkOutUserName;
  CDocWebServices webServices;
  host::ArrayHandle metadata = nullptr;
  std::u16string contentType;
  std::u16string contentTypeId;
  std::u16string itemId;
  // The session's list's ItemCount as the last GetListCollection gave it;
  // -1 while unknown. A list past the list view threshold is queried by
  // item id instead of by file name.
  std::int32_t listItemCount = -1;
  bool discardOnRegister = false;
  bool offerCheckOut = true;
  bool keepOnClose = false;
  ServerKind serverKind = ServerKind::kSharePoint;
  // The WebDAV server offers class 2 (locks), and the lock held, if any.
  bool davLocks = false;
  std::u16string lockToken;
  std::uint32_t lockSeconds = 0;
  std::int64_t lockRefreshDueMs = 0;  // steady clock
  // The last save of the local copy did not reach the server: the copy must
  // outlive the session.
  bool localCopyUnsaved = false;
  bool metaInfoListedFile_ = false;
  bool uploadDeclined_ = false;
  // The content the server held when the local copy was downloaded, or
  // that the session's last upload put there; nothing when not known.
  std::optional<ContentDigest> serverContent_;
  // The local copy's length after the host's last save of it.
  std::optional<std::uint64_t> savedLength_;

  // Whether the file at `path` passes the cheap checks of a whole PDF;
  // tells the user why not.
  bool LocalCopyIsWhole(const std::u16string& path) const;
  // The local copy's record follows what the last upload left.
  void NoteUploadOutcome();
  // A HEAD of the file: whether the server's copy is no longer the one the
  // local copy was downloaded as (false when that is not known).
  bool ServerCopyChangedSinceDownload();
  // Whether someone else changed the content of the server's copy, which a
  // HEAD just found at `size` with the tags `current`. The tags decide where
  // they can; a tag that moved while the date and the size stayed (a change
  // of the item alone, or a save of the same size within the same second)
  // is settled by the content: the server's copy is read and its digest
  // compared with serverContent_. The same content is adopted under its new
  // tags.
  bool ServerContentChanged(std::uint64_t size, const FileVersionTags& current);
  // The list collection of the web with this file's list id known; false
  // when either request failed.
  bool LoadOwnListCollection();
  // Whether the server's copy, read whole, still holds serverContent_.
  bool ServerStillHoldsKnownContent();
  // After a change of our own to the item: whether the server's copy, found
  // at `size` with the tags `current`, may still hold the content the
  // session knows (an unchanged ETag or date says so; where neither does,
  // the content is compared).
  bool SameContentAfterOwnChange(std::uint64_t size, const FileVersionTags& current);
  // The digest of the server's copy, read whole; nothing when it could not
  // be read. The known version of the file stays as it was.
  std::optional<ContentDigest> DigestOfServerCopy();
  // The library's RequireCheckout setting; false when it cannot be read.
  bool LibraryRequiresCheckOut();
  // UploadChanges without the record's bookkeeping.
  int UploadLocalCopy();

  // The frame completion record's function; `owner` is the session.
  static int CompleteThunk(void* owner, std::intptr_t unused) noexcept;
  // After the probe: true when the server has neither web services nor the
  // FrontPage information page (the site is then a WebDAV place). With
  // locks offered, asks whether someone holds one.
  bool SettleWebDavPlace(const std::u16string& davClasses);
  bool HasNoSharePointServices();
  bool ServicesAbsentStatus() const;
  void NoteLockGranted(const struct DavLock& granted);
  // Puts the local copy next to the server's version as "NAME (LOGIN's
  // changes).pdf" (numbered while that name is taken), leaves the server's
  // version alone and says where each is. 1 on success.
  // `name`: the one the question showed; found anew when empty. Afterwards
  // the session is the new file's.
  int KeepBothVersions(std::u16string name);
  // The name the user's version gets, or empty when no free name could be
  // found (with a message unless `quiet`).
  std::u16string FreeNameForMyVersion(bool quiet);
  // The question about a server copy someone else changed, naming the file
  // Keep Both would make.
  ServerChangeAnswer AskAboutServerChange(std::u16string& keepBothName);
  // The session follows the user's version saved as `name` next to the
  // original in the same folder.
  void FollowFileSavedAs(const std::u16string& name);
  int OfferCheckOutAtOpen();
  // Before a download: offers a kept copy of the document when there is
  // one. Nothing when the download is to go on, else StartOpen's result.
  std::optional<int> OfferKeptCopy();
  // Takes the kept copy at `keptPath` as the local copy, as if downloaded.
  int OpenKeptCopy(const std::u16string& keptPath);
  // The completion runs inside StartOpen's download: a session dropped then
  // is removed by StartOpen's caller, not under its own running code.
  bool downloadRunning_ = false;
  // ResolveWebUrl says nothing when the web services are simply not there.
  bool quietWhenServicesAbsent_ = false;
  bool dropAfterDownload_ = false;
  // The host called the completion for the current download; a frame the
  // host could not make or end never does, and StartOpen calls it then.
  bool completionCalled_ = false;
  std::u16string ServerPathOfFile() const;
  // The file's decoded path below its web: fileUrl without the web's URL
  // (decoded once, like fileUrl), leading "/" trimmed.
  std::u16string WebRelativeFilePath() const;
  // Where the web services of the document's web are.
  ServiceRoot WebServiceRoot() const;
  // GetListItems for the document's own item, by file name or (for a list
  // past the threshold) by item id.
  int SendItemQuery(host::ArrayHandle fields, bool byItemId);
  // One GetListItems page of lookup values; `position` is where it starts
  // (empty: the first page) and becomes where the next one does.
  int SendLookupPage(const std::u16string& list, const std::u16string& fieldName, std::int32_t rowLimit,
                     std::u16string& position, std::vector<std::u16string>& values);
  // The same services under the document's folder.
  ServiceRoot FolderServiceRoot() const;
  // The server path of the web, as requested, without a trailing "/".
  std::u16string WebServerPath() const;
};

}  // namespace tarnwick
