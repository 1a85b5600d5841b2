// The documents this process keeps for when their server cannot be
// reached: a closed document's copy as downloaded goes into the cache of
// recent documents (document_cache.h), and an open without the server
// takes it back from there. The facts come in plain terms, so that the
// sessions of docs/ need not know the cache's records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/net/file_version_tags.h"

namespace tarnwick {

enum class OfflineCheckOut { kNobody, kMe, kAnotherUser };

// What a session knew of its document when it closed.
struct ClosedDocument {
  std::u16string url;
  FileVersionTags version;  // of the download
  std::uint64_t size = 0;
  std::int64_t downloaded = 0;  // seconds since 1970; 0: now
  OfflineCheckOut checkOut = OfflineCheckOut::kNobody;
  std::u16string checkedOutBy;
  std::vector<std::pair<std::u16string, std::u16string>> columns;  // name, value
};

// A cached copy taken for an open without the server.
struct OfflineCopy {
  std::u16string localPath;     // a local copy of this process, its record "downloaded"
  std::int64_t downloaded = 0;  // when the server's content was fetched, seconds since 1970
  OfflineCheckOut checkOut = OfflineCheckOut::kNobody;
  std::u16string checkedOutBy;
};

// Keeps the file at `localPath` as the cached copy of `document`. False
// when there is no cache (no home) or it could not be written; a copy
// that holds the user's work is never replaced.
bool KeepClosedDocument(const ClosedDocument& document, const std::u16string& localPath);

// The cached copy of the document at `url` copied into a new local copy
// of this process; nothing when there is none or it could not be copied.
std::optional<OfflineCopy> TakeOfflineCopy(const std::u16string& url);

// The user asked to work without the server: $VARNEX_OFFLINE set to
// anything but "" or "0" (varnex --offline sets it).
bool OfflineRequested();

// `seconds` (since 1970) as the local date and time "YYYY-MM-DD HH:MM".
std::u16string LocalDateText(std::int64_t seconds);

}  // namespace tarnwick
