// The value state of a document session: where the file lives, who holds
// its check-out, what the session knows of the server's copy and the
// WebDAV lock it holds. The operation families of docs/ read and change it
// through the session that owns it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plugin/docs/document_choices.h"
#include "plugin/net/content_digest.h"
#include "plugin/net/soap_operations.h"

namespace tarnwick {

// What answers for a document: SharePoint's services, or a server that
// speaks only WebDAV (open is a GET, save a conditional PUT, check-out a
// lock where the server offers locks).
enum class ServerKind { kSharePoint, kWebDav };

struct DocumentAddress {
  // Decoded once; shown to people and sent where a parameter carries the
  // decoded address. Never cracked or decoded again.
  std::u16string fileUrl;
  // The address as given, escapes kept: every request for the file uses it.
  std::u16string requestUrl;
  // The folder's server path as requested (escapes kept), ending in "/".
  std::u16string folderPath;
  // The last segment of requestUrl, decoded once.
  std::u16string leafName;
  // The file's web; empty until the discovery found it.
  std::u16string webUrl;
  // The list and the item the address names; empty until read.
  std::u16string listId;
  std::u16string urlItemId;

  // The file's server path, as requested.
  std::u16string ServerPathOfFile() const;
  // The file's decoded path below its web: fileUrl without the web's URL
  // (decoded once, like fileUrl), leading "/" trimmed.
  std::u16string WebRelativeFilePath() const;
  // The server path of the web, as requested, without a trailing "/".
  std::u16string WebServerPath() const;
  // Where the web services of the document's web are.
  ServiceRoot WebServiceRoot() const;
  // The same services under the document's folder.
  ServiceRoot FolderServiceRoot() const;
};

struct CheckOutState {
  // The user holds the check-out.
  bool checkedOut = false;
  // Uploads or property updates made while checked out, not checked in yet.
  bool changesPending = false;
  CheckOutOwner owner = CheckOutOwner::kNobody;
  // Who holds the check-out, as the last discovery read it (empty: nobody).
  std::u16string userName;
  // The server lets the user edit the file: a check-out is offered.
  bool offerCheckOut = true;
  // The last getDocsMetaInfo answer named the file.
  bool metaInfoListedFile = false;
  VersioningMode versioningMode = VersioningMode::kUnknown;
};

struct ServerCopyState {
  // The server copy's length as last seen; 0 while unknown.
  std::uint64_t size = 0;
  // The content the server held when the local copy was downloaded, or
  // that the session's last upload put there; nothing when not known.
  std::optional<ContentDigest> content;
  // The local copy's length after the host's last save of it.
  std::optional<std::uint64_t> savedLength;
  // The last save of the local copy did not reach the server: the copy must
  // outlive the session.
  bool localCopyUnsaved = false;
  // The user answered the last save's overwrite question with Don't Save.
  bool uploadDeclined = false;
};

struct DavLockState {
  ServerKind kind = ServerKind::kSharePoint;
  // The WebDAV server offers class 2 (locks).
  bool offered = false;
  // The lock held, if any, and when to refresh it (steady clock).
  std::u16string token;
  std::uint32_t seconds = 0;
  std::int64_t refreshDueMs = 0;
};

// The item of the document's list as the last item query read it, and the
// list's size.
struct ListItemState {
  // Empty until read.
  std::u16string itemId;
  std::u16string contentType;
  std::u16string contentTypeId;
  // The list's ItemCount as the last GetListCollection gave it; -1 while
  // unknown. A list past the list view threshold is queried by item id
  // instead of by file name.
  std::int32_t listItemCount = -1;
};

struct SessionState {
  DocumentAddress address;
  ListItemState item;
  CheckOutState checkOut;
  ServerCopyState serverCopy;
  DavLockState lock;
};

}  // namespace tarnwick
