// Local copy names and the user's temporary directory.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

// Checks how a document URL becomes the name of a local copy, and how the temporary directory and
// output files behave when something is in the way. The first two tests call TempFileStem on plain
// strings. Those based on TempNameTest work on a real directory that TransferTest makes, and plant
// an old copy, a link or a foreign owner there before asking for a path, a directory or a file.
// Refusals are read twice, from the empty result and from the error code beside it.
TEST(TempFileStemTest, NamesComeFromTheLastSegmentAndNeverLeaveTheDirectory) {
  struct Case {
    const char16_t* url;
    const char16_t* stem;
  };
  // Decoding makes one pass and never looks at its own output: in "50%2541" the "%25" gives "%",
  // and the "41" after it stays text, so the stem is "50%41" and not "50A". A byte that is not
  // valid UTF-8, such as "%FF", keeps its escape, and a name with nothing before the extension
  // falls back to "document".
  const Case cases[] = {
      {u"http://sp/lib/Report.pdf", u"Report"},
      {u"http://sp/lib/Quarterly%20Plan.pdf", u"Quarterly Plan"},
      {u"http://sp/lib/R%C3%A9sum%C3%A9.pdf", u"R\u00e9sum\u00e9"},
      {u"http://sp/lib/archive.tar.pdf", u"archive.tar"},
      {u"http://sp/lib/noextension", u"noextension"},
      // Decoded once; the escapes of "/", "\\" and controls stay as written.
      {u"http://sp/lib/100%25%20Plan%20%232.pdf", u"100% Plan #2"},
      {u"http://sp/lib/50%2541.pdf", u"50%41"},
      {u"http://sp/lib/..%2F..%2Fetc%2Fpasswd.pdf", u"..%2F..%2Fetc%2Fpasswd"},
      {u"http://sp/lib/a%5Cb.pdf", u"a%5Cb"},
      {u"http://sp/lib/%252F.pdf", u"%2F"},
      {u"http://sp/lib/a%0Ab%09c%7F.pdf", u"a%0Ab%09c%7F"},
      {u"http://sp/lib/a%FFb.pdf", u"a%FFb"},
      {u"http://sp/lib/%00.pdf", u"%00"},
      {u"http://sp/lib/%2E%2E.pdf", u"%2E%2E"},
      {u"http://sp/lib/Report.pdf?web=1", u"Report"},
      {u"http://sp/lib/a\tb.pdf", u"a_b"},
      // C1 and DEL act on a terminal; the bidirectional controls make a
      // name read as another one. Bare or decoded, each becomes "_".
      {u"http://sp/lib/a\x7f\u0080b\u009f.pdf", u"a__b_"},
      {u"http://sp/lib/a%C2%85b%C2%9B.pdf", u"a_b_"},
      {u"http://sp/lib/Invoice\u202Efdp.exe.pdf", u"Invoice_fdp.exe"},
      {u"http://sp/lib/Invoice%E2%80%AEfdp.exe.pdf", u"Invoice_fdp.exe"},
      {u"http://sp/lib/\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069.pdf", u"________"},
      {u"http://sp/lib/a\u200Eb\u200Fc\u061Cd.pdf", u"a_b_c_d"},
      {u"http://sp/lib/%1B%5D0%3Bpwned%07.pdf", u"%1B]0;pwned%07"},
      // Neighbours of those ranges are ordinary characters.
      {u"http://sp/lib/\u00A0\u00E9\u200B\u2029\u202F\u2065\u206A\u061B.pdf",
       u"\u00A0\u00E9\u200B\u2029\u202F\u2065\u206A\u061B"},
      {u"http://sp/lib/\u05E9\u05DC\u05D5\u05DD.pdf", u"\u05E9\u05DC\u05D5\u05DD"},
      {u"http://sp/lib/.pdf", u"document"},
      {u"http://sp/lib/..pdf", u"document"},
      {u"http://sp/lib/", u"document"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TempFileStem(c.url), c.stem) << Utf8FromUtf16(c.url);
  }
}

// The name has 150 characters of three bytes, 450 in all. The suffix "(9999).pdf" takes 10 of the
// 255 bytes allowed, which leaves 245 for the stem. Whole characters fill at most 243 of them, and
// a remainder after dividing by three would mean that a character was cut.
TEST(TempFileStemTest, LongNamesAreShortenedToAFileNameAtACharacterBoundary) {
  std::u16string url = u"http://sp/lib/";
  for (int i = 0; i < 150; ++i) url += u"\u4e2d";  // three UTF-8 bytes each
  url += u".pdf";
  const std::string stem = Utf8FromUtf16(TempFileStem(url));
  EXPECT_LE(stem.size() + std::string("(9999).pdf").size(), 255u);
  EXPECT_EQ(stem.size() % 3, 0u);
}

