// Local copies: each process's own folder, kept copies and their records,
// and what ended processes left behind.
#include "plugin/net/local_copies.h"

#include <algorithm>
#include <map>

#include "platform/system/local_disk.h"
#include "platform/system/process_folder.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

namespace sys = platform::system;

// Holds a raw space, unlike an escaped URL, so the record has to give it back exactly as it was.
const char16_t kReportUrl[] = u"http://sp/sites/demo/Shared Documents/Report.pdf";

TEST(SourceRecordTest, AnyUrlAndStateComeBackAndOddTextIsNoRecord) {
  // Chosen to hurt a line-based record: a `%` that could be read as an escape, line breaks that
  // could split the record, control characters, text outside ASCII, and no URL at all.
  const std::u16string urls[] = {
      kReportUrl,
      u"http://sp/lib/100% Plan #2.pdf",
      u"http://sp/lib/two\nlines\r\tand\x7f.pdf",
      u"http://sp/lib/R\u00e9sum\u00e9 \u4e2d.pdf",
      u"",
  };
  for (const std::u16string& url : urls) {
    for (const CopyState state : {CopyState::kDownloading, CopyState::kDownloaded, CopyState::kEdited}) {
      const std::string text = EncodeSourceRecord({url, state});
      // Three line ends are the heading, the source and the state. A line break from the URL
      // written unescaped would make more.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
      EXPECT_EQ(DecodeSourceRecord(text), (SourceRecord{url, state})) << text;
    }
  }
  // In order: no text, no heading, a source line without its line end, an escape cut short, an
  // escape that is not hex, and a wrong key. Each must be refused as a whole, with no partly read
  // URL.
  const char* const notRecords[] = {
      "",
      "source http://sp/x.pdf\n",
      "Tarnwick local copy\nsource http://sp/x.pdf",
      "Tarnwick local copy\nsource http://sp/%4\n",
      "Tarnwick local copy\nsource http://sp/%G0.pdf\n",
      "Tarnwick local copy\nurl http://sp/x.pdf\n",
  };
  for (const char* text : notRecords) EXPECT_EQ(DecodeSourceRecord(text), std::nullopt) << text;
}

// Records of copies made before copies had a state, and states this
// version does not know, read as edited: such a copy is kept.
TEST(SourceRecordTest, ARecordWithoutAKnownStateHoldsEdits) {
  const char* const texts[] = {
      "Tarnwick local copy\nsource http://sp/x.pdf\n",
      "Tarnwick local copy\nsource http://sp/x.pdf\nstate uploading\n",
      "Tarnwick local copy\nsource http://sp/x.pdf\nstate \n",
      "Tarnwick local copy\nsource http://sp/x.pdf\nsomething else\n",
  };
  // The source is still read in each case; only the state falls back. Edited is the choice that
  // loses nothing, because copies in that state are kept after their process has ended.
  for (const char* text : texts)
    EXPECT_EQ(DecodeSourceRecord(text), (SourceRecord{u"http://sp/x.pdf", CopyState::kEdited})) << text;
}

// `LocalCopies::Process()` plays the running program, and further `LocalCopies` objects play other
// processes or a later start. All of them share one temporary directory, which holds a folder for
// each process and one common `kept/` folder.
class LocalCopiesTest : public TransferTest {
 protected:
  // Writes past `LocalCopies`, as a crash or an outside program would leave things. The stream is
  // a temporary, so the file is closed and complete when the statement ends.
  static void WriteFile(const std::u16string& path, const std::string& bytes) {
    std::ofstream(Utf8FromUtf16(path), std::ios::binary) << bytes;
  }
  static bool Exists(const std::u16string& path) { return sys::PathExists(Utf8FromUtf16(path)); }

  // A new local copy of `url` holding `bytes`, saved by the user.
  std::u16string NewCopy(LocalCopies& copies, const std::u16string& url, const std::string& bytes) {
    std::uint32_t error = 0;
    // Failure is an empty path with the reason in `error`. On success the record already exists in
    // the downloading state, so the copy has to be marked as edited after its bytes are written.
    const std::u16string path = copies.NewCopyPath(url, error);
    EXPECT_FALSE(path.empty()) << error;
    WriteFile(path, bytes);
    EXPECT_TRUE(copies.SetCopyState(path, CopyState::kEdited));
    return path;
  }

