// What a server says identifies one version of a file: its ETag and its
// Last-Modified date, as the answer headers gave them.
#pragma once

#include <string>

namespace tarnwick {

struct FileVersionTags {
  std::u16string etag;
  std::u16string lastModified;
  bool Empty() const { return etag.empty() && lastModified.empty(); }
};

// True when `known` and `current` both name a version and they are not the
// same one: by ETag when both have one, else by Last-Modified. Nothing
// known on either side is no evidence of a change.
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

}  // namespace tarnwick
