/*
 * Keeps copies of documents on disk, each described by a record file, in two folders: one for
 * entries that hold unfinished work, one for the rest. An operation takes the lock file, reads the
 * records anew, changes a copy of the document's data and passes it to Commit. Commit writes the
 * new copy, then the record, and only then deletes what the old record named. A crash in between
 * therefore leaves surplus files or two records of one document; Winners chooses by revision, and
 * Sweep clears the surplus when the cache is trimmed.
 */
#include "plugin/net/document_cache.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/system/clock.h"
#include "platform/system/process_folder.h"
#include "platform/system/temp_directory.h"
#include "plugin/net/temp_file_names.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace sys = platform::system;

namespace {

constexpr std::string_view kRecordSuffix = ".record";
constexpr std::string_view kAsideSuffix = ".new";
constexpr std::string_view kCopySuffix = ".pdf";
constexpr char kLockName[] = "lock";
// A larger record file is treated as unreadable, before any memory is set aside for it.
constexpr std::size_t kMaxRecordBytes = 16 * 1024 * 1024;
// Room for the suffixes within a file name's 255 bytes.
constexpr std::size_t kMaxStemBytes = 120;
constexpr int kMaxNumberedNames = 1000;
constexpr std::size_t kCopyBlock = 256 * 1024;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// $NAME when it is an absolute path, else $HOME/`fallback`; empty when
// there is neither.
std::string BaseFolder(const char* name, const char* fallback) {
  if (const char* given = std::getenv(name); given != nullptr && given[0] == '/') return given;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/" + fallback;
}

// A lone "/" stays, so the root does not become an empty path.
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Makes `folder` private, and its missing parents too (0700, as the XDG
// folders are made); parents that exist are left as they are.
bool EnsureFolder(const std::string& folder, std::uint32_t& error) {
  const std::string path = WithoutSlash(folder);
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string parent = path.substr(0, slash);
    // Climbs until a parent exists and makes the folders on the way back down. For
    // "/home/u/.cache/varnex/documents/" with only "/home/u" present, that is .cache, varnex and
    // documents in turn.
    if (!sys::PathExists(parent) && !EnsureFolder(parent, error)) return false;
  }
  return sys::MakePrivateDirectory(path, &error);
}

// The name stem of a document's entry: its file name, short enough.
std::string StemOf(const std::u16string& url) {
  std::string stem = Utf8FromUtf16(TempFileStem(url));
  if (stem.size() <= kMaxStemBytes) return stem;
  // stem[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves back,
  // so no character is split: if a two-byte character starts at 119, the cut goes from 120 to 119.
  std::size_t cut = kMaxStemBytes;
  while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
  return stem.substr(0, cut);
}

// A file that cannot be opened, is too large, fails to read or does not decode gives nothing.
// Callers must not take that for "no record": Sweep spares the copies that belong to such a name.
std::optional<StoredRecord> ReadRecordFile(const std::string& path) {
  std::uint32_t error = 0;
  auto file = sys::InputFile::Open(path, error);
  if (!file || file->Size() > kMaxRecordBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(file->Size()), '\0');
  std::size_t got = 0;
  if (!file->Read(text.data(), text.size(), got)) return std::nullopt;
  text.resize(got);
  return DecodeCacheRecord(text);
}

// Writes `text` aside, on the disk, and renames it over `path`.
bool WriteDurably(const std::string& folder, const std::string& path, const std::string& text,
                  std::uint32_t& error) {
  const std::string aside = path + std::string(kAsideSuffix);
  auto file = sys::OutputFile::Create(aside, error);
  if (!file) return false;
  // The bytes must be on the disk before the rename. Otherwise a crash could leave `path` naming
  // an incomplete record where a good one stood.
  if (!file->Write(text.data(), text.size()) || !file->Sync() || !file->Close()) {
    error = file->error();
    sys::RemoveFile(aside);
    return false;
  }
  if (!sys::ReplaceFile(aside, path)) {
    error = sys::kErrorWriteFault;
    sys::RemoveFile(aside);
    return false;
  }
  // The rename is a change of the folder, so the folder needs its own sync to make it last.
  sys::SyncDirectory(folder);
  return true;
}

// Copies the file `from` to the new file `to`, on the disk; nothing is
// left at `to` when that failed.
bool CopyDurably(const std::string& from, const std::string& to, std::uint32_t& error) {
  auto source = sys::InputFile::Open(from, error);
  if (!source) return false;
  // Commit puts a new revision into the name, so a file already there is a leftover of a commit
  // that did not complete.
  if (sys::PathExists(to)) sys::RemoveFile(to);
  auto target = sys::OutputFile::Create(to, error);
  if (!target) return false;
  std::vector<std::uint8_t> block(kCopyBlock);
  for (;;) {
    std::size_t got = 0;
    if (!source->Read(block.data(), block.size(), got)) {
      error = source->error();
      break;
    }
    // A read of zero bytes is the end of the source. The copy counts as made only when both the
    // sync and the close succeed.
    if (got == 0) {
      if (target->Sync() && target->Close()) return true;
      error = target->error();
      break;
    }
    if (!target->Write(block.data(), got)) {
      error = target->error();
      break;
    }
  }
  // Gives up the open target before its file is removed.
  target.reset();
  sys::RemoveFile(to);
  return false;
}

// "NAME.REVISION.pdf" as NAME; nothing for another name.
std::optional<std::string> EntryNameOfCopy(const std::string& file) {
  if (!EndsWith(file, kCopySuffix)) return std::nullopt;
  const std::string stem = file.substr(0, file.size() - kCopySuffix.size());
  // The last dot counts, since a name may have dots of its own: "report.2024.3.pdf" belongs to the
  // entry "report.2024". A name without a numeric revision belongs to no entry, and Sweep then
  // leaves the file alone.
  const std::size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) return std::nullopt;
  if (!std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dot) + 1, stem.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return stem.substr(0, dot);
}