  std::u16string KeptDirectory16() const { return TempDirectory16() + u"kept/"; }
};

TEST_F(LocalCopiesTest, KeptCopiesMoveWithTheirRecordAndAreNeverOverwritten) {
  LocalCopies& copies = LocalCopies::Process();
  const std::u16string first = NewCopy(copies, kReportUrl, "first edits");
  EXPECT_EQ(first, CopyDirectory16() + u"Report.pdf");
  EXPECT_EQ(ReadWholeFile(first + kSourceRecordSuffix), EncodeSourceRecord({kReportUrl, CopyState::kEdited}));

  // `Keep` returns the new path, and the old one is dead from then on: the file and its record
  // have both moved.
  const std::u16string keptFirst = copies.Keep(first);
  EXPECT_EQ(keptFirst, KeptDirectory16() + u"Report.pdf");
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Exists(first + kSourceRecordSuffix));
  EXPECT_EQ(ReadWholeFile(keptFirst), "first edits");

  // The same document again: its kept copy keeps its name and bytes.
  const std::u16string second = NewCopy(copies, kReportUrl, "second edits");
  const std::u16string keptSecond = copies.Keep(second);
  // `Report.pdf` is taken in the kept folder by the first copy, so the second is numbered and does
  // not replace it.
  EXPECT_EQ(keptSecond, KeptDirectory16() + u"Report(1).pdf");
  EXPECT_EQ(ReadWholeFile(keptFirst), "first edits");
  EXPECT_EQ(ReadWholeFile(keptSecond), "second edits");

  const std::vector<KeptCopy> kept = copies.KeptCopies();
  ASSERT_EQ(kept.size(), 2u);
  // Both copies report the same URL although their file names differ, because it is read from the
  // record and not worked out from the name.
  for (const KeptCopy& copy : kept) EXPECT_EQ(copy.url, kReportUrl);
}

TEST_F(LocalCopiesTest, AKeptCopyIsReclaimedOnceAndRemovedOnlyWhenAsked) {
  LocalCopies& copies = LocalCopies::Process();
  const std::u16string kept = copies.Keep(NewCopy(copies, kReportUrl, "edits"));
  // `rfind` with position 0 can match only at the start, so a result of 0 means the path begins
  // with the kept folder.
  ASSERT_EQ(kept.rfind(KeptDirectory16(), 0), 0u);

  std::uint32_t error = 0;
  // The reverse of `Keep`: the copy and its record move back into this process's own folder and
  // leave the kept folder.
  const std::u16string reclaimed = copies.Reclaim(kept, error);
  EXPECT_EQ(reclaimed, CopyDirectory16() + u"Report.pdf");
  EXPECT_EQ(ReadWholeFile(reclaimed), "edits");
  EXPECT_TRUE(Exists(reclaimed + kSourceRecordSuffix));
  // Taken already (as by another process): gone, not an error.
  EXPECT_EQ(copies.Reclaim(kept, error), u"");
  // An empty path alone does not tell why. With `error` at 0 the copy was simply gone; a caller
  // has to look at both values.
  EXPECT_EQ(error, 0u);

  // Kept again first, since the copy has been back in the process folder since `Reclaim` and
  // `DiscardKept` works on a kept one.
  const std::u16string again = copies.Keep(reclaimed);
  EXPECT_TRUE(copies.DiscardKept(again));
  EXPECT_FALSE(Exists(again));
  EXPECT_FALSE(Exists(again + kSourceRecordSuffix));
  EXPECT_TRUE(copies.KeptCopies().empty());
}

