// The cache of recent documents: copies of documents opened from a server,
// kept after they close so that they open when the server cannot be
// reached, each with its record (document_cache_record.h) and the work
// that waits for the server (uploads, property changes, check-ins asked
// for).
//
// Two private folders (0700) hold it: copies that are the server's content
// in the cache folder ($XDG_CACHE_HOME/varnex/documents), which the user
// may empty; copies with edits and every queue of work in the state folder
// ($XDG_STATE_HOME/varnex/pending), which holds the user's work. Unlike the
// temporary folder, both last across restarts of the machine. An entry is
// a record "NAME.record" and its copy "NAME.REVISION.pdf". Every change is
// written aside, put on the disk and renamed over the old record, so a
// crash (kill -9, power loss) leaves the old record or the new one. Work
// on the cache holds a lock (the state folder's "lock"), so two processes
// never change it at once.
//
// The cache is bounded by size and age: entries unused for longer than
// the age go, and while all copies together are larger than the size the
// entries used longest ago go, never one that holds work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin/net/document_cache_record.h"

namespace platform::system {
class FileLock;
}

namespace tarnwick {

struct CacheFolders {
  std::string copies;   // ending in "/"
  std::string pending;  // ending in "/"
};

struct CacheLimits {
  std::uint64_t maxBytes = 500ull * 1024 * 1024;
  std::int64_t maxAgeSeconds = 30ll * 24 * 60 * 60;
};

struct CacheEntry {
  CachedDocument document;
  std::u16string copyPath;  // empty when the entry has no copy
};

class DocumentCache {
 public:
  // The folders from the environment: $XDG_CACHE_HOME and $XDG_STATE_HOME
  // when they hold absolute paths, else ~/.cache and ~/.local/state.
  // Nothing when there is no home.
  static std::optional<CacheFolders> DefaultFolders();

  explicit DocumentCache(CacheFolders folders, CacheLimits limits = {});
  ~DocumentCache();
  DocumentCache(const DocumentCache&) = delete;
  DocumentCache& operator=(const DocumentCache&) = delete;

  enum class Outcome { kDone, kHoldsWork, kNotFound, kFailed };

  // Keeps a copy of the file at `copyPath` as the cached copy of
  // `document.url`, in place of the one before, then keeps to the limits.
  // kHoldsWork (nothing changed) when the entry there holds work: a server
  // copy never replaces the user's. kFailed with `error` set when it could
  // not be written; the entry before stays.
  Outcome Store(const CachedDocument& document, const std::u16string& copyPath, std::uint32_t& error);

  // The entry of the document at `url`, in any of its spellings.
  std::optional<CacheEntry> Find(const std::u16string& url);

  // The user's save without the server: the file at `editedPath` becomes
  // the entry's copy and one upload waits (a later save joins the upload
  // already waiting). The upload's id; nothing with `error` set (or 0 when
  // there is no such entry) when it could not be written.
  std::optional<std::uint64_t> SaveEdits(const std::u16string& url, const std::u16string& editedPath,
                                         std::uint32_t& error);
  // Queues `work` (its id and, when 0, its time set here); an upload
  // joins the one already waiting. Its id, nothing when it could not be
  // written.
  std::optional<std::uint64_t> Queue(const std::u16string& url, PendingWork work);
  // The work is done: it leaves the queue. A finished upload leaves a copy
  // that is the server's content.
  Outcome Finish(const std::u16string& url, std::uint64_t id);
  // The work failed this time and stays queued.
  Outcome NoteFailure(const std::u16string& url, std::uint64_t id, const std::u16string& error);
  // The user dropped the work. A dropped upload drops the edited copy with
  // it; the entry goes when nothing else is left in it.
  Outcome Discard(const std::u16string& url, std::uint64_t id);
  // Changes the record (the server's tags after an upload, the columns as
  // read again, the time of an open) as `change` says.
  Outcome Update(const std::u16string& url, const std::function<void(CachedDocument&)>& change);

  // Every entry that holds work, oldest work first.
  std::vector<CacheEntry> EntriesWithWork();

  // Evicts what is past the limits and clears what crashed writes left.
  void Trim();

 private:
  struct Located;
  struct CopyChange;
  std::unique_ptr<platform::system::FileLock> Lock(std::uint32_t& error);
  std::vector<Located> ReadFolder(const std::string& folder) const;
  std::vector<Located> Winners();
  std::optional<Located> Locate(const std::u16string& url);
  // Writes `document` as the entry `before` (null: a new one) in the folder
  // its work calls for, with its copy changed as `copy` says; the old
  // record and copy go once the new record stands.
  bool Commit(const Located* before, CachedDocument document, const CopyChange& copy, std::uint32_t& error);
  void Remove(const Located& entry);
  void TrimLocked();
  void Sweep(const std::vector<Located>& winners);
  // Changes the work `id` of the entry of `url`; `change` answers whether
  // the entry's copy goes with it.
  Outcome ChangeWork(const std::u16string& url, std::uint64_t id,
                     const std::function<bool(CachedDocument&, std::size_t index)>& change);
  CacheEntry EntryOf(const Located& located) const;

  CacheFolders folders_;
  CacheLimits limits_;
};

}  // namespace tarnwick