// The time the oldest waiting work was queued.
std::int64_t OldestWork(const CachedDocument& document) {
  // 0 stands for "none seen yet" and is also the result when nothing is pending.
  std::int64_t oldest = 0;
  for (const PendingWork& work : document.pending) {
    if (oldest == 0 || work.since < oldest) oldest = work.since;
  }
  return oldest;
}

std::optional<std::size_t> IndexOfWork(const CachedDocument& document, std::uint64_t id) {
  for (std::size_t i = 0; i < document.pending.size(); ++i) {
    if (document.pending[i].id == id) return i;
  }
  return std::nullopt;
}

// SaveEdits and Queue both look here before adding an upload, so neither adds a second one to a
// document.
std::optional<std::size_t> IndexOfUpload(const CachedDocument& document) {
  for (std::size_t i = 0; i < document.pending.size(); ++i) {
    if (document.pending[i].kind == PendingKind::kUpload) return i;
  }
  return std::nullopt;
}

}  // namespace

// One record found in a folder; `record` is nothing when it is unreadable.
struct DocumentCache::Located {
  // Ends in a slash: the paths below are joined without adding one.
  std::string folder;
  std::string name;
  std::optional<StoredRecord> record;
  // Stays empty when the record is unreadable, since the address is known only from the record.
  std::u16string key;

  std::string RecordPath() const { return folder + name + std::string(kRecordSuffix); }
  // Empty when there is no record or the record names no copy; callers test for that before
  // touching the file.
  std::string CopyPath() const {
    return record && !record->copyName.empty() ? folder + record->copyName : std::string();
  }
};

// What a commit does with the entry's copy.
struct DocumentCache::CopyChange {
  // kKeep still copies the file when the entry changes folders. kDrop leaves the new record
  // without a copy name, and Commit then deletes the old file.
  enum class Kind { kKeep, kReplace, kDrop } kind = Kind::kKeep;
  std::string from;  // kReplace: the file whose bytes become the copy
};

std::optional<CacheFolders> DocumentCache::DefaultFolders() {
  const std::string cache = BaseFolder("XDG_CACHE_HOME", ".cache");
  const std::string state = BaseFolder("XDG_STATE_HOME", ".local/state");
  // Both folders are needed, so without a usable HOME this succeeds only when both XDG variables
  // hold absolute paths.
  if (cache.empty() || state.empty()) return std::nullopt;
  return CacheFolders{WithoutSlash(cache) + "/varnex/documents/", WithoutSlash(state) + "/varnex/pending/"};
}

DocumentCache::DocumentCache(CacheFolders folders, CacheLimits limits)
    : folders_(std::move(folders)), limits_(limits) {}

DocumentCache::~DocumentCache() = default;