// Two processes of one user: each has its own folder, and one ending does
// not take the other's open document with it.
TEST_F(LocalCopiesTest, EachProcessKeepsItsOwnFolder) {
  // A second object in this test stands for another process and gets a folder of its own, so two
  // copies of the same document do not collide.
  LocalCopies other;
  const std::u16string mine = NewCopy(LocalCopies::Process(), kReportUrl, "mine");
  const std::u16string theirs = NewCopy(other, kReportUrl, "theirs");
  EXPECT_NE(mine, theirs);
  // The copy is discarded before the folder is released, because a folder that still holds a copy
  // is not removed when its process ends.
  other.Discard(theirs);
  other.ReleaseProcessFolder();
  EXPECT_EQ(ReadWholeFile(mine), "mine");
  EXPECT_FALSE(Exists(theirs));
  // The ended one's folder went with it.
  const std::u16string theirFolder = theirs.substr(0, theirs.rfind(u'/'));
  EXPECT_FALSE(Exists(theirFolder));
}

TEST_F(LocalCopiesTest, WhatEndedProcessesLeftIsKeptAndRunningOnesAreLeftAlone) {
  const std::u16string dead = TempDirectory16() + u"process-1-ended/";
  const std::u16string unlocked = TempDirectory16() + u"process-2-nolock/";
  for (const std::u16string& folder : {dead, unlocked}) {
    std::filesystem::create_directory(Utf8FromUtf16(folder));
  }
  // A lock file that nobody holds marks a process that has ended. The other folder has no lock
  // file at all, and both must be swept.
  WriteFile(dead + u"lock", "");
  WriteFile(dead + u"Report.pdf", "crashed during an upload");
  WriteFile(dead + u"Report.pdf.source", EncodeSourceRecord({kReportUrl, CopyState::kEdited}));
  // A record whose copy is missing. There is nothing to keep, so it must not show up in the list.
  WriteFile(dead + u"Gone.pdf.source", EncodeSourceRecord({u"http://sp/lib/Gone.pdf", CopyState::kEdited}));
  // A copy without a record. Its origin is unknown, but the bytes may be the user's, so it is kept
  // with an empty URL.
  WriteFile(unlocked + u"Plan.pdf", "no record");

  std::uint32_t error = 0;
  // A real process folder, held for as long as `running` exists. This is what has to stop the
  // sweep from touching `Live.pdf`.
  auto running = sys::ProcessFolder::Create(tempDirectory_, error);
  ASSERT_NE(running, nullptr) << error;
  const std::u16string live = Utf16FromUtf8(running->path()) + u"Live.pdf";
  WriteFile(live, "open elsewhere");
  const std::u16string mine = NewCopy(LocalCopies::Process(), kReportUrl, "open here");

  LocalCopies nextStart;
  const std::vector<KeptCopy> kept = nextStart.KeptCopies();
  // `Report.pdf` and `Plan.pdf` only. The lone record and the two copies still open do not count.
  ASSERT_EQ(kept.size(), 2u);
  std::map<std::u16string, KeptCopy> byName;
  // Collected by file name, so the checks do not depend on the order in which the copies are
  // listed.
  for (const KeptCopy& copy : kept) byName[copy.path.substr(copy.path.rfind(u'/') + 1)] = copy;
  EXPECT_EQ(ReadWholeFile(byName[u"Report.pdf"].path), "crashed during an upload");
  EXPECT_EQ(byName[u"Report.pdf"].url, kReportUrl);
  EXPECT_EQ(ReadWholeFile(byName[u"Plan.pdf"].path), "no record");
  EXPECT_EQ(byName[u"Plan.pdf"].url, u"");
  EXPECT_FALSE(Exists(dead));
  EXPECT_FALSE(Exists(unlocked));
  EXPECT_EQ(ReadWholeFile(live), "open elsewhere");
  EXPECT_EQ(ReadWholeFile(mine), "open here");

  // A folder that ended with a copy in it waits for the next sweep.
  const std::string runningPath = running->path();
  running.reset();
  EXPECT_TRUE(sys::PathExists(runningPath + "Live.pdf"));
  LocalCopies later;
  // The two from before and `Live.pdf`, which has no record either and is therefore kept too.
  EXPECT_EQ(later.KeptCopies().size(), 3u);
  EXPECT_FALSE(sys::PathExists(runningPath));
}

