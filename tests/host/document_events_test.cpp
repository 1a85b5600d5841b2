// The document events the host raises for each document operation, seen
// through a handler record registered like a plug-in's.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host_strings.h"
#include "platform/host/text_convert.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::Document;
using platform::host::DocumentModel;
using platform::host::Slot;

// What a plug-in's document-event handlers saw, in order.
struct EventLog {
  // One entry per handler call, with the flag or file name where the handler gets one.
  std::vector<std::string> events;
  // Handles in the order received. This list can be shorter than events, because FileClosed gets a
  // path and no document. The handles are only compared, since a document may be gone by the time
  // a test looks.
  std::vector<void*> documents;
  // What BeforeSave returns to the host; 0 stops the write.
  int beforeSaveAnswer = 1;
};

// The host hands back the client data untyped; it is the address of the fixture's log, stored in
// the record's second slot.
EventLog* Log(void* clientData) { return static_cast<EventLog*>(clientData); }

void Opened(void* data, void* document) {
  Log(data)->events.push_back("opened");
  Log(data)->documents.push_back(document);
}
// The flag tells the two kinds of save apart: 0 after Save, 1 after SaveAs.
void Saved(void* data, void* document, std::int32_t flag) {
  Log(data)->events.push_back("saved " + std::to_string(flag));
  Log(data)->documents.push_back(document);
}
void BeforeClose(void* data, void* document) {
  Log(data)->events.push_back("before-close");
  Log(data)->documents.push_back(document);
}
// Only the file name is logged, because the temporary folder in the full path is not known to the
// expected lists.
void FileClosed(void* data, const char16_t* path) {
  Log(data)->events.push_back("file-closed " +
                              std::filesystem::path(platform::host::Utf8(path)).filename().string());
}
// Logged before answering, so a refused save still leaves its "before-save" line.
int BeforeSave(void* data, void* document) {
  Log(data)->events.push_back("before-save");
  Log(data)->documents.push_back(document);
  return Log(data)->beforeSaveAnswer;
}
void WillReload(void* data, void* document) {
  Log(data)->events.push_back("will-reload");
  Log(data)->documents.push_back(document);
}

// Registers a full set of handlers and writes a sample file for each test. Tests act through the
// document model or through the host's numbered entries, then compare the log.
class DocumentEventsTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    // The size is counted as 41 slots of 4 bytes, whatever the real width of Slot is.
    record_[0] = 164;
    record_[1] = reinterpret_cast<Slot>(&log_);
    Put(12, &Opened);
    Put(28, &Saved);
    Put(32, &BeforeClose);
    Put(132, &FileClosed);
    Put(136, &BeforeSave);
    Put(144, &WillReload);
    // An answer of 1 means the record was accepted; without it no handler would be called and the
    // tests could not go on.
    ASSERT_EQ(Host<int(const Slot*)>(20, 26)(record_), 1);
    sample_ = folder_.path() / "sample.pdf";
    host_test::WriteSamplePdf(sample_, "Original");
  }

  // Stores a handler at its byte offset in a record of 4-byte slots: 12 goes to slot 3 and 144 to
  // slot 36. The cast drops the function's type, so nothing checks that its parameters are those
  // the host passes at that offset.
  template <typename Function>
  void Put(std::size_t offset, Function* function) {
    record_[offset / 4] = reinterpret_cast<Slot>(function);
  }

  DocumentModel& documents() { return *state().documents; }

  // Opens the sample and empties the log, so that a test sees only the events of its own operation
  // and not "opened". The answer for BeforeSave is left as it is. The reference ends with the
  // document, on Close or Reload.
  Document& OpenSample() {
    auto result = documents().Open(sample_);
    EXPECT_TRUE(result.ok) << result.message;
    log_.events.clear();
    log_.documents.clear();
    return *result.document;
  }

  host_test::TemporaryFolder folder_;
  std::filesystem::path sample_;
  Slot record_[41] = {};
  // Its address is in the registered record, so it has to stay in place while events can arrive.
  EventLog log_;
};