// Adds nothing to TransferTest, whose SetUp has already made the temporary directory and the
// copies folder when a test starts.
class TempNameTest : public TransferTest {};

// An old copy may be the only record of a user's edits: its name, and the
// name of a record without its copy, are skipped, never taken over.
TEST_F(TempNameTest, ExistingCopiesAndRecordsAreNeverReplaced) {
  const std::u16string directory = CopyDirectory16();
  const std::u16string url = u"http://sp/lib/Report.pdf";
  EXPECT_EQ(ChooseTempFilePath(directory, url), directory + u"Report.pdf");

  // WriteLocalFile puts tempRoot_ and a slash before the name, so both are cut from the front of
  // copyDirectory_ here.
  WriteLocalFile(copyDirectory_.substr(tempRoot_.size() + 1) + "Report.pdf", "kept edits");
  WriteLocalFile(copyDirectory_.substr(tempRoot_.size() + 1) + "Report(1).pdf.source", "record");
  // "Report.pdf" is taken by a copy and "Report(1).pdf" by its record alone, so the first free
  // number is 2.
  EXPECT_EQ(ChooseTempFilePath(directory, url), directory + u"Report(2).pdf");
  EXPECT_EQ(ReadWholeFile(directory + u"Report.pdf"), "kept edits");
  EXPECT_EQ(ReadWholeFile(directory + u"Report(1).pdf.source"), "record");
}

TEST_F(TempNameTest, DirectoryIsPrivateAndALinkInItsPlaceIsRefused) {
  struct stat info {};
  ASSERT_EQ(lstat(tempDirectory_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());

  // A directory left too open is narrowed.
  ASSERT_EQ(chmod(tempDirectory_.c_str(), 0777), 0);
  EXPECT_EQ(platform::system::UserTempDirectory(), tempDirectory_);
  ASSERT_EQ(lstat(tempDirectory_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Someone else's link where the directory should be.
  std::filesystem::remove_all(tempDirectory_);
  // The link leads to a real directory of the same user, so the refusal can't come from a missing
  // target or a wrong owner.
  const std::string elsewhere = tempRoot_ + "/elsewhere";
  std::filesystem::create_directory(elsewhere);
  // The trailing slash has to go: symlink() needs the name of the link itself.
  const std::string directory = tempDirectory_.substr(0, tempDirectory_.size() - 1);
  ASSERT_EQ(symlink(elsewhere.c_str(), directory.c_str()), 0);
  std::uint32_t error = 0;
  EXPECT_EQ(platform::system::UserTempDirectory(&error), "");
  EXPECT_EQ(error, platform::system::kErrorUnsafeFolder);
  // The new copy is refused, and the folder to blame is named.
  LocalCopies copies;
  std::uint32_t nameError = 0;
  EXPECT_EQ(copies.NewCopyPath(u"http://sp/lib/Report.pdf", nameError), u"");
  EXPECT_EQ(nameError, platform::system::kErrorUnsafeFolder);
  EXPECT_EQ(copies.UnsafeFolder(), TempDirectory16());
}

TEST_F(TempNameTest, DirectoryOwnedBySomeoneElseIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the directory to another user";
  // Only the owner changes; the path is still a real directory, so ownership alone must cause the
  // refusal.
  ASSERT_EQ(chown(tempDirectory_.c_str(), 12345, 12345), 0);
  std::uint32_t error = 0;
  EXPECT_EQ(platform::system::UserTempDirectory(&error), "");
  EXPECT_EQ(error, platform::system::kErrorUnsafeFolder);
}

TEST_F(TempNameTest, LocalCopyIsNotWrittenThroughALink) {
  const std::string target = tempRoot_ + "/target";
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the link is made.
  std::ofstream(target) << "precious";
  const std::string path = tempDirectory_ + "Report.pdf";
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  std::uint32_t error = 0;
  EXPECT_EQ(platform::system::OutputFile::Create(path, error), nullptr);
  EXPECT_EQ(error, platform::system::kErrorAccessDenied);
  // A null result alone would not show that the target kept its bytes; opening it for writing
  // could have emptied it first.
  EXPECT_EQ(ReadWholeFile(Utf16FromUtf8(target)), "precious");
}

TEST_F(TempNameTest, OutputFileReportsAFullDisk) {
  if (!platform::system::PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::uint32_t error = 0;
  // /dev/full opens normally and fails each write with "no space left", so Create must succeed
  // here.
  auto file = platform::system::OutputFile::Create("/dev/full", error);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->Write("x", 1));  // buffered
  // One byte stays in the buffer until Close writes it out, so the full disk shows only here. A
  // caller that checks Write alone would miss it.
  EXPECT_FALSE(file->Close());
  EXPECT_EQ(file->error(), platform::system::kErrorDiskFull);
}

}  // namespace
}  // namespace tarnwick
