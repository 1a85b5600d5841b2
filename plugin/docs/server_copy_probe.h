// ServerCopyProbe: whether the server's copy of a document is still the
// one the session knows, by HEAD, the version tags and, where the tags
// cannot tell, the content itself.
#pragma once

#include <cstdint>
#include <optional>

#include "plugin/docs/session_state.h"
#include "plugin/net/content_digest.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/file_version_tags.h"

namespace tarnwick {

class ServerCopyProbe {
 public:
  // Asks through `engine` about the file of `state`; both outlive it.
  ServerCopyProbe(CDocWebServices& engine, SessionState& state) : engine_(engine), state_(state) {}

  // A HEAD of the file: its length (0 when unknown). After a change of our
  // own the engine adopts the answer's tags where the content stayed. A
  // failed HEAD gives 0, or with `raise` raises RequestFailure.
  std::uint64_t QueryServerFileSize(bool raise);
  // A HEAD of the file: whether the server's copy is no longer the one the
  // local copy was downloaded as (false when that is not known).
  bool ChangedSinceDownload();
  // Whether someone else changed the content of the server's copy, which a
  // HEAD just found at `size` with the tags `current`. The tags decide where
  // they can; a tag that moved while the date and the size stayed (a change
  // of the item alone, or a save of the same size within the same second)
  // is settled by the content: the server's copy is read and its digest
  // compared with the known one. The same content is adopted under its new
  // tags.
  bool ContentChanged(std::uint64_t size, const FileVersionTags& current);

 private:
  CDocWebServices& engine_;
  SessionState& state_;

  // After a change of our own to the item: whether the server's copy, found
  // at `size` with the tags `current`, may still hold the content the
  // session knows (an unchanged ETag or date says so; where neither does,
  // the content is compared).
  bool SameContentAfterOwnChange(std::uint64_t size, const FileVersionTags& current);
  // Whether the server's copy, read whole, still holds the known content.
  bool StillHoldsKnownContent();
  // The digest of the server's copy, read whole; nothing when it could not
  // be read. The known version of the file stays as it was.
  std::optional<ContentDigest> DigestOfServerCopy();
};

}  // namespace tarnwick
