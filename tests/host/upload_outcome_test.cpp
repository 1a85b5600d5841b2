// The outcome of a save's upload as a plug-in tells it (HostDoc.SetUploadOutcome)
// and what `info` says of it for a document opened from a server.
#include <sstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "platform/host/text_convert.h"
#include "sdk/host_records.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::Document;
namespace told = tarnwick::host::upload_outcome;

// The tests compare these texts with the whole rest of the `info` line, so a change in the
// command's wording fails here too.
constexpr const char* kNoSave = "none in this run";
constexpr const char* kReached = "reached the server";
constexpr const char* kNotReached = "did not reach the server (the changes are in the local copy)";
constexpr const char* kNothingSent = "sent nothing to the server";

// Drives the real `info` command: a document is opened with a server address, outcomes are told
// through the host's function, and LastSave picks the answer out of the printed text. The streams
// stand before console_ and session_, so they outlive the objects that write to them.
class UploadOutcomeTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    console_.Configure(&input_, &output_, false, &errors_);
    session_ = std::make_unique<varnex::HostSession>(state(), console_);
  }
  void TearDown() override {
    // The session was built on state(), so it goes before the base class tears that down.
    session_.reset();
    HostStateTest::TearDown();
  }

  // A document the plug-in named a server address for.
  Document& OpenFromServer(const std::filesystem::path& path) {
    // A test may name a folder that does not exist yet, as the one with "gone" does.
    std::filesystem::create_directories(path.parent_path());
    host_test::WriteSamplePdf(path, "Original");
    auto opened = state().documents->Open(path);
    EXPECT_TRUE(opened.ok) << opened.message;
    const std::u16string address = u"http://server.test/Shared%20Documents/" + path.filename().u16string();
    Host<void(void*, const char16_t*)>(26, 71)(opened.document, address.c_str());
    return *opened.document;
  }

  // Takes a plain pointer so that a test can also pass null or something that is no document.
  void Tell(void* document, std::int32_t outcome) {
    Host<void(void*, std::int32_t)>(26, 72)(document, outcome);
  }

  // What `info` says of the active document's last save.
  std::string LastSave() {
    // Drops what earlier calls printed; otherwise the first matching line could be an old one.
    output_.str({});
    varnex::InfoCommand(*session_, {});
    std::istringstream lines(output_.str());
    for (std::string line; std::getline(lines, line);) {
      // The prefix is 12 characters with its spaces, so substr(12) leaves just the outcome's text.
      if (line.rfind("  last save ", 0) == 0) return line.substr(12);
    }
    // Equals none of the expected texts, so a missing line fails the comparison and shows why.
    return "(no last save line)";
  }

  host_test::TemporaryFolder folder_;
  std::istringstream input_;
  std::ostringstream output_, errors_;
  platform::dialogs::Console console_;
  std::unique_ptr<varnex::HostSession> session_;
};

TEST_F(UploadOutcomeTest, InfoSaysWhatTheLastToldOutcomeWas) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> told;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"nothing told", {}, kNoSave},
      {"reached", {told::kReached}, kReached},
      {"not reached", {told::kNotReached}, kNotReached},
      {"nothing sent", {told::kNothingSent}, kNothingSent},
      {"the later save counts", {told::kReached, told::kNotReached}, kNotReached},
      {"a retry that reached", {told::kNotReached, told::kReached}, kReached},
      {"forgotten again", {told::kReached, told::kNone}, kNoSave},
      {"an unknown outcome leaves the last one", {told::kNothingSent, 4, -1}, kNothingSent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one file name; the reset keeps an outcome told in one case from reaching the
    // next.
    platform::host::ResetHostModels(state());
    Document& document = OpenFromServer(folder_.path() / "Report.pdf");
    for (std::int32_t outcome : c.told) Tell(&document, outcome);
    EXPECT_EQ(LastSave(), c.said);
  }
}

TEST_F(UploadOutcomeTest, AnOutcomeBelongsToItsDocumentAlone) {
  Document& first = OpenFromServer(folder_.path() / "First.pdf");
  Document& second = OpenFromServer(folder_.path() / "Second.pdf");
  Tell(&first, told::kReached);
  // A valid address that is no Document: the host has to ignore it, as it does null.
  int notADocument = 0;
  Tell(&notADocument, told::kNotReached);
  Tell(nullptr, told::kNotReached);

  // `info` speaks of the active document. The second was told nothing, and the two stray calls
  // must not have landed on it either.
  state().documents->Activate(second);
  EXPECT_EQ(LastSave(), kNoSave);
  state().documents->Activate(first);
  EXPECT_EQ(LastSave(), kReached);
}

TEST_F(UploadOutcomeTest, AReloadedDocumentStartsWithoutOne) {
  Document& document = OpenFromServer(folder_.path() / "Report.pdf");
  Tell(&document, told::kNotReached);
  auto reloaded = state().documents->Reload(document);
  ASSERT_TRUE(reloaded.ok) << reloaded.message;
  // Read from the document the reload returned, not through the earlier reference.
  EXPECT_EQ(reloaded.document->lastUpload, platform::host::UploadOutcome::kNone);
}

TEST_F(UploadOutcomeTest, ASaveTheHostCouldNotWriteSentNothing) {
  // The plug-in never hears of it: only the host can tell.
  const std::filesystem::path folder = folder_.path() / "gone";
  Document& document = OpenFromServer(folder / "Report.pdf");
  // Told first so that the final check can fail: a host that left the outcome alone would still
  // say "reached the server".
  Tell(&document, told::kReached);
  ASSERT_TRUE(state().documents->EditTitle(document, u"Edited").ok);
  // With its folder gone the save has nowhere to write, so it fails before any upload.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(state().documents->Save(document).ok);
  EXPECT_EQ(LastSave(), kNothingSent);
}

}  // namespace