std::unique_ptr<sys::FileLock> DocumentCache::Lock(std::uint32_t& error) {
  // The lock file lives in the pending folder, so the folders must exist before it can be taken.
  // The caller has to keep the returned object for as long as it reads or changes entries.
  if (!EnsureFolder(folders_.pending, error) || !EnsureFolder(folders_.copies, error)) return nullptr;
  return sys::FileLock::Take(folders_.pending + kLockName, error);
}

// Unreadable records are returned too, without a key: Winners skips them, while Sweep needs to
// know their names. A file ending in ".record.new" does not match the suffix and is passed over.
std::vector<DocumentCache::Located> DocumentCache::ReadFolder(const std::string& folder) const {
  std::vector<Located> found;
  for (const std::string& file : sys::DirectoryEntries(folder)) {
    if (!EndsWith(file, kRecordSuffix)) continue;
    Located located{folder, file.substr(0, file.size() - kRecordSuffix.size()), std::nullopt, {}};
    located.record = ReadRecordFile(folder + file);
    if (located.record) located.key = CacheKeyOf(located.record->document.url);
    found.push_back(std::move(located));
  }
  return found;
}

std::vector<DocumentCache::Located> DocumentCache::Winners() {
  // Of two records of one document (a move between the folders that a
  // crash cut short) the later stands; the state folder's on a tie.
  std::map<std::u16string, Located> best;
  // The order of the folders settles a tie: pending is read last, and `>=` lets its record replace
  // one of the same revision.
  for (const std::string* folder : {&folders_.copies, &folders_.pending}) {
    for (Located& located : ReadFolder(*folder)) {
      if (!located.record) continue;
      // `located` is copied into the map here, not moved, so it is still whole when the next line
      // compares it and perhaps moves it.
      auto [at, added] = best.try_emplace(located.key, located);
      if (!added && located.record->revision >= at->second.record->revision) at->second = std::move(located);
    }
  }
  std::vector<Located> winners;
  for (auto& [key, located] : best) winners.push_back(std::move(located));
  return winners;
}

// Compares keys rather than file names, because a name can be shortened or numbered and does not
// identify a document. The result always has a record, which is why callers use it unchecked.
std::optional<DocumentCache::Located> DocumentCache::Locate(const std::u16string& url) {
  const std::u16string key = CacheKeyOf(url);
  for (Located& located : Winners()) {
    if (located.key == key) return std::move(located);
  }
  return std::nullopt;
}

CacheEntry DocumentCache::EntryOf(const Located& located) const {
  return CacheEntry{located.record->document, Utf16FromUtf8(located.CopyPath())};
}

bool DocumentCache::Commit(const Located* before, CachedDocument document, const CopyChange& copy,
                           std::uint32_t& error) {
  // Decided from the new state and before `document` is moved into the record. An entry changes
  // folders when its first work is queued or its last work ends.
  const std::string& folder = HoldsWork(document) ? folders_.pending : folders_.copies;
  const bool moves = before == nullptr || before->folder != folder;
  std::string name = moves ? std::string() : before->name;
  // A new or moved entry takes the first free name: "report", then "report(1)", "report(2)" and so
  // on. An unreadable record also occupies its name, so it is not overwritten.
  for (int n = 0; name.empty() && n < kMaxNumberedNames; ++n) {
    const std::string candidate = StemOf(document.url) + (n == 0 ? "" : "(" + std::to_string(n) + ")");
    if (!sys::PathExists(folder + candidate + std::string(kRecordSuffix))) name = candidate;
  }
  if (name.empty()) {
    error = sys::kErrorNameTooLong;
    return false;
  }
  StoredRecord record{std::move(document), {}, before ? before->record->revision + 1 : 1};
  const std::string oldCopy = before ? before->CopyPath() : std::string();
  // The revision in the name keeps the new copy apart from the old one. If revision 3 names
  // "report.3.pdf", revision 4 writes "report.4.pdf", and the old record still finds its copy
  // until the new record replaces it.
  const std::string freshCopy = name + "." + std::to_string(record.revision) + std::string(kCopySuffix);
  if (copy.kind == CopyChange::Kind::kReplace) {
    if (!CopyDurably(copy.from, folder + freshCopy, error)) return false;
    record.copyName = freshCopy;
  } else if (copy.kind == CopyChange::Kind::kKeep && !oldCopy.empty()) {
    if (moves && !CopyDurably(oldCopy, folder + freshCopy, error)) return false;
    // Without a move the file keeps its name, so a record of revision 5 may well name
    // "report.4.pdf".
    record.copyName = moves ? freshCopy : before->record->copyName;
  }
  const Located after{folder, name, record, {}};
  if (!WriteDurably(folder, after.RecordPath(), EncodeCacheRecord(record), error)) {
    // Removes only a file made by this call. A copy that was merely kept is still named by the old
    // record, which remains in force.
    if (record.copyName == freshCopy) sys::RemoveFile(folder + freshCopy);
    return false;
  }
  // The new record stands: what the old one named goes.
  if (before != nullptr && moves) {
    // The old record lies in the other folder and was not overwritten. After a crash just before
    // this, both exist, and the higher revision wins.
    Remove(*before);
  } else if (!oldCopy.empty() && oldCopy != after.CopyPath()) {
    // In the same folder the rename already replaced the record, so only a replaced or dropped
    // copy is left to delete.
    sys::RemoveFile(oldCopy);
  }
  return true;
}

