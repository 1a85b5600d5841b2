// CDocWebServices: the per-document engine. It adds the streamed file
// transfers and a few requests of its own to the request engine; the
// answers are read by the free readers of soap_readers.h and
// frontpage_readers.h.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/net/base_web_services.h"
#include "plugin/net/web_service_records.h"

namespace tarnwick {

class DownloadSink;
class UploadSource;

class CDocWebServices : public CBaseWebServices {
 public:
  CDocWebServices();
  explicit CDocWebServices(platform::http::HttpTransport& transport);
  ~CDocWebServices() override;

  // ===== Transfers ======================================================
  // GET of `path` with the header block `headers`, its entity streamed
  // into `sink` (not owned; used during the call only). 1 when the answer
  // (200, 201, or 204 once AcceptNoContentAsTransferSuccess) arrived whole and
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
  // its own uploads. A change of the session's own may move the server's
  // tags on, and the next HEAD of the file gives the new ones: after an
  // upload whose answer carried no tags (the content changed by our hand)
  // they are taken whatever they say; after a change of the item alone (a
  // check-out, a check-in, a property update) only when they may name the
  // same content (SameContentAfterItemChange), so that a change someone
  // else made before ours is still seen at the next save.
  enum class OwnChange { kNone, kItem, kContent };
  const FileVersionTags& fileVersion() const { return fileVersion_; }
  bool adoptNextFileVersion() const { return ownChange_ != OwnChange::kNone; }
  OwnChange pendingOwnChange() const { return ownChange_; }
  // The local copy is now `tags` of the file; `adoptNext`: the server's
  // content moved on by our hand, and the next HEAD names it.
  void SetFileVersion(const FileVersionTags& tags, bool adoptNext) {
    fileVersion_ = tags;
    ownChange_ = adoptNext ? OwnChange::kContent : OwnChange::kNone;
  }
  // A change of our own moved the item's tags on (the content stayed).
  void AdoptNextFileVersion() {
    if (ownChange_ == OwnChange::kNone) ownChange_ = OwnChange::kItem;
  }
  // A plain WebDAV server answers a PUT that replaced a file with 204.
  void AcceptNoContentAsTransferSuccess() { noContentIsTransferSuccess_ = true; }

  // ===== Requests built here ============================================
  // Both post to Lists.asmx of the web at `webPath` (a server path without
  // a trailing "/"; empty for the server root): a list's id names it only
  // within its own web.
  int RequestContentTypeId(const std::u16string& listName, std::u16string& idOut,
                           const std::u16string& webPath = {});
  // GetListContentType of the content type `contentTypeId` of `listName`;
  // its answer is read with ReadFieldDefinitions.
  int PostContentTypeCall(const std::u16string& contentTypeId, const std::u16string& listName,
                          const std::u16string& webPath = {});
  int PostFolderMetaInfoRpc(const std::u16string& webPath, const std::u16string& body,
                            std::u16string& listNameOut);

 private:
  FileVersionTags fileVersion_;
  OwnChange ownChange_ = OwnChange::kNone;
  bool noContentIsTransferSuccess_ = false;

  bool IsTransferSuccess(std::uint32_t status) const;
  // Streams a successful answer's entity into `sink`; `ok` tells whether
  // all of it arrived and was stored.
  bool ReadIntoSink(platform::http::HttpRequest& request, DownloadSink& sink, bool* ok);
};

}  // namespace tarnwick