// A process that ended (kill -9) mid-download or with an unedited copy left
// nothing of the user's: those copies go without a word, and only copies a
// save reached (or whose record predates states) are kept and listed.
TEST_F(LocalCopiesTest, OnlyCopiesHoldingEditsOutliveTheirProcess) {
  struct Left {
    const char16_t* name;
    std::string record;  // empty: no record
    bool kept;
  };
  const std::string http = "http://sp/lib/";
  // One row for each state a record can have, one record without a state line and one copy without
  // a record. Only the first two are known to hold nothing of the user's.
  const Left left[] = {
      {u"Half.pdf", EncodeSourceRecord({u"http://sp/lib/Half.pdf", CopyState::kDownloading}), false},
      {u"Whole.pdf", EncodeSourceRecord({u"http://sp/lib/Whole.pdf", CopyState::kDownloaded}), false},
      {u"Edited.pdf", EncodeSourceRecord({u"http://sp/lib/Edited.pdf", CopyState::kEdited}), true},
      {u"Old.pdf", "Tarnwick local copy\nsource http://sp/lib/Old.pdf\n", true},
      {u"Unknown.pdf", "", true},
  };
  const std::u16string dead = TempDirectory16() + u"process-3-ended/";
  std::filesystem::create_directory(Utf8FromUtf16(dead));
  WriteFile(dead + u"lock", "");
  for (const Left& copy : left) {
    // Every copy gets the same bytes, so only the record can decide which are kept.
    WriteFile(dead + copy.name, "%PDF-1.4 bytes");
    if (!copy.record.empty()) WriteFile(dead + copy.name + kSourceRecordSuffix, copy.record);
  }
  // A record being replaced when the process died.
  WriteFile(dead + u"Edited.pdf.source.new", "Tarnwick local copy\n");

  LocalCopies nextStart;
  std::vector<std::u16string> keptNames;
  for (const KeptCopy& copy : nextStart.KeptCopies())
    keptNames.push_back(copy.path.substr(copy.path.rfind(u'/') + 1));
  // Sorted because the order of the list is not part of what is tested.
  std::sort(keptNames.begin(), keptNames.end());
  EXPECT_EQ(keptNames, (std::vector<std::u16string>{u"Edited.pdf", u"Old.pdf", u"Unknown.pdf"}));
  // The whole folder must go, including the two unedited copies and the half-written
  // `Edited.pdf.source.new`, which must not be taken for a copy.
  EXPECT_FALSE(Exists(dead));
  for (const Left& copy : left) {
    // Checks the disk as well as the list: a copy that was moved to the kept folder but not listed
    // would show here.
    EXPECT_EQ(Exists(KeptDirectory16() + copy.name), copy.kept) << Utf8FromUtf16(copy.name);
  }
}

TEST_F(LocalCopiesTest, AStateChangeReplacesTheRecordWhole) {
  LocalCopies& copies = LocalCopies::Process();
  std::uint32_t error = 0;
  const std::u16string path = copies.NewCopyPath(kReportUrl, error);
  ASSERT_FALSE(path.empty()) << error;
  // The record is there as soon as the path is handed out, so a process that dies during the
  // download leaves a copy known to be incomplete.
  EXPECT_EQ(ReadWholeFile(path + kSourceRecordSuffix),
            EncodeSourceRecord({kReportUrl, CopyState::kDownloading}));
  // Goes to edited and back to downloaded, so a state can also be taken back and is not only
  // raised.
  for (const CopyState state : {CopyState::kDownloaded, CopyState::kEdited, CopyState::kDownloaded}) {
    EXPECT_TRUE(copies.SetCopyState(path, state));
    EXPECT_EQ(ReadWholeFile(path + kSourceRecordSuffix), EncodeSourceRecord({kReportUrl, state}));
    EXPECT_EQ(copies.StateOf(path), state);
    // The new record is written under the `.new` name and then renamed over the old one, so a
    // reader finds either the old or the new record whole. Nothing may stay under the side name.
    EXPECT_FALSE(Exists(path + kSourceRecordSuffix + u".new"));
  }
  // A failed write of the new record leaves the old one.
  sys::ArmDiskFault({sys::DiskStep::kRename, 1, EIO});
  EXPECT_FALSE(copies.SetCopyState(path, CopyState::kEdited));
  // Disarmed before the checks, so the fault cannot hit any later disk step.
  sys::ArmDiskFault({});
  EXPECT_EQ(ReadWholeFile(path + kSourceRecordSuffix),
            EncodeSourceRecord({kReportUrl, CopyState::kDownloaded}));
  EXPECT_FALSE(Exists(path + kSourceRecordSuffix + u".new"));
  EXPECT_EQ(copies.StateOf(path), CopyState::kDownloaded);
  copies.Discard(path);
  // Without its record a copy's state is unknown, never taken for the server's.
  EXPECT_EQ(copies.StateOf(path), std::nullopt);
}

