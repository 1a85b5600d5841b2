// Closing a document with unsaved changes: the question, what each answer
// does to the document events and the file, and closing at the end of
// input.
#include "host/document_closing.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/host/host_strings.h"
#include "platform/host/text_convert.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::host::Document;
using platform::host::Slot;

// Filled by the handlers below, which receive its address as their client data. A beforeSaveAnswer
// of 0 makes the host give up the save.
struct EventLog {
  std::vector<std::string> events;
  int beforeSaveAnswer = 1;
};

EventLog* Log(void* data) { return static_cast<EventLog*>(data); }
void Saved(void* data, void*, std::int32_t flag) {
  Log(data)->events.push_back("saved " + std::to_string(flag));
}
void BeforeClose(void* data, void*) { Log(data)->events.push_back("before-close"); }
void FileClosed(void* data, const char16_t*) { Log(data)->events.push_back("file-closed"); }
// The one handler whose result counts: the host reads it to decide whether to write the file.
int BeforeSave(void* data, void*) {
  Log(data)->events.push_back("before-save");
  return Log(data)->beforeSaveAnswer;
}

// The numbers a message box returns for each button.
constexpr std::int32_t kYes = 6, kNo = 7, kCancel = 2;

// Registers a handler record as a plug-in would, answers the host's questions from answer_ and
// keeps their texts in questions_.
class DocumentClosingTest : public host_test::HostStateTest {
 protected:
  void SetUp() override {
    HostStateTest::SetUp();
    // The first slot holds the record's size, 41 slots of 4 bytes. The second is the client data
    // passed back to each handler.
    record_[0] = 164;
    record_[1] = reinterpret_cast<Slot>(&log_);
    // Handlers are placed by their byte offset in a record of 4-byte slots, so 28 becomes slot 7
    // and 136 slot 34. Dividing keeps the position right where Slot is wider than 4 bytes.
    record_[28 / 4] = reinterpret_cast<Slot>(&Saved);
    record_[32 / 4] = reinterpret_cast<Slot>(&BeforeClose);
    record_[132 / 4] = reinterpret_cast<Slot>(&FileClosed);
    record_[136 / 4] = reinterpret_cast<Slot>(&BeforeSave);
    ASSERT_EQ(Host<int(const Slot*)>(20, 26)(record_), 1);
    console_.Configure(&input_, &output_, false, &errors_);
    state().messageBox = [this](const platform::host::MessageBoxRequest& request) {
      questions_.push_back(platform::host::Utf8(request.text));
      return answer_;
    };
    session_ = std::make_unique<varnex::HostSession>(state(), console_);
  }
  // The session goes before the state it was built on, and the message box function is cleared
  // because it captures this fixture.
  void TearDown() override {
    session_.reset();
    state().messageBox = nullptr;
    HostStateTest::TearDown();
  }

  // Writes the file anew with the title "Original" and changes the title in memory only, so the
  // title on disk later tells whether a save took place.
  Document& OpenEdited(const std::string& name) {
    const std::filesystem::path path = folder_.path() / name;
    host_test::WriteSamplePdf(path, "Original");
    auto opened = state().documents->Open(path);
    EXPECT_TRUE(opened.ok) << opened.message;
    EXPECT_TRUE(state().documents->EditTitle(*opened.document, u"Edited").ok);
    return *opened.document;
  }

  host_test::TemporaryFolder folder_;
  // Slots left at zero stand for events without a handler.
  Slot record_[41] = {};
  EventLog log_;
  std::istringstream input_;
  std::ostringstream output_, errors_;
  platform::dialogs::Console console_;
  std::unique_ptr<varnex::HostSession> session_;
  std::vector<std::string> questions_;
  std::int32_t answer_ = kCancel;
};