TEST_F(DocumentEventsTest, EachOperationRaisesItsEventsInOrder) {
  struct Case {
    const char* name;
    // Receives the folder as well, since save-as needs a second path; the other cases ignore it.
    std::function<void(DocumentModel&, Document&, const std::filesystem::path& folder)> act;
    std::vector<std::string> expected;
  };
  // Only a save to the document's own path asks first; save-as goes straight to "saved 1". A
  // reload is a close followed by an open, announced by "will-reload".
  const std::vector<Case> cases = {
      {"save",
       [](DocumentModel& d, Document& doc, auto&) { EXPECT_TRUE(d.Save(doc).ok); },
       {"before-save", "saved 0"}},
      {"save-as",
       [](DocumentModel& d, Document& doc, auto& f) { EXPECT_TRUE(d.SaveAs(doc, f / "copy.pdf").ok); },
       {"saved 1"}},
      {"close",
       [](DocumentModel& d, Document& doc, auto&) { d.Close(doc); },
       {"before-close", "file-closed sample.pdf"}},
      {"reload",
       [](DocumentModel& d, Document& doc, auto&) { EXPECT_TRUE(d.Reload(doc).ok); },
       {"will-reload", "before-close", "file-closed sample.pdf", "opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case without documents. One left open would be activated instead of opened
    // again.
    platform::host::ResetHostModels(state());
    Document& document = OpenSample();
    c.act(documents(), document, folder_.path());
    EXPECT_EQ(log_.events, c.expected);
  }
}

TEST_F(DocumentEventsTest, OpenRaisesOpenedWithTheActiveDocument) {
  // Opened directly, because OpenSample would clear the very event under test.
  auto result = documents().Open(sample_);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(log_.events, std::vector<std::string>{"opened"});
  EXPECT_EQ(log_.documents, std::vector<void*>{result.document});
  // The plug-in's question for the active document gives the same handle the event carried.
  EXPECT_EQ(Host<void*()>(20, 24)(), result.document);

  // Opening the same file again activates it and tells nobody.
  ASSERT_TRUE(documents().Open(sample_).ok);
  EXPECT_EQ(log_.events.size(), 1u);
  EXPECT_EQ(documents().documents().size(), 1u);
}

TEST_F(DocumentEventsTest, FileThatIsNotAPdfOpensNothing) {
  const auto broken = folder_.path() / "broken.pdf";
  std::ofstream(broken) << "this is not a PDF";
  auto result = documents().Open(broken);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.empty());
  EXPECT_TRUE(log_.events.empty());
  // A failed open leaves no half-opened document behind as the active one.
  EXPECT_EQ(documents().active(), nullptr);
}

TEST_F(DocumentEventsTest, SaveWritesTheEditAndClearsTheModifiedMark) {
  Document& document = OpenSample();
  // The title holds a letter outside ASCII and a character that takes two UTF-16 units and four
  // UTF-8 bytes, so a conversion that handles only simple characters would fail the comparison
  // below.
  ASSERT_TRUE(documents().EditTitle(document, u"Zürich \U0001F4C4").ok);
  // This entry answers 1 while the document has unsaved changes.
  EXPECT_EQ(Host<int(void*)>(26, 9)(&document), 1);
  ASSERT_TRUE(documents().Save(document).ok);
  EXPECT_FALSE(document.modified);
  EXPECT_EQ(host_test::ReadPdfTitle(sample_), "Zürich \U0001F4C4");
}

TEST_F(DocumentEventsTest, BeforeSaveAnsweringZeroStopsTheWrite) {
  Document& document = OpenSample();
  ASSERT_TRUE(documents().EditTitle(document, u"Changed").ok);
  log_.beforeSaveAnswer = 0;
  // Taken before the attempt. An equal time afterwards shows that the file was not rewritten,
  // which the title alone could not prove.
  const auto before = std::filesystem::last_write_time(sample_);

  EXPECT_FALSE(documents().Save(document).ok);
  EXPECT_EQ(log_.events, std::vector<std::string>{"before-save"});
  EXPECT_EQ(host_test::ReadPdfTitle(sample_), "Original");
  EXPECT_EQ(std::filesystem::last_write_time(sample_), before);
  // The edit is still pending, so a later save can write it.
  EXPECT_TRUE(document.modified);

  // The plug-in's own save request goes through the same gate.
  EXPECT_EQ(Host<int(void*)>(26, 6)(&document), 0);
  EXPECT_EQ(host_test::ReadPdfTitle(sample_), "Original");
}

TEST_F(DocumentEventsTest, SaveAsMovesTheDocumentToItsNewPath) {
  Document& document = OpenSample();
  ASSERT_TRUE(documents().EditTitle(document, u"Copy").ok);
  const auto copy = folder_.path() / "copy.pdf";
  ASSERT_TRUE(documents().SaveAs(document, copy).ok);
  // The edit goes to the copy alone; the file it was opened from keeps its old title.
  EXPECT_EQ(host_test::ReadPdfTitle(copy), "Copy");
  EXPECT_EQ(host_test::ReadPdfTitle(sample_), "Original");

  platform::host::HostWideString path;
  // The host fills the string with the document's current path, so the plug-in sees the move too.
  ASSERT_EQ(Host<int(void*, platform::host::HostWideString*)>(26, 27)(&document, &path), 1);
  EXPECT_EQ(std::filesystem::path(platform::host::Utf8(path.value)).filename(), "copy.pdf");
}

TEST_F(DocumentEventsTest, SaveToAnUnwritableFolderFailsWithoutSavedEvent) {
  Document& document = OpenSample();
  // The folder "missing" was never created, so the copy cannot be written.
  auto result = documents().SaveAs(document, folder_.path() / "missing" / "copy.pdf");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(log_.events.empty());
  // The path changes only when the write succeeds.
  EXPECT_EQ(document.path.filename(), "sample.pdf");
}

TEST_F(DocumentEventsTest, ReloadGivesANewDocumentReadFromDisk) {
  Document& document = OpenSample();
  // Kept as a bare address, because the reference is dead after the reload and may only be
  // compared.
  void* oldHandle = &document;
  ASSERT_TRUE(documents().EditTitle(document, u"Unsaved").ok);
  auto result = documents().Reload(document);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NE(static_cast<void*>(result.document), oldHandle);
  EXPECT_EQ(documents().active(), result.document);
  // The unsaved title is gone: a reload takes what is on disk and asks nothing.
  EXPECT_EQ(result.document->pdf->Title(), u"Original");
  EXPECT_FALSE(result.document->modified);
  // will-reload and before-close name the old document, opened the new one.
  ASSERT_EQ(log_.documents.size(), 3u);
  EXPECT_EQ(log_.documents[0], oldHandle);
  EXPECT_EQ(log_.documents[1], oldHandle);
  EXPECT_EQ(log_.documents[2], result.document);
}

TEST_F(DocumentEventsTest, PluginOpenFileRaisesOpened) {
  const std::u16string path = platform::host::Utf16(sample_.string());
  // Returns the document's handle, or null when the file cannot be opened, as the second call
  // shows.
  void* document = Host<void*(const char16_t*, const char16_t*, std::int32_t, std::int32_t)>(26, 68)(
      path.c_str(), u"", 1, 0);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(log_.events, std::vector<std::string>{"opened"});
  EXPECT_EQ(Host<void*(const char16_t*, const char16_t*, std::int32_t, std::int32_t)>(26, 68)(
                u"/nonexistent/file.pdf", u"", 1, 0),
            nullptr);
}

TEST_F(DocumentEventsTest, ClosingFrameCallsItsCompletionRecord) {
  struct Completion {
    int calls = 0;
  } owner;
  auto complete = [](void* data, std::intptr_t) -> int {
    ++static_cast<Completion*>(data)->calls;
    return 1;
  };
  // A lambda without captures converts to a plain function pointer, and the record needs such a
  // pointer because a lambda object cannot be cast to an integer.
  int (*completeFn)(void*, std::intptr_t) = complete;
  // The layout is size, owner and function. The size is 12, three slots of 4 bytes, even where the
  // slots themselves are wider.
  const std::uintptr_t record[3] = {12, reinterpret_cast<std::uintptr_t>(&owner),
                                    reinterpret_cast<std::uintptr_t>(completeFn)};
  void* window = Host<void*(const char16_t*, std::int32_t, const void*)>(20, 57)(u"file.pdf", 1, record);
  ASSERT_NE(window, nullptr);
  // Closing takes three steps: get a token, pass it to the second entry, then give it together
  // with the window to the third. The completion has run by the time the last call returns.
  void* token = Host<void*()>(146, 0)();
  Host<void(void*)>(146, 2)(token);
  Host<void(void*, void*)>(146, 4)(token, window);
  EXPECT_EQ(owner.calls, 1);
  EXPECT_TRUE(documents().frames().empty());
}

// The module's own record, as it hands it over; one the host does not
// recognise is not called.
TEST_F(DocumentEventsTest, ClosingFrameCallsOnlyARecognisedModuleRecord) {
  using tarnwick::host::FrameCompletionRecord;
  // Varies the two things that decide the call: the size in the record and whether a function is
  // set.
  struct Case {
    const char* what;
    tarnwick::host::Slot size;
    bool withFunction;
    int expectedCalls;
  };
  const Case cases[] = {
      {"recognised", FrameCompletionRecord::kDocumentedSize, true, 1},
      {"wrong size", 16, true, 0},
      {"no function", FrameCompletionRecord::kDocumentedSize, false, 0},
  };
  for (const Case& c : cases) {
    int calls = 0;
    FrameCompletionRecord record;
    record.size = c.size;
    // The count is passed as the owner, so the function needs no captures. Record and count both
    // live until the frame is closed at the end of the round.
    record.owner = &calls;
    if (c.withFunction) {
      record.complete = [](void* owner, std::intptr_t) -> int {
        ++*static_cast<int*>(owner);
        return 1;
      };
    }
    void* window =
        Host<void*(const char16_t*, std::int32_t, FrameCompletionRecord*)>(20, 57)(u"file.pdf", 1, &record);
    // A record that is not recognised does not stop the frame from being made; only its completion
    // is skipped.
    ASSERT_NE(window, nullptr) << c.what;
    void* token = Host<void*()>(146, 0)();
    Host<void(void*)>(146, 2)(token);
    Host<void(void*, void*)>(146, 4)(token, window);
    EXPECT_EQ(calls, c.expectedCalls) << c.what;
    // The frame is removed in each case, whether or not its completion was called.
    EXPECT_TRUE(documents().frames().empty()) << c.what;
  }
}

}  // namespace
