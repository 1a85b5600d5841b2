// The cache of recent documents: records as text, one entry per address
// in any spelling, the bound (size, age, oldest first, never the user's
// work), the queue of work, and writes that a crash cuts short.
#include "plugin/net/document_cache.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/clock.h"
#include "platform/system/local_disk.h"
#include "platform/system/temp_directory.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

namespace sys = platform::system;
namespace fs = std::filesystem;

// Both addresses are in the decoded spelling, with a plain space. The last segment also shows in
// names on disk: the crash test expects "Report.record" and "Report.2.pdf", so a change of kReport
// has to be carried over there.
const char16_t kReport[] = u"http://sp/sites/demo/Shared Documents/Report.pdf";
const char16_t kPlan[] = u"http://sp/sites/demo/Shared Documents/Plan.pdf";

// Every kind of text a server or a user can put in a field.
const std::u16string kHostileTexts[] = {
    u"",
    u"plain",
    u"two\nlines\r\nand a\ttab",
    u"100% \"quoted\" %41 %zz %",
    std::u16string(u"nul\0inside", 10),
    u"end",
    u"\nend\n",
    u"work 1\tupload\t0\t0",
    u"\u202eevil\u202c \u4e2d\u6587 R\u00e9sum\u00e9 \U0001F600",
    u"\x1b[31mred\x1b[0m \x07 \x7f",
    std::u16string(20000, u'x'),
};

// A document with its fields filled and three kinds of waiting work. The order matters: the
// round-trip test reaches the upload, the property changes and the check-in as pending[0], [1] and
// [2]. The ids 4 to 6 stay below nextWorkId.
CachedDocument RichDocument() {
  CachedDocument document;
  document.url = kReport;
  document.etag = u"\"{1D2F0C5E-0000-4000-8000-000000000001},3\"";
  document.lastModified = u"Tue, 07 May 2024 10:11:12 GMT";
  document.size = 123456789012ull;
  document.downloaded = 1715076672;
  document.used = 1715080000;
  document.checkOut = CheckOutState::kToUser;
  document.checkedOutBy = u"TARNWICK\\alice";
  document.columns = {{u"Title", u"Quarterly report"}, {u"Department", u"3;#Sales"}};
  document.holdsEdits = true;
  document.nextWorkId = 7;
  PendingWork upload;
  upload.id = 4;
  upload.kind = PendingKind::kUpload;
  upload.since = 1715080001;
  upload.attempts = 2;
  upload.lastError = u"The server sp cannot be reached.";
  PendingWork properties;
  properties.id = 5;
  properties.kind = PendingKind::kPropertyChanges;
  properties.since = 1715080002;
  properties.changes = {{u"Title", u"Quarterly report", u"Q2 report"}, {u"Owner", u"", u"bob"}};
  PendingWork checkIn;
  checkIn.id = 6;
  checkIn.kind = PendingKind::kCheckIn;
  checkIn.since = 1715080003;
  checkIn.details = {{u"comment", u"done"}, {u"type", u"1"}};
  document.pending = {upload, properties, checkIn};
  return document;
}

TEST(CacheRecordTest, EveryFieldComesBackWhateverItHolds) {
  for (const std::u16string& text : kHostileTexts) {
    StoredRecord record{RichDocument(), "Report.3.pdf", 3};
    CachedDocument& d = record.document;
    // Appended rather than assigned, so the address stays one even when the text is empty.
    d.url += text;
    d.etag = d.lastModified = d.checkedOutBy = text;
    d.columns.push_back({text, text});
    d.pending[0].lastError = text;
    d.pending[1].changes.push_back({text, text, text});
    d.pending[2].details.push_back({text, text});
    record.copyName = Utf8FromUtf16(text) + ".3.pdf";
    const std::string encoded = EncodeCacheRecord(record);
    EXPECT_EQ(DecodeCacheRecord(encoded), record) << encoded.substr(0, 200);
  }
  // The plain shapes of a record: no edits, no work and an empty copy name, which is how an entry
  // without a copy looks.
  for (const CheckOutState state : {CheckOutState::kNone, CheckOutState::kToUser, CheckOutState::kToOther}) {
    StoredRecord record{RichDocument(), "", 1};
    record.document.checkOut = state;
    record.document.holdsEdits = false;
    record.document.pending.clear();
    EXPECT_EQ(DecodeCacheRecord(EncodeCacheRecord(record)), record);
  }
  // A lone surrogate cannot be written as UTF-8: it comes back replaced.
  StoredRecord record{RichDocument(), "", 1};
  record.document.etag = u"a\xd800z";
  const std::optional<StoredRecord> decoded = DecodeCacheRecord(EncodeCacheRecord(record));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->document.etag, u"a\ufffdz");
}