// Saving a kept copy elsewhere: a file that is there is replaced only when
// the caller says so, a write that fails leaves nothing behind, and the
// kept copy and its record stay in every case.
TEST_F(LocalCopiesTest, AKeptCopySavedElsewhereReplacesOnlyWhenTold) {
  using Outcome = LocalCopies::SaveOutcome;
  // Describes the target before and after one save; `fault` is the disk step made to fail, and an
  // empty one means none.
  struct Case {
    const char* name;
    const char* there;  // what the target holds before; null: nothing
    bool replace;
    sys::DiskFault fault;
    Outcome outcome;
    const char* holds;  // the target afterwards; null: nothing
  };
  // `replace` matters only when a file is there: without it the old file stays and the outcome is
  // `kTargetExists`. In the last row replacing is allowed but the rename fails, and `older` must
  // survive, which it could not if the target were removed or overwritten first.
  const Case cases[] = {
      {"a new file", nullptr, false, {}, Outcome::kSaved, "edits"},
      {"a new file, replace allowed", nullptr, true, {}, Outcome::kSaved, "edits"},
      {"a file there", "older", false, {}, Outcome::kTargetExists, "older"},
      {"a file there, replaced", "older", true, {}, Outcome::kSaved, "edits"},
      {"the write fails", nullptr, false, {sys::DiskStep::kWrite, 1, ENOSPC}, Outcome::kFailed, nullptr},
      {"the rename fails", "older", true, {sys::DiskStep::kRename, 1, EIO}, Outcome::kFailed, "older"},
  };
  LocalCopies& copies = LocalCopies::Process();
  const std::u16string kept = copies.Keep(NewCopy(copies, kReportUrl, "edits"));
  const std::u16string folder = TempDirectory16() + u"saved/";
  // A folder of its own, so the number of its entries can be checked exactly.
  ASSERT_TRUE(sys::MakePrivateDirectory(Utf8FromUtf16(folder)));
  const std::u16string target = folder + u"Report.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case saved, so each case starts from the target it describes.
    sys::RemoveFile(Utf8FromUtf16(target));
    if (c.there != nullptr) WriteFile(target, c.there);
    std::uint32_t error = 0;
    // Armed only around the save. The set-up before it and the checks after it use the disk as
    // well and must not meet the fault.
    sys::ArmDiskFault(c.fault);
    EXPECT_EQ(copies.SaveKeptAs(kept, target, c.replace, error), c.outcome);
    sys::ArmDiskFault({});
    // `error` is nonzero only for `kFailed`. A target that exists is an answer for the caller to
    // act on and leaves `error` at 0, so the outcome has to be read and not just the error.
    EXPECT_EQ(error != 0, c.outcome == Outcome::kFailed) << error;
    if (c.holds != nullptr) {
      EXPECT_EQ(ReadWholeFile(target), c.holds);
    } else {
      EXPECT_FALSE(Exists(target));
    }
    // Nothing written aside stays.
    EXPECT_EQ(sys::DirectoryEntries(Utf8FromUtf16(folder)).size(), c.holds != nullptr ? 1u : 0u);
    // Saving elsewhere copies and does not move: the kept file and its record stay, also after a
    // success.
    EXPECT_EQ(ReadWholeFile(kept), "edits");
    EXPECT_TRUE(Exists(kept + kSourceRecordSuffix));
  }
  std::uint32_t error = 0;
  // The missing folder is not created for the caller; the save fails and gives a reason.
  EXPECT_EQ(copies.SaveKeptAs(kept, folder + u"missing/Report.pdf", false, error), Outcome::kFailed);
  EXPECT_NE(error, 0u);
}

