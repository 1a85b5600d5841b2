/*
 * Translates between the plain facts a session has about its document and the records of the
 * document cache, and copies file content from the cache into this process's own local copies. On
 * closing, the facts and the file go to the cache's Store. On opening without the server, the
 * cache entry is looked up, its file is copied into a fresh local copy, and the entry is marked as
 * used. Both directions share one cache object, made at first use.
 */
#include "plugin/net/offline_copies.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/temp_directory.h"
#include "plugin/net/document_cache.h"
#include "plugin/net/local_copies.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace sys = platform::system;

namespace {

// Null when there is no home to keep it in.
DocumentCache* ProcessCache() {
  // Built by the first call and kept until the process ends. A null result is kept too: when no
  // folders were found the first time, later calls do not look again.
  static const std::unique_ptr<DocumentCache> cache = []() -> std::unique_ptr<DocumentCache> {
    std::optional<CacheFolders> folders = DocumentCache::DefaultFolders();
    if (!folders) return nullptr;
    return std::make_unique<DocumentCache>(std::move(*folders));
  }();
  return cache.get();
}

// The two enums are mapped by hand in both directions, so a new state needs a case here and in
// SessionCheckOut; without one it turns into "nobody".
CheckOutState CacheCheckOut(OfflineCheckOut state) {
  switch (state) {
    case OfflineCheckOut::kMe:
      return CheckOutState::kToUser;
    case OfflineCheckOut::kAnotherUser:
      return CheckOutState::kToOther;
    case OfflineCheckOut::kNobody:
      break;
  }
  return CheckOutState::kNone;
}

OfflineCheckOut SessionCheckOut(CheckOutState state) {
  switch (state) {
    case CheckOutState::kToUser:
      return OfflineCheckOut::kMe;
    case CheckOutState::kToOther:
      return OfflineCheckOut::kAnotherUser;
    case CheckOutState::kNone:
      break;
  }
  return OfflineCheckOut::kNobody;
}

// Copies `from` to `to`, which exists (its record written); false when
// any of it could not be read or written.
bool CopyContent(const std::string& from, const std::string& to) {
  std::uint32_t error = 0;
  auto source = sys::InputFile::Open(from, error);
  if (!source) return false;
  auto target = sys::OutputFile::Create(to, error);
  if (!target) return false;
  // With full reads, a file of 150000 bytes goes over in blocks of 65536, 65536 and 18928; the
  // next read gets 0 bytes, which ends the loop.
  std::vector<char> block(64 * 1024);
  for (;;) {
    std::size_t got = 0;
    if (!source->Read(block.data(), block.size(), got)) return false;
    if (got == 0) break;
    if (!target->Write(block.data(), got)) return false;
  }
  // The result of closing counts as well, since a write error may show only when the file is
  // closed.
  return target->Close();
}

}  // namespace

bool KeepClosedDocument(const ClosedDocument& closed, const std::u16string& localPath) {
  DocumentCache* cache = ProcessCache();
  if (cache == nullptr || localPath.empty()) return false;
  CachedDocument document;
  document.url = closed.url;
  document.etag = closed.version.etag;
  document.lastModified = closed.version.lastModified;
  document.size = closed.size;
  document.downloaded = closed.downloaded;
  document.checkOut = CacheCheckOut(closed.checkOut);
  document.checkedOutBy = closed.checkedOutBy;
  for (const auto& [name, value] : closed.columns) document.columns.push_back({name, value});
  std::uint32_t error = 0;
  return cache->Store(document, localPath, error) == DocumentCache::Outcome::kDone;
}

std::optional<OfflineCopy> TakeOfflineCopy(const std::u16string& url) {
  DocumentCache* cache = ProcessCache();
  if (cache == nullptr) return std::nullopt;
  const std::optional<CacheEntry> entry = cache->Find(url);
  // An entry can exist without a copy of the content; its facts alone are not enough to open
  // anything.
  if (!entry || entry->copyPath.empty()) return std::nullopt;
  LocalCopies& copies = LocalCopies::Process();
  std::uint32_t error = 0;
  // Marked as a download until the whole content is there: a crash midway
  // never leaves a part passing for the server's content.
  const std::u16string path = copies.NewCopyPath(url, error, CopyState::kDownloading);
  if (path.empty()) return std::nullopt;
  // The state changes only after the whole copy succeeded, because || stops at the first failure.
  // Either failure removes the new copy with its record.
  if (!CopyContent(Utf8FromUtf16(entry->copyPath), Utf8FromUtf16(path)) ||
      !copies.SetCopyState(path, CopyState::kDownloaded)) {
    copies.Discard(path);
    return std::nullopt;
  }
  // Opened again: the last to be evicted.
  cache->Update(url, [](CachedDocument& document) { document.used = sys::SecondsSinceEpoch(); });
  // `downloaded` remains the time of the fetch from the server; only the cache's `used` moved to
  // now.
  return OfflineCopy{path, entry->document.downloaded, SessionCheckOut(entry->document.checkOut),
                     entry->document.checkedOutBy};
}

bool OfflineRequested() {
  const char* given = std::getenv("VARNEX_OFFLINE");
  // Only the exact text "0" switches it off: "false" or "00" still asks for offline work.
  return given != nullptr && given[0] != '\0' && std::string_view(given) != "0";
}

std::u16string LocalDateText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (localtime_r(&time, &parts) == nullptr) return {};
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return Utf16FromUtf8(text);
}

}  // namespace tarnwick
