// CSPDocInfo: the document session kept for every file opened from or
// saved to SharePoint. It holds the session's value state (where the file
// lives, its check-out, what is known of the server's copy, the WebDAV
// lock), the local copy and the host document showing it, and owns the
// engine that talks to the server for it. The operations on a document are
// families of their own that take the session: ServerDiscovery,
// WebDavLock, CheckOutOperations, VersionOperations, SaveOperations.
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
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/session_state.h"
#include "plugin/net/content_digest.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/file_version_tags.h"
#include "plugin/net/offline_copies.h"
#include "plugin/net/web_service_records.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPHttpDownloaderEx;
class CMainView;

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
  // The session's requests go through the process transport.
  CSPDocInfo(const std::u16string& url, bool useFormsAuth, bool secure);
  // The session's requests go through `transport` (not owned), which must
  // outlive the session.
  CSPDocInfo(const std::u16string& url, bool useFormsAuth, bool secure,
             platform::http::HttpTransport& transport);
  ~CSPDocInfo();
  CSPDocInfo(const CSPDocInfo&) = delete;
  CSPDocInfo& operator=(const CSPDocInfo&) = delete;

  // --- Open sequence ------------------------------------------------------
  // Probes the server and finds the document's web, or settles that it is a
  // plain WebDAV place; asks whether to open a file someone else holds.
  // False (after telling why, or when the user declined) to stop the open.
  bool Prepare();
  // Downloads the file into a new local copy (offering a kept copy first)
  // in a progress frame, or brings an open one forward. The downloader's
  // state (kDownload... of net/), 0 when there is nothing to reopen, -1
  // when the session is to be dropped: the shell's open reads the number.
  int StartOpen(bool reopen);
  // The end of the download: the check-out question, then the host opens
  // the local copy. The host's frame completion gets the result: 1 when the
  // download ended (the copy opened or the failure shown), 0 before.
  int OnDownloadComplete();
  // The library's columns with this item's values (for a new file: the
  // folder's library's columns), read once. False after telling why.
  bool EnsureMetadata(bool forNewFile);
  // Whether a required column of the item is empty (the columns are read
  // first when not yet held); false when they cannot be read.
  bool IsRequiredMetadataMissing();

  // --- State --------------------------------------------------------------
  // Whether the user holds the check-out; the owner follows (me or nobody).
  void SetCheckedOut(bool checkedOutToMe);
  // Without changes pending, the columns' edited marks go too: a
  // check-in has taken the edits.
  void SetChangesPending(bool pending);
  bool IsCheckedOut() const { return state_.checkOut.checkedOut; }
  // Uploads or property updates made while checked out, not checked in yet.
  bool HasChangesPending() const { return state_.checkOut.changesPending; }
  CheckOutOwner GetCheckOutOwner() const { return state_.checkOut.owner; }
  VersioningMode GetVersioningMode() const { return state_.checkOut.versioningMode; }
  // The library turned out to keep no versions.
  void NoteVersioningOff() { state_.checkOut.versioningMode = VersioningMode::kOff; }
  // The value state the operation families read and change.
  SessionState& State() { return state_; }
  const SessionState& State() const { return state_; }

  // --- The local copy and the host document that shows it -----------------
  // Null until the host opened the local copy.
  host::DocumentHandle GetHostDocument() const { return hostDocument; }
  // The host learns where the document comes from, so that it can say so.
  void BindHostDocument(host::DocumentHandle document) {
    hostDocument = document;
    host::HostDoc::SetSourceAddress(document, state_.address.requestUrl.c_str());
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
  bool IsLocalCopyUnsaved() const { return state_.serverCopy.localCopyUnsaved; }
  // Whether the user answered the last save's overwrite question with
  // Don't Save; clears the mark.
  bool TakeUploadDeclined() { return std::exchange(state_.serverCopy.uploadDeclined, false); }
  // The host wrote the document into the local copy: the copy now holds
  // edits, and an upload must find it at the length written.
  void NoteHostSave();

  // --- Where the file lives, its engine and its properties ---------------
  void ReleaseMetadata();
  // The session's file is another item now: its columns and item id go.
  void ForgetItem();
  void CloseProgressView();
  void ActivateView();
  std::u16string GetLocalPath() const;
  const std::u16string& GetFileUrl() const { return state_.address.fileUrl; }
  const std::u16string& GetRequestUrl() const { return state_.address.requestUrl; }
  const std::u16string& GetLeafName() const { return state_.address.leafName; }
  // Empty until the discovery found the web, or AdoptWebUrl.
  const std::u16string& GetWebUrl() const { return state_.address.webUrl; }
  // The web is known already (a session made from another's): no request
  // looks for it.
  void AdoptWebUrl(const std::u16string& url) { state_.address.webUrl = url; }
  // Empty until the discovery read the list.
  const std::u16string& GetListId() const { return state_.address.listId; }
  // After the discovery: whether the server lets the user edit the file,
  // and so whether a check-out is offered.
  bool OffersCheckOut() const { return state_.checkOut.offerCheckOut; }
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

  // --- Plain WebDAV servers (WebDavLock) ----------------------------------
  bool IsWebDav() const { return state_.lock.kind == ServerKind::kWebDav; }
  // The WebDAV server offers locks (class 2).
  bool HasDavLocks() const { return state_.lock.offered; }
  // Whether a save may go to the server: checked out, or on a WebDAV
  // server without locks, where the conditional PUT is all there is.
  bool MaySave() const { return IsCheckedOut() || (IsWebDav() && !HasDavLocks()); }

  // --- Versions (VersionOperations) ---------------------------------------
  // The label of the version this session shows read-only; empty for a
  // session of the document itself.
  const std::u16string& GetReadOnlyVersion() const { return readOnlyVersion; }
  // The session shows version `label`: it never checks out or uploads.
  void MarkReadOnlyVersion(const std::u16string& label) {
    readOnlyVersion = label;
    state_.checkOut.offerCheckOut = false;
  }

  // --- The item's columns (read by ListQueries) -----------------------------
  // The library's columns with this item's values; null until loaded.
  MetadataColumns* GetMetadata() const { return metadata.get(); }
  // Takes `columns` as the session's metadata, releasing any held before.
  void AdoptMetadata(MetadataColumns columns);
  // The item's id as the last item query read it; empty before.
  const std::u16string& GetItemId() const { return state_.item.itemId; }

  // --- Without the server (cspdocinfo_offline.cpp) ------------------------
  // Whether the session shows its cached copy because the server could not
  // be reached.
  bool IsOffline() const { return offlineCopy_.has_value(); }
  // Shown from the cache and not checked out to the user: the save is
  // refused, telling why; false when the save may go on.
  bool RefuseOfflineSave() const;
  // The local copy as downloaded goes into the cache of recent documents
  // with what the session knows of it; the session's end calls it.
  void KeepInCache();

  // When localCopyUnsaved is set: keeps the local copy past the session and
  // tells the user where it is (message 1132), once.
  void KeepUnsavedLocalCopy();

 private:
  // The address of `url` and the engine's target, for both constructors.
  void TakeAddress(const std::u16string& url, bool useFormsAuth, bool secure);

  SessionState state_;
  // The label of the version this session shows read-only; empty for a
  // session of the document itself.
  std::u16string readOnlyVersion;
  std::unique_ptr<CSPHttpDownloaderEx> downloader;
  std::unique_ptr<CMainView> progressView;
  std::unique_ptr<host::FrameCompletionRecord> completionRecord;
  host::DocumentHandle hostDocument = nullptr;
  bool uploadOk = true;
  bool saveForCheckIn = false;
  CDocWebServices webServices;
  std::unique_ptr<MetadataColumns> metadata;
  bool discardOnRegister = false;
  bool keepOnClose = false;

  // The frame completion record's function; `owner` is the session.
  static int CompleteThunk(void* owner, std::intptr_t unused) noexcept;
  // The check-out question at open, then the host opens the local copy.
  int OfferCheckOutAtOpen();
  // The host opens the local copy; the progress frame goes.
  void OpenLocalCopy();
  // Before a download: offers a kept copy of the document when there is
  // one. Nothing when the download is to go on, else StartOpen's result.
  std::optional<int> OfferKeptCopy();
  // Takes the kept copy at `keptPath` as the local copy, as if downloaded.
  int OpenKeptCopy(const std::u16string& keptPath);
  // Takes the cached copy of the document for an open without the server;
  // false when there is none.
  bool TakeCachedCopy();
  // Opens the copy TakeCachedCopy took, saying so; StartOpen's result.
  int OpenCachedCopy();
  // The copy TakeCachedCopy took goes unopened.
  void DropCachedCopy();
  std::optional<OfflineCopy> offlineCopy_;
  // What the download said of the server's copy, for the cache.
  FileVersionTags downloadedVersion_;
  std::int64_t downloadedAt_ = 0;
  // The completion runs inside StartOpen's download: a session dropped then
  // is removed by StartOpen's caller, not under its own running code.
  bool downloadRunning_ = false;
  bool dropAfterDownload_ = false;
  // The host called the completion for the current download; a frame the
  // host could not make or end never does, and StartOpen calls it then.
  bool completionCalled_ = false;
};

}  // namespace tarnwick