TEST_F(LocalCopiesTest, KeptPathsAreThoseInTheKeptFolder) {
  LocalCopies& copies = LocalCopies::Process();
  const std::u16string kept = copies.Keep(NewCopy(copies, kReportUrl, "edits"));
  // The answer depends on the path alone: a file that was never there still counts, and `../kept/`
  // is resolved first. Only direct children qualify, so `inner/Report.pdf` and the folder itself
  // do not, and `kept-not/` shows that comparing the first characters would be wrong.
  const struct {
    std::u16string path;
    bool isKept;
  } cases[] = {
      {kept, true},
      {KeptDirectory16() + u"never there.pdf", true},
      {CopyDirectory16() + u"../kept/Report.pdf", true},
      {KeptDirectory16() + u"inner/Report.pdf", false},
      {CopyDirectory16() + u"Report.pdf", false},
      {TempDirectory16() + u"kept", false},
      {TempDirectory16() + u"kept-not/Report.pdf", false},
      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(copies.IsKeptPath(c.path), c.isKept) << Utf8FromUtf16(c.path);
}

TEST_F(LocalCopiesTest, KeepingACopyTellsTheListenerOnlyWhenItMoved) {
  LocalCopies& copies = LocalCopies::Process();
  int told = 0;
  copies.SetKeptListener([&] { ++told; });
  const std::u16string kept = copies.Keep(NewCopy(copies, kReportUrl, "edits"));
  EXPECT_EQ(told, 1);
  // Already kept, or nothing to keep: nothing moved.
  EXPECT_EQ(copies.Keep(kept), kept);
  // An empty path is accepted and comes back empty, so a caller without a copy needs no check of
  // its own.
  EXPECT_EQ(copies.Keep(u""), u"");
  EXPECT_EQ(told, 1);
  // The listener refers to the local `told`, while the object from `Process()` is not owned by
  // this test. It has to be cleared before `told` goes out of scope.
  copies.SetKeptListener(nullptr);
  copies.Keep(NewCopy(copies, kReportUrl, "more edits"));
  EXPECT_EQ(told, 1);
}

TEST(KeptCopyFileNameTest, TheDocumentsNameElseTheCopysOwn) {
  // The URL decides when there is one: `Report(1).pdf` is offered as `Report.pdf` again, without
  // the number it got in the kept folder, and `100%25%20Plan.pdf` is decoded to `100% Plan.pdf`.
  // Without a URL the file's own name is used.
  const struct {
    KeptCopy copy;
    std::u16string name;
  } cases[] = {
      {{u"/tmp/t/kept/Report(1).pdf", kReportUrl, 0}, u"Report.pdf"},
      {{u"/tmp/t/kept/x.pdf", u"http://sp/lib/100%25%20Plan.pdf", 0}, u"100% Plan.pdf"},
      {{u"/tmp/t/kept/Left behind.pdf", u"", 0}, u"Left behind.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptCopyFileName(c.copy), c.name) << Utf8FromUtf16(c.copy.url);
  // A name the server gave never leads out of the folder it is saved in.
  for (const char16_t* url :
       {u"http://sp/lib/..%2F..%2Fetc%2Fpasswd", u"http://sp/lib/..", u"http://sp/lib/"}) {
    // The three URLs give, when decoded, a name with slashes in it, the parent folder and no name
    // at all. Each must still yield a usable single file name.
    const std::u16string name = KeptCopyFileName({u"/tmp/t/kept/x.pdf", url, 0});
    EXPECT_EQ(name.find(u'/'), std::u16string::npos) << Utf8FromUtf16(name);
    EXPECT_NE(name, u"..");
    EXPECT_FALSE(name.empty());
  }
}

}  // namespace
}  // namespace tarnwick