TEST_F(DocumentClosingTest, EachAnswerToTheQuestion) {
  struct Case {
    const char* name;
    std::int32_t answer;
    int beforeSave;
    varnex::CloseOutcome outcome;
    std::vector<std::string> events;
    const char* titleOnDisk;
  };
  const std::vector<Case> cases = {
      {"yes",
       kYes,
       1,
       varnex::CloseOutcome::kClosed,
       {"before-save", "saved 0", "before-close", "file-closed"},
       "Edited"},
      {"yes, save stopped", kYes, 0, varnex::CloseOutcome::kKeptOpen, {"before-save"}, "Original"},
      {"no", kNo, 1, varnex::CloseOutcome::kClosed, {"before-close", "file-closed"}, "Original"},
      {"cancel", kCancel, 1, varnex::CloseOutcome::kKeptOpen, {}, "Original"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases that keep the document open would otherwise leave it for the next one. The handler
    // record registered in SetUp still receives events after the reset.
    platform::host::ResetHostModels(state());
    Document& document = OpenEdited("report.pdf");
    // Copied now, because the document no longer exists once it has been closed.
    const std::filesystem::path path = document.path;
    // Has to come before the next line, since a fresh log sets the save answer back to 1.
    log_ = EventLog{};
    log_.beforeSaveAnswer = c.beforeSave;
    questions_.clear();
    answer_ = c.answer;
    EXPECT_EQ(varnex::CloseDocument(*session_, document), c.outcome);
    EXPECT_EQ(questions_, std::vector<std::string>{"Save the changes to report.pdf before closing?"});
    EXPECT_EQ(log_.events, c.events);
    EXPECT_EQ(state().documents->documents().size(), c.outcome == varnex::CloseOutcome::kClosed ? 0u : 1u);
    EXPECT_EQ(host_test::ReadPdfTitle(path), c.titleOnDisk);
  }
}

TEST_F(DocumentClosingTest, AnUnmodifiedDocumentClosesWithoutAQuestion) {
  Document& document = OpenEdited("plain.pdf");
  // The mark alone decides: the title was edited, yet no question comes. The fixture would answer
  // cancel, so a question would also keep the document open and fail the outcome check.
  document.modified = false;
  EXPECT_EQ(varnex::CloseDocument(*session_, document), varnex::CloseOutcome::kClosed);
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(DocumentClosingTest, QuitStopsAtTheFirstCancel) {
  OpenEdited("first.pdf");
  OpenEdited("second.pdf");
  answer_ = kNo;
  state().messageBox = [this](const platform::host::MessageBoxRequest& request) {
    questions_.push_back(platform::host::Utf8(request.text));
    // The text was added just above, so the size is 1 for the first question, answered no, and 2
    // for the second, answered cancel. The first document is therefore already closed when the
    // cancel stops the rest.
    return questions_.size() == 1 ? kNo : kCancel;
  };
  EXPECT_FALSE(varnex::CloseAllDocuments(*session_));
  ASSERT_EQ(state().documents->documents().size(), 1u);
  EXPECT_EQ(state().documents->documents().front()->path.filename(), "second.pdf");
}

TEST_F(DocumentClosingTest, AfterTheEndOfInputNothingIsAskedAndTheLossIsReported) {
  OpenEdited("first.pdf");
  OpenEdited("second.pdf");
  // The input is empty in the other tests too, but its end takes effect only after a read has met
  // it. Without this read the questions would still be asked.
  EXPECT_FALSE(console_.ReadLine("").has_value());  // the input is empty
  EXPECT_TRUE(varnex::CloseAllDocuments(*session_));
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(state().documents->documents().empty());
  // There is no "before-save" here: the edits are dropped, not written.
  EXPECT_EQ(log_.events,
            (std::vector<std::string>{"before-close", "file-closed", "before-close", "file-closed"}));
  const std::string errors = errors_.str();
  EXPECT_NE(errors.find("first.pdf were not saved"), std::string::npos) << errors;
  EXPECT_NE(errors.find("second.pdf were not saved"), std::string::npos) << errors;
  // One failure is counted for each document whose changes were lost.
  EXPECT_EQ(console_.failures(), 2);
}

}  // namespace
