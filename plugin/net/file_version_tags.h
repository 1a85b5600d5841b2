// What a server says identifies one version of a file: its ETag and its
// Last-Modified date, as the answer headers gave them.
#pragma once

#include <string>

namespace tarnwick {

struct FileVersionTags {
  std::u16string etag;
  std::u16string lastModified;
  // The answer's Date: no part of the version, but when it is the second
  // of Last-Modified, another save within that second keeps the date.
  std::u16string served = {};
  bool Empty() const { return etag.empty() && lastModified.empty(); }
  bool ServedInTheSecondItWasMade() const { return !lastModified.empty() && served == lastModified; }
};

// Whether the server's copy is another than the one the local copy is,
// for every server this client meets:
//  - Servers move the ETag on every change of the content, and many also on
//    changes of the item alone (a check-out, a check-in, a property update,
//    a restore); Last-Modified moves with the content only.
//  - A move of the tags that one of our own changes of the item explains is
//    adopted at the next look at the file, but only while Last-Modified and
//    the size stayed (SameContentAfterItemChange): a change someone else
//    made before ours still shows.
//  - Any other move is someone else's change: the save asks. Without the
//    item's own history that includes a change of someone else's that
//    touched only the item; Last-Modified has whole seconds only, so it
//    cannot tell that from a save of the same size within the same second.
//  - So: true when `known` and `current` both name a version and they are
//    not the same one: by ETag when both have one, else by Last-Modified.
//    Nothing known on either side is no evidence of a change. The caller
//    adds the size: a different size is always a change.
// A weak tag ("W/...", given by some servers for a file changed within the
// last second) names the same version as its strong form.
inline std::u16string StrongFormOf(const std::u16string& etag) {
  return etag.compare(0, 2, u"W/") == 0 ? etag.substr(2) : etag;
}

inline bool NameDifferentVersions(const FileVersionTags& known, const FileVersionTags& current) {
  if (!known.etag.empty() && !current.etag.empty())
    return StrongFormOf(known.etag) != StrongFormOf(current.etag);
  if (!known.lastModified.empty() && !current.lastModified.empty())
    return known.lastModified != current.lastModified;
  return false;
}

// After a change of our own to the item alone: whether `current` may still
// hold the content of `known` (Last-Modified, where both have it, stayed).
inline bool SameContentAfterItemChange(const FileVersionTags& known, const FileVersionTags& current) {
  return known.lastModified.empty() || current.lastModified.empty() ||
         known.lastModified == current.lastModified;
}

}  // namespace tarnwick
