// What the cache of recent documents keeps beside each copy: where the
// document came from, what the server said of it when it was downloaded,
// the library's columns as last read, and the work waiting for the server.
// The module gives the texts; the cache keeps them as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

enum class CheckOutState { kNone, kToUser, kToOther };

struct TextField {
  std::u16string name;
  std::u16string value;
  bool operator==(const TextField&) const = default;
};

// A property edited without the server: the value it was made against and
// the one the user wants.
struct PropertyChange {
  std::u16string column;
  std::u16string before;
  std::u16string after;
  bool operator==(const PropertyChange&) const = default;
};

enum class PendingKind { kUpload, kPropertyChanges, kCheckIn };

struct PendingWork {
  std::uint64_t id = 0;  // given by the cache, never used twice for a document
  PendingKind kind = PendingKind::kUpload;
  std::int64_t since = 0;  // queued, seconds since 1970
  std::uint32_t attempts = 0;
  std::u16string lastError;             // why the last attempt failed
  std::vector<PropertyChange> changes;  // kPropertyChanges
  std::vector<TextField> details;       // what else the work needs (a check-in's comment and kind)
  bool operator==(const PendingWork&) const = default;
};

struct CachedDocument {
  std::u16string url;
  // The server's tags and size of the copy as downloaded (or as last
  // uploaded).
  std::u16string etag;
  std::u16string lastModified;
  std::uint64_t size = 0;
  std::int64_t downloaded = 0;  // seconds since 1970
  std::int64_t used = 0;        // last stored or opened; the oldest goes first
  CheckOutState checkOut = CheckOutState::kNone;
  std::u16string checkedOutBy;
  std::vector<TextField> columns;  // the library's columns and values as last read
  bool holdsEdits = false;         // the copy has edits the server has not
  std::vector<PendingWork> pending;
  std::uint64_t nextWorkId = 1;
  bool operator==(const CachedDocument&) const = default;
};

// Whether the entry holds the user's work: it is then never evicted and
// never replaced by a server copy.
bool HoldsWork(const CachedDocument& document);

// A record as it is stored: the document, the name of its copy in its
// folder (empty: no copy) and the revision, which grows with every write
// (of two records of one document the higher one stands).
struct StoredRecord {
  CachedDocument document;
  std::string copyName;
  std::uint64_t revision = 0;
  bool operator==(const StoredRecord&) const = default;
};

// The text of a record and back: nothing when the text is not a whole
// record (a torn write, another program's file, an unknown line). Any
// text in any field comes back as it was (a lone surrogate as U+FFFD).
std::string EncodeCacheRecord(const StoredRecord& record);
std::optional<StoredRecord> DecodeCacheRecord(std::string_view text);

// The address as the cache compares it: scheme and host without their
// case, the scheme's own port dropped, the path decoded once (so
// "Shared%20Documents" and "Shared Documents" are one), no fragment.
std::u16string CacheKeyOf(const std::u16string& url);

}  // namespace tarnwick