TEST(CacheRecordTest, ATextCutShortOrNotOursIsNoRecord) {
  // The cuts below run from no bytes at all to all but the last one, so even a record that lacks
  // only its final newline has to be refused.
  const std::string whole = EncodeCacheRecord({RichDocument(), "Report.3.pdf", 3});
  // A write torn at any byte.
  for (std::size_t length = 0; length < whole.size(); ++length)
    EXPECT_EQ(DecodeCacheRecord(whole.substr(0, length)), std::nullopt) << length;
  // Most texts below carry the right heading and the closing "end", so that the one line between
  // them is the only ground for refusal: an unknown field, a number with a sign or a trailing
  // space, half an escape, a work id of 0, or a work line one value short.
  const std::string heading = "Tarnwick cached document\n";
  const std::string notRecords[] = {
      whole + "more\n",
      heading + "colour blue\nend\n",
      heading + "size twelve\nend\n",
      heading + "size -1\nend\n",
      heading + "size 12 \nend\n",
      heading + "edits maybe\nend\n",
      heading + "check-out somebody\nend\n",
      heading + "etag %4\nend\n",
      heading + "column only-a-name\nend\n",
      heading + "work-error before any work\nend\n",
      heading + "work 1\tsing\t0\t0\nend\n",
      heading + "work 0\tupload\t0\t0\nend\n",
      heading + "work 1\tupload\t0\nend\n",
      "Another program's file\nend\n",
  };
  for (const std::string& text : notRecords) EXPECT_EQ(DecodeCacheRecord(text), std::nullopt) << text;
}

TEST(CacheRecordTest, OneKeyForEverySpellingOfAnAddress) {
  // The "%" before ".pdf" starts no valid escape and stands for itself, so this spelling has to
  // meet the one written "100%25".
  const char16_t kDecoded[] = u"http://sp/sites/demo/Shared Documents/R\u00e9sum\u00e9 100%.pdf";
  const char16_t* const same[] = {
      u"http://sp/sites/demo/Shared%20Documents/R%C3%A9sum%C3%A9%20100%25.pdf",
      u"http://sp/sites/demo/Shared%20Documents/R%c3%a9sum%c3%a9%20100%25.pdf",
      u"HTTP://SP:80/sites/demo/Shared Documents/R\u00e9sum\u00e9 100%.pdf",
      u"http://sp/sites/demo/Shared Documents/R\u00e9sum\u00e9 100%.pdf#page=2",
  };
  for (const char16_t* spelling : same)
    EXPECT_EQ(CacheKeyOf(spelling), CacheKeyOf(kDecoded)) << Utf8FromUtf16(spelling);
  // Each differs from the decoded address in one thing that makes it another document: the scheme,
  // the port, the host, an escaped slash or the unaccented letters.
  const char16_t* const others[] = {
      u"https://sp/sites/demo/Shared Documents/R\u00e9sum\u00e9 100%.pdf",
      u"http://sp:8080/sites/demo/Shared Documents/R\u00e9sum\u00e9 100%.pdf",
      u"http://other/sites/demo/Shared Documents/R\u00e9sum\u00e9 100%.pdf",
      // An escaped "/" names one segment, not two.
      u"http://sp/sites/demo/Shared Documents%2FR\u00e9sum\u00e9 100%.pdf",
      u"http://sp/sites/demo/Shared Documents/Resume 100%.pdf",
  };
  for (const char16_t* other : others)
    EXPECT_NE(CacheKeyOf(other), CacheKeyOf(kDecoded)) << Utf8FromUtf16(other);
  // 443 is left out for https as 80 is for http; the host's case does not count here either.
  EXPECT_EQ(CacheKeyOf(u"https://SP:443/x.pdf"), CacheKeyOf(u"https://sp/x.pdf"));
}