void DocumentCache::Remove(const Located& entry) {
  // The record first: a copy without its record is only a leftover.
  sys::RemoveFile(entry.RecordPath());
  // Synced before the copy goes, so that a crash cannot bring back a record whose copy is gone.
  sys::SyncDirectory(entry.folder);
  if (!entry.CopyPath().empty()) sys::RemoveFile(entry.CopyPath());
}

DocumentCache::Outcome DocumentCache::Store(const CachedDocument& document, const std::u16string& copyPath,
                                            std::uint32_t& error) {
  error = 0;
  const auto lock = Lock(error);
  if (!lock) return Outcome::kFailed;
  const std::optional<Located> before = Locate(document.url);
  // A fresh download must not replace a copy that may hold edits not yet sent; the entry stays as
  // it was.
  if (before && HoldsWork(before->record->document)) return Outcome::kHoldsWork;
  CachedDocument stored = document;
  const std::int64_t now = sys::SecondsSinceEpoch();
  stored.used = now;
  if (stored.downloaded == 0) stored.downloaded = now;
  // The counter never goes back while the entry exists, so an id handed out earlier cannot come to
  // mean other work.
  if (before) stored.nextWorkId = std::max(stored.nextWorkId, before->record->document.nextWorkId);
  if (!Commit(before ? &*before : nullptr, std::move(stored),
              {CopyChange::Kind::kReplace, Utf8FromUtf16(copyPath)}, error))
    return Outcome::kFailed;
  // The lock is already held, hence not Trim, which would take it again. The entry just stored is
  // subject to the limits as well.
  TrimLocked();
  return Outcome::kDone;
}

// Leaves the time of use as it is, so a lookup alone does not keep an entry from being evicted.
std::optional<CacheEntry> DocumentCache::Find(const std::u16string& url) {
  std::uint32_t error = 0;
  const auto lock = Lock(error);
  if (!lock) return std::nullopt;
  const std::optional<Located> located = Locate(url);
  if (!located) return std::nullopt;
  return EntryOf(*located);
}

std::optional<std::uint64_t> DocumentCache::SaveEdits(const std::u16string& url,
                                                      const std::u16string& editedPath,
                                                      std::uint32_t& error) {
  error = 0;
  const auto lock = Lock(error);
  if (!lock) return std::nullopt;
  const std::optional<Located> before = Locate(url);
  if (!before) return std::nullopt;
  CachedDocument document = before->record->document;
  const std::int64_t now = sys::SecondsSinceEpoch();
  document.holdsEdits = true;
  document.used = now;
  std::optional<std::size_t> upload = IndexOfUpload(document);
  // A second save before the upload ran keeps the queued work with its id and time; only the copy
  // is replaced. The upload then sends the latest edits.
  if (!upload) {
    PendingWork work;
    work.id = document.nextWorkId++;
    work.kind = PendingKind::kUpload;
    work.since = now;
    document.pending.push_back(std::move(work));
    upload = document.pending.size() - 1;
  }
  // Read now, because the next statement moves `document` away.
  const std::uint64_t id = document.pending[*upload].id;
  if (!Commit(&*before, std::move(document), {CopyChange::Kind::kReplace, Utf8FromUtf16(editedPath)}, error))
    return std::nullopt;
  return id;
}

