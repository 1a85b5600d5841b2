// The main window's status line names the server of a document that a
// plug-in took on, from the open on, whatever the recent-file list holds.
#include "host/window/document_status.h"

#include <string>
#include <tuple>
#include <vector>

#include "platform/host/host_strings.h"
#include "platform/host/text_convert.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::Document;
using platform::host::Slot;

TEST(DocumentStatusTest, TheLastSaveIsSaidOnlyWhenItStayedLocal) {
  using platform::host::UploadOutcome;
  const std::string server = "Server: http://127.0.0.1:41234 | No unsaved changes";
  const std::tuple<const char16_t*, UploadOutcome, std::string> cases[] = {
      {u"http://127.0.0.1:41234/a.pdf", UploadOutcome::kNone, server},
      {u"http://127.0.0.1:41234/a.pdf", UploadOutcome::kReached, server},
      {u"http://127.0.0.1:41234/a.pdf", UploadOutcome::kNotReached,
       server + " | Last save did not reach the server"},
      {u"http://127.0.0.1:41234/a.pdf", UploadOutcome::kNothingSent,
       server + " | Last save was not sent to the server"},
      // A local file has no server to miss.
      {u"", UploadOutcome::kNotReached, "Local file | No unsaved changes"},
  };
  platform::host::HostState state;
  for (const auto& [address, outcome, line] : cases) {
    Document document;
    document.sourceAddress = address;
    document.lastUpload = outcome;
    EXPECT_EQ(varnex::window::StatusLine(varnex::window::StatusOf(state, document)), line) << line;
  }
}

TEST(DocumentStatusTest, ServerOfAnAddress) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"http://127.0.0.1:41234/sites/demo/Shared%20Documents/Report.pdf", "http://127.0.0.1:41234"},
      {u"https://sp.example.com/Report.pdf", "https://sp.example.com"},
      {u"https://sp.example.com", "https://sp.example.com"},
      {u"https://sp.example.com?x=1", "https://sp.example.com"},
      {u"https://sp.example.com#part", "https://sp.example.com"},
      {u"https://alice:secret@sp.example.com:8443/a.pdf", "https://sp.example.com:8443"},  // never a password
      {u"http:///a.pdf", ""},
      {u"/sites/demo/a.pdf", ""},
      {u"://sp.example.com/a.pdf", ""},
      {u"", ""},
  };
  for (const auto& [address, server] : cases) {
    EXPECT_EQ(varnex::window::ServerOf(address), server) << platform::host::Utf8(address);
  }
}

// Two plug-in records in registration order: the first takes the document
// on (as the module does inside the open), the second reads the status
// line as the window does when it is told of the open.
struct OpenWatch {
  void (*setSource)(void* document, const char16_t* address) = nullptr;
  const char16_t* address = nullptr;
  std::vector<std::string> lines;
};

OpenWatch* Watch(void* data) { return static_cast<OpenWatch*>(data); }

void TakeOn(void* data, void* document) { Watch(data)->setSource(document, Watch(data)->address); }

void ReadStatus(void* data, void* document) {
  auto& state = platform::host::CurrentHostState();
  const Document* opened = state.documents->Find(document);
  Watch(data)->lines.push_back(opened ? varnex::window::StatusLine(varnex::window::StatusOf(state, *opened))
                                      : "");
}

class DocumentStatusOpenTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    watch_.setSource = Host<void(void*, const char16_t*)>(26, 71);
    watch_.address = u"http://127.0.0.1:41234/sites/demo/Shared%20Documents/Report.pdf";
    Register(taker_, &TakeOn);
    Register(reader_, &ReadStatus);
    sample_ = folder_.path() / "Report.pdf";
    host_test::WriteSamplePdf(sample_, "Report");
  }

  void Register(Slot (&record)[41], void (*opened)(void*, void*)) {
    record[0] = 164;
    record[1] = reinterpret_cast<Slot>(&watch_);
    record[12 / 4] = reinterpret_cast<Slot>(opened);
    ASSERT_EQ(Host<int(const Slot*)>(20, 26)(record), 1);
  }

  host_test::TemporaryFolder folder_;
  std::filesystem::path sample_;
  Slot taker_[41] = {};
  Slot reader_[41] = {};
  OpenWatch watch_;
};

TEST_F(DocumentStatusOpenTest, ServerNamedAtTheOpenAndUntilTheDocumentLeavesIt) {
  // A recent entry of the same file name from elsewhere says nothing of this one.
  platform::host::RecentGroup group;
  group.name = "SharePoint";
  group.items.push_back({u"http://other.example.com/Report.pdf", u"Report.pdf", u"", nullptr});
  state().recentGroups.push_back(group);

  auto opened = state().documents->Open(sample_);
  ASSERT_TRUE(opened.ok) << opened.message;
  EXPECT_EQ(watch_.lines, std::vector<std::string>{"Server: http://127.0.0.1:41234 | No unsaved changes"});
  EXPECT_EQ(varnex::window::StatusOf(state(), *opened.document).server, "http://127.0.0.1:41234");

  // Saved as a local file, the session gone: the plug-in clears the address.
  watch_.setSource(opened.document, u"");
  EXPECT_EQ(varnex::window::StatusLine(varnex::window::StatusOf(state(), *opened.document)),
            "Local file | No unsaved changes");
}

}  // namespace