// Gives each test an empty folder tree of its own and a clock that moves only when the test
// changes now_, so ages and the order of use do not depend on how fast the test runs.
class DocumentCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tarnwick-cache-XXXXXX";
    // mkdtemp writes the name it chose over the X's in place, so root_ can be taken from the
    // pattern only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
    // Neither folder exists yet; the cache makes them, parents included. Both end in a slash
    // because the tests append file names directly.
    folders_ = {root_ + "cache/varnex/documents/", root_ + "state/varnex/pending/"};
    // The function reads now_ at each call, so a plain ++now_ moves the cache's time. It holds a
    // pointer to the fixture and must be taken out again before the fixture goes.
    sys::SetClockForTesting([this] { return now_; });
  }
  void TearDown() override {
    sys::SetClockForTesting({});
    // Keeps a fault left armed from striking the disk calls of a later test.
    sys::ArmDiskFault({});
    fs::remove_all(root_);
  }

  // A file holding `bytes`, as a local copy the host wrote.
  std::u16string LocalFile(const std::string& name, const std::string& bytes) {
    const std::string path = root_ + name;
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before its path is returned. A file of the same name is overwritten, which lets
    // StoreCopy use "download.pdf" again and again.
    std::ofstream(path, std::ios::binary) << bytes;
    return Utf16FromUtf8(path);
  }
  // A file that cannot be opened reads as an empty string, not as an error, so compare the result
  // with text that is not empty.
  static std::string Read(const std::u16string& path) {
    std::ifstream file(Utf8FromUtf16(path), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static CachedDocument Document(const std::u16string& url) {
    CachedDocument document;
    document.url = url;
    document.etag = u"\"{A},1\"";
    return document;
  }
  // Stores a copy of `url` holding `bytes`, `now_` seconds on.
  void StoreCopy(DocumentCache& cache, const std::u16string& url, const std::string& bytes) {
    std::uint32_t error = 0;
    EXPECT_EQ(cache.Store(Document(url), LocalFile("download.pdf", bytes), error),
              DocumentCache::Outcome::kDone)
        << error;
  }
  // Carries no id: the cache gives one when the work is queued, starting at 1 for a new entry.
  static PendingWork PropertyWork() {
    PendingWork work;
    work.kind = PendingKind::kPropertyChanges;
    work.changes = {{u"Title", u"old", u"new"}};
    return work;
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Files(const std::string& folder) {
    // Sorted so that the lists can be compared whole, whatever order the folder yields its names
    // in.
    std::vector<std::string> names = sys::DirectoryEntries(folder);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Looking an entry up does not count as using it: the age test calls this at 100 seconds and
  // still expects the report to go at 101.
  static bool Cached(DocumentCache& cache, const std::u16string& url) { return cache.Find(url).has_value(); }

  std::string root_;
  CacheFolders folders_;
  std::int64_t now_ = 1'700'000'000;
};

TEST_F(DocumentCacheTest, FoundByAnySpellingOfItsAddress) {
  DocumentCache cache(folders_);
  StoreCopy(cache, u"http://sp/sites/demo/Shared%20Documents/R%C3%A9sum%C3%A9.pdf", "encoded");
  StoreCopy(cache, u"http://sp/sites/demo/Shared Documents/Quarterly Plan.pdf", "decoded");
  const std::optional<CacheEntry> first =
      cache.Find(u"http://SP/sites/demo/Shared Documents/R\u00e9sum\u00e9.pdf");
  ASSERT_TRUE(first);
  EXPECT_EQ(Read(first->copyPath), "encoded");
  const std::optional<CacheEntry> second =
      cache.Find(u"http://sp/sites/demo/Shared%20Documents/Quarterly%20Plan.pdf");
  ASSERT_TRUE(second);
  EXPECT_EQ(Read(second->copyPath), "decoded");
  EXPECT_FALSE(Cached(cache, u"http://sp/sites/demo/Shared Documents/Other.pdf"));
  // Stored again in the other spelling, it replaces its copy.
  StoreCopy(cache, u"http://sp/sites/demo/Shared Documents/R\u00e9sum\u00e9.pdf", "again");
  EXPECT_EQ(Read(cache.Find(u"http://sp/sites/demo/Shared%20Documents/R%C3%A9sum%C3%A9.pdf")->copyPath),
            "again");
  // Three stores were made for two addresses. A fifth file would mean that the replaced copy was
  // left behind.
  EXPECT_EQ(Files(folders_.copies).size(), 4u);  // two records, two copies
}

TEST_F(DocumentCacheTest, TheRecordIsTheCallersAsGiven) {
  DocumentCache cache(folders_);
  CachedDocument document = RichDocument();
  document.holdsEdits = false;
  document.pending.clear();
  std::uint32_t error = 0;
  ASSERT_EQ(cache.Store(document, LocalFile("download.pdf", "%PDF"), error), DocumentCache::Outcome::kDone);
  const std::optional<CacheEntry> entry = cache.Find(kReport);
  ASSERT_TRUE(entry);
  // Store sets this one field from the clock, 1,700,000,000 in place of the caller's
  // 1,715,080,000. The others, the download time and the next work id among them, have to come
  // back untouched.
  document.used = now_;  // stored now
  EXPECT_EQ(entry->document, document);
}

TEST_F(DocumentCacheTest, FoldersArePrivateAndSurviveTheTemporaryFolder) {
  DocumentCache cache(folders_);
  StoreCopy(cache, kReport, "bytes");
  // Searching backwards from position 0 can match only at the start, so this asks whether the path
  // begins with the cache folder.
  EXPECT_EQ(cache.Find(kReport)->copyPath.rfind(Utf16FromUtf8(folders_.copies), 0), 0u);
  for (const std::string& folder :
       {root_ + "cache", folders_.copies, root_ + "state", root_ + "state/varnex", folders_.pending}) {
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
    // The mask leaves the permission bits alone: read, write and enter for the owner, nothing for
    // anybody else. The parents are in the list because the cache makes those too.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

TEST_F(DocumentCacheTest, DefaultFoldersFollowTheEnvironment) {
  // A null value means that the variable is unset. In the last case the state folder alone is
  // known, and with no home to derive the cache folder from there is no answer at all, rather than
  // half of one.
  struct Case {
    const char* cache;
    const char* state;
    const char* home;
    std::optional<CacheFolders> folders;
  };
  const Case cases[] = {
      {"/c", "/s/", "/h", CacheFolders{"/c/varnex/documents/", "/s/varnex/pending/"}},
      // A relative or empty setting is no setting.
      {"relative", "", "/h", CacheFolders{"/h/.cache/varnex/documents/", "/h/.local/state/varnex/pending/"}},
      {nullptr, nullptr, "/h",
       CacheFolders{"/h/.cache/varnex/documents/", "/h/.local/state/varnex/pending/"}},
      {nullptr, "/s", nullptr, std::nullopt},
  };
  const auto set = [](const char* name, const char* value) {
    value ? setenv(name, value, 1) : unsetenv(name);
  };
  const char* home = std::getenv("HOME");
  // Copied because changing the environment may invalidate the pointer getenv returned. Afterwards
  // `home` is only tested for null, never read through.
  const std::string savedHome = home ? home : "";
  for (const Case& c : cases) {
    set("XDG_CACHE_HOME", c.cache);
    set("XDG_STATE_HOME", c.state);
    set("HOME", c.home);
    const std::optional<CacheFolders> folders = DocumentCache::DefaultFolders();
    ASSERT_EQ(folders.has_value(), c.folders.has_value()) << c.home;
    if (folders) {
      EXPECT_EQ(folders->copies, c.folders->copies);
      EXPECT_EQ(folders->pending, c.folders->pending);
    }
  }
  unsetenv("XDG_CACHE_HOME");
  unsetenv("XDG_STATE_HOME");
  set("HOME", home ? savedHome.c_str() : nullptr);
}

TEST_F(DocumentCacheTest, TheSizeBoundEvictsTheOldestThatHoldNoWork) {
  // Copies of 100 bytes in a cache of 350: the one used longest ago goes,
  // but not one with work waiting.
  DocumentCache cache(folders_, CacheLimits{350, 1000000});
  const std::u16string urls[] = {u"http://sp/a.pdf", u"http://sp/b.pdf", u"http://sp/c.pdf",
                                 u"http://sp/d.pdf", u"http://sp/e.pdf"};
  StoreCopy(cache, urls[0], std::string(100, 'a'));
  // Makes the oldest entry one that may not be evicted. Its 100 bytes still count towards the
  // bound: without them b, c and d would come to 300, and nothing would have to go.
  ASSERT_TRUE(cache.Queue(urls[0], PropertyWork()));
  for (int i = 1; i < 3; ++i) {
    ++now_;
    StoreCopy(cache, urls[i], std::string(100, 'x'));
  }
  // Opened again: b is newer than c now.
  ++now_;
  // Use now runs a, c, b from oldest to newest. Storing d brings the total to 400 against 350; a
  // is held by its work, so c goes and 300 remain.
  ASSERT_EQ(cache.Update(urls[1], [&](CachedDocument& d) { d.used = now_; }), DocumentCache::Outcome::kDone);
  ++now_;
  StoreCopy(cache, urls[3], std::string(100, 'x'));
  EXPECT_TRUE(Cached(cache, urls[0]));   // oldest, but holds work
  EXPECT_FALSE(Cached(cache, urls[2]));  // oldest without work
  EXPECT_TRUE(Cached(cache, urls[1]));
  // The property change was this entry's first work, hence id 1. Finishing it makes the entry
  // evictable but evicts nothing by itself: 300 bytes fit, and only storing e, at 400, pushes it
  // out.
  EXPECT_TRUE(Cached(cache, urls[3]));
  // Its work done, the oldest goes first.
  ASSERT_EQ(cache.Finish(urls[0], 1), DocumentCache::Outcome::kDone);
  cache.Trim();
  EXPECT_TRUE(Cached(cache, urls[0]));  // within the size
  ++now_;
  StoreCopy(cache, urls[4], std::string(100, 'x'));
  EXPECT_FALSE(Cached(cache, urls[0]));
  for (const int kept : {1, 3, 4}) EXPECT_TRUE(Cached(cache, urls[kept])) << kept;
}

TEST_F(DocumentCacheTest, TheAgeBoundEvictsWhatWasNotUsedForLong) {
  // A mebibyte is far more than these few bytes need, so only the age of 100 seconds can evict
  // here.
  DocumentCache cache(folders_, CacheLimits{1 << 20, 100});
  StoreCopy(cache, kReport, "report");
  StoreCopy(cache, kPlan, "plan");
  std::uint32_t error = 0;
  ASSERT_TRUE(cache.SaveEdits(kPlan, LocalFile("edited.pdf", "plan, edited"), error)) << error;
  now_ += 100;
  cache.Trim();
  EXPECT_TRUE(Cached(cache, kReport));  // exactly the age: stays
  // Now 101 seconds since the report was stored, one past the bound. The plan is just as old but
  // holds an edit that is not yet uploaded.
  now_ += 1;
  cache.Trim();
  EXPECT_FALSE(Cached(cache, kReport));
  // Edits not on the server stay however old.
  now_ += 1000000;
  cache.Trim();
  EXPECT_EQ(Read(cache.Find(kPlan)->copyPath), "plan, edited");
}

TEST_F(DocumentCacheTest, ACopyWithWorkIsNeverReplacedByTheServers) {
  DocumentCache cache(folders_);
  StoreCopy(cache, kReport, "server");
  std::uint32_t error = 0;
  ASSERT_TRUE(cache.SaveEdits(kReport, LocalFile("edited.pdf", "edits"), error));
  // The refusal has an outcome of its own, so the caller can tell it from a disk error. Replacing
  // the copy would destroy edits that the server does not have.
  EXPECT_EQ(cache.Store(Document(kReport), LocalFile("download.pdf", "newer server"), error),
            DocumentCache::Outcome::kHoldsWork);
  EXPECT_EQ(Read(cache.Find(kReport)->copyPath), "edits");
}

TEST_F(DocumentCacheTest, EditsAndTheirUploadLiveInTheStateFolderUntilSent) {
  DocumentCache cache(folders_);
  StoreCopy(cache, kReport, "server");
  std::uint32_t error = 0;
  const std::optional<std::uint64_t> first =
      cache.SaveEdits(kReport, LocalFile("e1.pdf", "first save"), error);
  ++now_;
  const std::optional<std::uint64_t> second =
      cache.SaveEdits(kReport, LocalFile("e2.pdf", "second save"), error);
  ASSERT_TRUE(first && second);
  // Two saves, one upload: of the last bytes, waiting since the first.
  EXPECT_EQ(*first, *second);
  CacheEntry entry = *cache.Find(kReport);
  ASSERT_EQ(entry.document.pending.size(), 1u);
  // The first save was made one second before the clock's present value. The second save changes
  // the bytes to send but not the time the upload has been waiting since.
  EXPECT_EQ(entry.document.pending[0].since, now_ - 1);
  EXPECT_TRUE(entry.document.holdsEdits);
  EXPECT_EQ(Read(entry.copyPath), "second save");
  EXPECT_EQ(entry.copyPath.rfind(Utf16FromUtf8(folders_.pending), 0), 0u);
  // The record has moved along with the copy, so nothing of the entry is left in the folder for
  // what can be downloaded again.
  EXPECT_EQ(Files(folders_.copies), std::vector<std::string>{});
  // A failure is noted and the upload stays.
  ASSERT_EQ(cache.NoteFailure(kReport, *first, u"refused"), DocumentCache::Outcome::kDone);
  entry = *cache.Find(kReport);
  EXPECT_EQ(entry.document.pending[0].attempts, 1u);
  EXPECT_EQ(entry.document.pending[0].lastError, u"refused");
  // Sent: the copy is the server's content and goes back to the cache.
  ASSERT_EQ(cache.Finish(kReport, *first), DocumentCache::Outcome::kDone);
  // The id went with the work, so finishing it twice changes nothing and says so.
  EXPECT_EQ(cache.Finish(kReport, *first), DocumentCache::Outcome::kNotFound);
  entry = *cache.Find(kReport);
  EXPECT_FALSE(entry.document.holdsEdits);
  EXPECT_EQ(Read(entry.copyPath), "second save");
  EXPECT_EQ(entry.copyPath.rfind(Utf16FromUtf8(folders_.copies), 0), 0u);
  // The lock file belongs to the folder, not to an entry, and stays when the last work is done.
  EXPECT_EQ(Files(folders_.pending), std::vector<std::string>{"lock"});
  // Ids are not used again.
  const std::optional<std::uint64_t> next = cache.Queue(kReport, PropertyWork());
  // The entry keeps its count of ids even with no work waiting, so an id held from the finished
  // upload cannot come to name this new item.
  ASSERT_TRUE(next);
  EXPECT_GT(*next, *first);
}

TEST_F(DocumentCacheTest, WorkQueuedInOrderAndDroppedAtTheUsersWord) {
  DocumentCache cache(folders_);
  StoreCopy(cache, kReport, "server");
  PendingWork checkIn;
  checkIn.kind = PendingKind::kCheckIn;
  checkIn.details = {{u"comment", u"offline\nedits"}};
  const std::optional<std::uint64_t> properties = cache.Queue(kReport, PropertyWork());
  const std::optional<std::uint64_t> checkInId = cache.Queue(kReport, checkIn);
  std::uint32_t error = 0;
  const std::optional<std::uint64_t> upload = cache.SaveEdits(kReport, LocalFile("e.pdf", "edits"), error);
  ASSERT_TRUE(properties && checkInId && upload);
  // Work can be queued only for a document the cache already has; an unknown address gets no id
  // and no entry.
  EXPECT_FALSE(cache.Queue(u"http://sp/unknown.pdf", PropertyWork()));
  std::vector<CacheEntry> waiting = cache.EntriesWithWork();
  // One entry with three items in it: the list is by document, not by item.
  ASSERT_EQ(waiting.size(), 1u);
  std::vector<PendingKind> kinds;
  for (const PendingWork& work : waiting[0].document.pending) kinds.push_back(work.kind);
  // The items stand in the order they were queued. The upload comes last because the save was made
  // last, not because of its kind.
  EXPECT_EQ(kinds, (std::vector<PendingKind>{PendingKind::kPropertyChanges, PendingKind::kCheckIn,
                                             PendingKind::kUpload}));
  EXPECT_EQ(waiting[0].document.pending[1].details, checkIn.details);
  // A dropped upload takes the edited copy with it; the rest waits.
  ASSERT_EQ(cache.Discard(kReport, *upload), DocumentCache::Outcome::kDone);
  CacheEntry entry = *cache.Find(kReport);
  // The edits had taken the place of the server's bytes, so there is no earlier copy to go back
  // to. The entry stays without one, for the sake of the two items still waiting.
  EXPECT_EQ(entry.copyPath, u"");
  EXPECT_EQ(entry.document.pending.size(), 2u);
  ASSERT_EQ(cache.Discard(kReport, *properties), DocumentCache::Outcome::kDone);
  ASSERT_EQ(cache.Discard(kReport, *checkInId), DocumentCache::Outcome::kDone);
  // Nothing left in it: the entry goes.
  EXPECT_FALSE(Cached(cache, kReport));
  EXPECT_EQ(Files(folders_.pending), std::vector<std::string>{"lock"});
  EXPECT_EQ(Files(folders_.copies), std::vector<std::string>{});
}

// The Nth disk call of a change fails, for every N and every kind of call,
// as a full disk or a crash would end it: the entry is the one before or
// the one after, its copy the bytes its record says, and nothing written
// aside stays.
TEST_F(DocumentCacheTest, AWriteThatFailsAnywhereLeavesTheOldEntryOrTheNew) {
  // One operation to interrupt: `run` returns whether the cache reported success, and `bytesAfter`
  // is what the copy must hold if it did.
  struct Change {
    const char* name;
    bool workBefore;  // the entry holds work (it is in the state folder) before
    std::function<bool(DocumentCache&, const std::u16string& edited)> run;
    const char* bytesAfter;
  };
  const auto queue = [](DocumentCache& c, const std::u16string&) {
    return c.Queue(kReport, PropertyWork()).has_value();
  };
  // "queue" starts from an entry in the cache folder, which has to move to the state folder;
  // "queue more" starts from one that is already there. The two take different paths through the
  // disk calls.
  const Change changes[] = {
      {"queue", false, queue, "server"},
      {"queue more", true, queue, "server"},
      {"save", false,
       [](DocumentCache& c, const std::u16string& edited) {
         std::uint32_t error = 0;
         return c.SaveEdits(kReport, edited, error).has_value();
       },
       "edits"},
  };
  const sys::DiskStep steps[] = {sys::DiskStep::kWrite, sys::DiskStep::kSync, sys::DiskStep::kClose,
                                 sys::DiskStep::kRename};
  int round = 0;
  for (const Change& change : changes) {
    for (const sys::DiskStep step : steps) {
      // Ends early, at the first N the change does not reach; 20 is only a ceiling on the search.
      for (std::uint64_t nth = 1; nth <= 20; ++nth) {
        // Fresh folders for each round, so what one failure leaves cannot help or disturb the
        // next.
        const std::string base = root_ + "round" + std::to_string(++round) + "/";
        DocumentCache cache({base + "cache/", base + "state/"});
        StoreCopy(cache, kReport, "server");
        if (change.workBefore) {
          ASSERT_TRUE(cache.Queue(kReport, PropertyWork()));
        }
        const CacheEntry before = *cache.Find(kReport);
        const std::u16string edited = LocalFile("e.pdf", "edits");
        // Armed only after the setup, so the count begins with the change's own disk calls. It is
        // disarmed again before the lookups below, which must not be hit.
        sys::ArmDiskFault({step, nth, EIO});
        const bool done = change.run(cache, edited);
        const bool fired = sys::DiskFaultFired();
        sys::ArmDiskFault({});
        // What is written is on the disk before the record names it.
        if (step == sys::DiskStep::kSync && nth == 1) {
          // Success after a failed first sync would mean that the result of the sync was ignored.
          EXPECT_FALSE(done) << change.name;
        }
        const std::optional<CacheEntry> after = cache.Find(kReport);
        ASSERT_TRUE(after) << change.name << " " << nth;
        // Success is allowed even when the fault fired, but then the new entry must be there in
        // full. A change that reports failure must have altered nothing, down to the next work id.
        if (done) {
          EXPECT_EQ(after->document.pending.size(), before.document.pending.size() + 1)
              << change.name << " " << nth;
          EXPECT_EQ(Read(after->copyPath), change.bytesAfter) << change.name << " " << nth;
        } else {
          EXPECT_EQ(after->document, before.document) << change.name << " " << nth;
          EXPECT_EQ(Read(after->copyPath), "server") << change.name << " " << nth;
        }
        for (const std::string& folder : {base + "cache/", base + "state/"}) {
          for (const std::string& name : Files(folder))
            EXPECT_EQ(name.find(".new"), std::string::npos) << name << " " << change.name << " " << nth;
        }
        // Past the change's last call of this kind: nothing more to fail.
        if (!fired) {
          // No call failed, so the change has no excuse. This round also shows that the rounds
          // before it covered every call of this kind.
          EXPECT_TRUE(done) << change.name;
          break;
        }
      }
    }
  }
}

TEST_F(DocumentCacheTest, WhatACrashLeftIsClearedAndTheLaterRecordStands) {
  DocumentCache cache(folders_);
  StoreCopy(cache, kReport, "server");
  // Storing was revision 1; queueing makes revision 2 and moves the entry to the state folder,
  // with its copy as "Report.2.pdf".
  ASSERT_TRUE(cache.Queue(kReport, PropertyWork()));
  const std::string record = folders_.pending + "Report.record";
  std::ifstream in(record, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  // A move to the cache folder that a crash cut short: the record there is
  // older (revision 1 against 2), and a torn write and a copy nobody names
  // are left beside.
  std::optional<StoredRecord> older = DecodeCacheRecord(whole);
  ASSERT_TRUE(older);
  // This record can be read and names a copy that exists, so only the lower revision tells that it
  // is out of date. Were it chosen, the queued property change would be lost.
  older->revision = 1;
  older->document.pending.clear();
  older->copyName = "Report.1.pdf";
  std::ofstream(folders_.copies + "Report.record", std::ios::binary) << EncodeCacheRecord(*older);
  std::ofstream(folders_.copies + "Report.1.pdf", std::ios::binary) << "older";
  std::ofstream(record + ".new", std::ios::binary) << whole.substr(0, whole.size() / 2);
  std::ofstream(folders_.pending + "Report.9.pdf", std::ios::binary) << "never named";
  // Another program's file is not the cache's to remove.
  std::ofstream(folders_.copies + "notes.pdf", std::ios::binary) << "mine";

  // Looked up before Trim, so the right record has to win while the leftovers are still there.
  const std::optional<CacheEntry> entry = cache.Find(kReport);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->document.pending.size(), 1u);
  EXPECT_EQ(Read(entry->copyPath), "server");
  cache.Trim();
  EXPECT_EQ(Files(folders_.copies), std::vector<std::string>{"notes.pdf"});
  // "Report.9.pdf" is gone despite its higher number: what the standing record names decides, not
  // the number. "notes.pdf" stays in the other folder because it does not have the form of a
  // copy's name.
  EXPECT_EQ(Files(folders_.pending), (std::vector<std::string>{"Report.2.pdf", "Report.record", "lock"}));
}

TEST_F(DocumentCacheTest, AnUnreadableRecordKeepsItsCopy) {
  DocumentCache cache(folders_);
  StoreCopy(cache, kReport, "server");  // makes the folders
  // The heading and the end are in order, but the line between is of an unknown kind, so the
  // record cannot be decoded. Nobody can then say which copy it names, and a copy of the same stem
  // must not be treated as left over.
  std::ofstream(folders_.pending + "Future.record", std::ios::binary)
      << "Tarnwick cached document\nnew-kind x\nend\n";
  std::ofstream(folders_.pending + "Future.4.pdf", std::ios::binary) << "edits of a later version";
  cache.Trim();
  EXPECT_TRUE(sys::PathExists(folders_.pending + "Future.4.pdf"));
  EXPECT_TRUE(sys::PathExists(folders_.pending + "Future.record"));
}

// Killed at any moment while it queues work, a process leaves a record
// that holds every item it had been told was queued.
TEST_F(DocumentCacheTest, KilledWhileQueueingNothingAcknowledgedIsLost) {
  {
    // Closed before the fork, so that the child and, later, the parent each open a cache of their
    // own on the same folders.
    DocumentCache cache(folders_);
    StoreCopy(cache, kReport, "server");
  }
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  constexpr int kItems = 200;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    DocumentCache cache(folders_);
    for (int i = 0; i < kItems; ++i) {
      const std::optional<std::uint64_t> id = cache.Queue(kReport, PropertyWork());
      // _exit skips the fixture's TearDown and the test runner's own ending, which must run in the
      // parent only.
      if (!id) _exit(1);
      const std::uint64_t told = *id;
      // Sent only after Queue has returned, so each id in the pipe stands for work the cache has
      // acknowledged. A write this small goes into a pipe whole, so the kill cannot leave half an
      // id.
      if (write(acks[1], &told, sizeof told) != sizeof told) _exit(1);
    }
    _exit(0);
  }
  // With the parent's writing end open, the last reads would never see the end of the pipe and
  // would wait forever.
  close(acks[1]);
  std::uint64_t last = 0;
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
  // After 20 of the 200 acknowledgements the child is most likely in the middle of a change.
  // Should it have finished already, the checks below still hold.
  kill(child, SIGKILL);
  int status = 0;
  // Once the child is gone no further id can arrive, so draining the pipe gives the final count.
  waitpid(child, &status, 0);
  // What was acknowledged before the kill was read.
  std::uint64_t more = 0;
  while (read(acks[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) last = more;
  close(acks[0]);
  DocumentCache cache(folders_);
  const std::optional<CacheEntry> entry = cache.Find(kReport);
  ASSERT_TRUE(entry);
  const std::vector<PendingWork>& pending = entry->document.pending;
  // Ids start at 1, so the last one acknowledged is also the number of items: 57 read means at
  // least 57 kept. There may be more, as the kill can fall between storing an item and telling of
  // it.
  ASSERT_GE(pending.size(), last);
  // Checks that nothing is missing or doubled on the way: the ids have to run 1, 2, 3 and on
  // without a gap.
  for (std::size_t i = 0; i < pending.size(); ++i) EXPECT_EQ(pending[i].id, i + 1);
}

}  // namespace
}  // namespace tarnwick