std::optional<std::uint64_t> DocumentCache::Queue(const std::u16string& url, PendingWork work) {
  std::uint32_t error = 0;
  const auto lock = Lock(error);
  if (!lock) return std::nullopt;
  const std::optional<Located> before = Locate(url);
  if (!before) return std::nullopt;
  CachedDocument document = before->record->document;
  if (work.kind == PendingKind::kUpload) {
    if (const std::optional<std::size_t> upload = IndexOfUpload(document))
      return document.pending[*upload].id;
  }
  work.id = document.nextWorkId++;
  // A time given by the caller is kept, so work can hold its place in the order of
  // EntriesWithWork.
  if (work.since == 0) work.since = sys::SecondsSinceEpoch();
  const std::uint64_t id = work.id;
  document.pending.push_back(std::move(work));
  // The empty CopyChange means kKeep: the copy follows the entry if this work moves it to the
  // pending folder.
  if (!Commit(&*before, std::move(document), {}, error)) return std::nullopt;
  return id;
}

// Runs `change` on a copy of the data while the lock is held, and nothing is stored until it
// returns. Its result tells whether the cached copy must go. kNotFound covers both an unknown
// document and an id that is no longer queued.
DocumentCache::Outcome DocumentCache::ChangeWork(
    const std::u16string& url, std::uint64_t id,
    const std::function<bool(CachedDocument&, std::size_t)>& change) {
  std::uint32_t error = 0;
  const auto lock = Lock(error);
  if (!lock) return Outcome::kFailed;
  const std::optional<Located> before = Locate(url);
  if (!before) return Outcome::kNotFound;
  CachedDocument document = before->record->document;
  const std::optional<std::size_t> index = IndexOfWork(document, id);
  if (!index) return Outcome::kNotFound;
  const bool dropCopy = change(document, *index);
  // Nothing left to keep: no work, no copy.
  if (!HoldsWork(document) && (dropCopy || before->CopyPath().empty())) {
    Remove(*before);
    return Outcome::kDone;
  }
  // Reached with dropCopy set when other work remains: the record stays, without a copy.
  const CopyChange copy{dropCopy ? CopyChange::Kind::kDrop : CopyChange::Kind::kKeep, {}};
  return Commit(&*before, std::move(document), copy, error) ? Outcome::kDone : Outcome::kFailed;
}

DocumentCache::Outcome DocumentCache::Finish(const std::u16string& url, std::uint64_t id) {
  return ChangeWork(url, id, [](CachedDocument& document, std::size_t index) {
    // The server has the edits now.
    if (document.pending[index].kind == PendingKind::kUpload) document.holdsEdits = false;
    // Erased only after the kind was read, since the index names another item, or none,
    // afterwards.
    document.pending.erase(document.pending.begin() + static_cast<std::ptrdiff_t>(index));
    // The copy stays and, once the entry holds no more work, Commit moves it to the folder of
    // evictable copies.
    return false;
  });
}

// The work stays queued under the same id, so a later attempt can still finish or discard it.
DocumentCache::Outcome DocumentCache::NoteFailure(const std::u16string& url, std::uint64_t id,
                                                  const std::u16string& error) {
  return ChangeWork(url, id, [&](CachedDocument& document, std::size_t index) {
    ++document.pending[index].attempts;
    document.pending[index].lastError = error;
    return false;
  });
}

DocumentCache::Outcome DocumentCache::Discard(const std::u16string& url, std::uint64_t id) {
  return ChangeWork(url, id, [](CachedDocument& document, std::size_t index) {
    // Remembered before the erase, which makes the index invalid for this work.
    const bool upload = document.pending[index].kind == PendingKind::kUpload;
    document.pending.erase(document.pending.begin() + static_cast<std::ptrdiff_t>(index));
    if (upload) document.holdsEdits = false;
    // The copy held the dropped edits: it is not the server's content.
    return upload;
  });
}

DocumentCache::Outcome DocumentCache::Update(const std::u16string& url,
                                             const std::function<void(CachedDocument&)>& change) {
  std::uint32_t error = 0;
  const auto lock = Lock(error);
  if (!lock) return Outcome::kFailed;
  const std::optional<Located> before = Locate(url);
  if (!before) return Outcome::kNotFound;
  CachedDocument document = before->record->document;
  change(document);
  // The address names the entry; the cache's own counter stays its own.
  document.url = before->record->document.url;
  // The larger value wins, so `change` may raise the counter for work it queued itself but cannot
  // lower it.
  document.nextWorkId = std::max(document.nextWorkId, before->record->document.nextWorkId);
  return Commit(&*before, std::move(document), {}, error) ? Outcome::kDone : Outcome::kFailed;
}

