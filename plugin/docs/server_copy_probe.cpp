// Whether the server's copy of a document is still the one the session
// knows: the length and tags a HEAD gives and, where they cannot tell, the
// digest of the content.
#include "plugin/docs/server_copy_probe.h"

#include "plugin/net/request_failure.h"

namespace tarnwick {

bool ServerCopyProbe::ChangedSinceDownload() {
  const FileVersionTags known = engine_.fileVersion();
  // Right after a change of our own (a check-in keeping the document
  // checked out) the next look adopts the tags anyway.
  if (known.Empty() || engine_.adoptNextFileVersion()) return false;
  const std::uint64_t size = QueryServerFileSize(false);
  if (engine_.answerVersion().Empty()) return false;
  return ContentChanged(size, engine_.answerVersion());
}

bool ServerCopyProbe::SameContentAfterOwnChange(std::uint64_t size, const FileVersionTags& current) {
  const FileVersionTags known = engine_.fileVersion();
  const bool etags = !known.etag.empty() && !current.etag.empty();
  if (etags && !NameDifferentVersions(known, current)) return true;
  if (SameContentAfterItemChange(known, current)) return true;
  // Where the date follows the item, only the content tells.
  const std::optional<ContentDigest>& content = state_.serverCopy.content;
  if (content && size != 0 && size != content->length()) return false;
  return StillHoldsKnownContent();
}

bool ServerCopyProbe::ContentChanged(std::uint64_t size, const FileVersionTags& current) {
  const FileVersionTags known = engine_.fileVersion();
  const std::uint64_t knownSize = state_.serverCopy.size;
  if (size != 0 && knownSize != 0 && size != knownSize) return true;
  if (!NameDifferentVersions(known, current)) {
    // Dates alone, and the version known was fetched in the second it was
    // made: a save of the same size within that second shows in the
    // content only.
    const bool etags = !known.etag.empty() && !current.etag.empty();
    if (etags || !known.ServedInTheSecondItWasMade() || !state_.serverCopy.content) return false;
  } else if (!known.lastModified.empty() && !current.lastModified.empty() &&
             known.lastModified != current.lastModified) {
    return true;
  }
  if (!StillHoldsKnownContent()) return true;
  // The same content under these tags (or seen after its second passed).
  engine_.SetFileVersion(current, false);
  return false;
}

bool ServerCopyProbe::StillHoldsKnownContent() {
  const std::optional<ContentDigest>& content = state_.serverCopy.content;
  if (!content) return false;
  const std::optional<ContentDigest> now = DigestOfServerCopy();
  return now && *now == *content;
}

std::optional<ContentDigest> ServerCopyProbe::DigestOfServerCopy() {
  const FileVersionTags known = engine_.fileVersion();
  const bool adopt = engine_.adoptNextFileVersion();
  DigestSink sink;
  int read = 0;
  try {
    engine_.OpenSession(false);
    read = engine_.Download(engine_.BuildHeaders(u""), state_.address.ServerPathOfFile(), sink);
  } catch (const RequestFailure&) {
    read = 0;
  }
  // A download makes its answer the known version; this one only looks.
  engine_.SetFileVersion(known, adopt);
  if (!read) return std::nullopt;
  return sink.digest();
}

std::uint64_t ServerCopyProbe::QueryServerFileSize(bool raise) {
  engine_.OpenSession(false);
  engine_.SetRawBody({});
  if (engine_.SendRequest(u"HEAD", engine_.BuildHeaders({}), state_.address.ServerPathOfFile())) {
    const std::uint64_t size = engine_.contentLength();
    const CDocWebServices::OwnChange own = engine_.pendingOwnChange();
    const FileVersionTags known = engine_.fileVersion();
    const FileVersionTags answer = engine_.answerVersion();
    const std::uint64_t knownSize = state_.serverCopy.size;
    // A change of our own moved the tags on; a change of the content by
    // someone else before it must still show at the next save.
    bool adopt = own == CDocWebServices::OwnChange::kContent;
    if (own == CDocWebServices::OwnChange::kItem)
      adopt = (size == 0 || knownSize == 0 || size == knownSize) && SameContentAfterOwnChange(size, answer);
    if (adopt) {
      engine_.SetFileVersion(answer, false);
    } else if (own == CDocWebServices::OwnChange::kItem) {
      engine_.SetFileVersion(known, false);
    }
    return size;
  }
  if (raise) throw RequestFailure(0);
  return 0;
}

}  // namespace tarnwick