std::vector<CacheEntry> DocumentCache::EntriesWithWork() {
  std::uint32_t error = 0;
  const auto lock = Lock(error);
  if (!lock) return {};
  std::vector<CacheEntry> entries;
  for (const Located& located : Winners()) {
    if (HoldsWork(located.record->document)) entries.push_back(EntryOf(located));
  }
  // Oldest work first; the stable sort leaves entries of equal age in the key order Winners gave
  // them. A lock that cannot be taken looks like an empty list to the caller.
  std::stable_sort(entries.begin(), entries.end(), [](const CacheEntry& a, const CacheEntry& b) {
    return OldestWork(a.document) < OldestWork(b.document);
  });
  return entries;
}

void DocumentCache::Trim() {
  std::uint32_t error = 0;
  const auto lock = Lock(error);
  if (lock) TrimLocked();
}

// The caller must hold the lock. Sweeps leftovers, removes entries unused for too long, then
// evicts the least recently used until the copies fit. With maxBytes 100 and copies of 60, 50 and
// 40, oldest first, the total of 150 falls to 90 after one eviction and the loop stops. Entries
// with work count towards the total but are not evicted, so it can stay above the limit.
void DocumentCache::TrimLocked() {
  std::vector<Located> winners = Winners();
  Sweep(winners);
  const std::int64_t now = sys::SecondsSinceEpoch();
  std::uint64_t total = 0;
  // Points into `winners`, which must not change size while these are in use.
  std::vector<const Located*> evictable;
  for (const Located& located : winners) {
    const CachedDocument& document = located.record->document;
    const bool free = !HoldsWork(document);
    if (free && now - document.used > limits_.maxAgeSeconds) {
      Remove(located);
      continue;
    }
    if (!located.CopyPath().empty()) total += sys::FileLength(located.CopyPath()).value_or(0);
    if (free) evictable.push_back(&located);
  }
  std::sort(evictable.begin(), evictable.end(), [](const Located* a, const Located* b) {
    if (a->record->document.used != b->record->document.used)
      return a->record->document.used < b->record->document.used;
    // The path decides between equal times, so the order does not vary from run to run.
    return a->RecordPath() < b->RecordPath();
  });
  for (const Located* located : evictable) {
    if (total <= limits_.maxBytes) break;
    // The length is read before Remove deletes the file. The minimum keeps the unsigned total from
    // wrapping if the file's length is no longer what was added.
    total -= std::min(total, sys::FileLength(located->CopyPath()).value_or(0));
    Remove(*located);
  }
}

// Works in two steps per folder: first the records that lost against a winner go, then the files
// that no remaining record accounts for. The caller must hold the lock, or the half-written files
// of a running commit would be taken for leftovers.
void DocumentCache::Sweep(const std::vector<Located>& winners) {
  for (const std::string* folder : {&folders_.copies, &folders_.pending}) {
    // The copy each record of this folder names; an unreadable record
    // keeps every copy of its name (it may hold the user's work).
    std::map<std::string, std::string> named;
    for (const Located& located : ReadFolder(*folder)) {
      // Compared by folder and name, because ReadFolder builds new objects that share nothing with
      // those in `winners`.
      const bool stands = std::any_of(winners.begin(), winners.end(), [&](const Located& winner) {
        return winner.folder == located.folder && winner.name == located.name;
      });
      if (located.record && !stands) {
        Remove(located);  // an older record of a document that moved
        continue;
      }
      // "*" marks an unreadable record; copy names made by Commit end in ".pdf", so it cannot be
      // mistaken for one.
      named[located.name] = located.record ? located.record->copyName : "*";
    }
    for (const std::string& file : sys::DirectoryEntries(*folder)) {
      if (EndsWith(file, std::string(kRecordSuffix) + std::string(kAsideSuffix))) {
        sys::RemoveFile(*folder + file);  // a write a crash cut short
        continue;
      }
      const std::optional<std::string> owner = EntryNameOfCopy(file);
      if (!owner) continue;
      const auto record = named.find(*owner);
      // If the record names "report.4.pdf", both "report.3.pdf" and "report.5.pdf" go: one was
      // replaced, the other belongs to a commit whose record was never written. A copy without any
      // record goes too.
      if (record == named.end() || (record->second != "*" && record->second != file))
        sys::RemoveFile(*folder + file);
    }
  }
}

}  // namespace tarnwick
