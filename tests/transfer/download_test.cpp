// Downloads through the document engine into CSPHttpDownloaderEx, on the
// scripted transport.
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

// The space in this URL is already escaped. The request path must carry `%20` unchanged, while the
// local copy is named after the last segment only, `Report.pdf`.
const char16_t kReportUrl[] = u"http://sp.example.com/sites/demo/Shared%20Documents/Report.pdf";

// Each test queues scripted answers first, then runs a downloader, then reads the outcome from the
// downloader itself, from `window_` and from what the fixture recorded (requests sent, bar,
// messages shown). Answers are used up in the order they were queued.
class DownloadTest : public TransferTest {
 protected:
  // Every downloader made here shares `window_` and `engine_`, so state that one transfer leaves
  // in the engine is there when the next one starts.
  std::unique_ptr<CSPHttpDownloaderEx> NewDownloader() {
    return std::make_unique<CSPHttpDownloaderEx>(&window_, engine_, ProgressBarObserver());
  }

  RecordingWindow window_;
};

TEST_F(DownloadTest, BodyLandsInANamedLocalCopyAndTheWindowIsFinished) {
  // 10257 bytes is not a multiple of the 1024-byte read buffer, so a loop that handled only full
  // buffers would lose the last 17 bytes.
  const std::string body = Pattern(10 * 1024 + 17);
  transport_->Enqueue(Answer(200, WithLength(body.size()), body));
  // Plants a body in the shared engine. Without it the empty-body check on the GET below would
  // pass even if the download sent whatever the engine still held.
  engine_.SetRequestBodyForTesting("<left over from a SOAP call/>");
  auto downloader = NewDownloader();

  EXPECT_EQ(downloader->Download(kReportUrl), 1);

  EXPECT_EQ(downloader->state, kDownloadCompleted);
  EXPECT_EQ(downloader->GetLocalPath(), CopyDirectory16() + u"Report.pdf");
  EXPECT_EQ(ReadWholeFile(downloader->GetLocalPath()), body);
  EXPECT_EQ(downloader->bytesReceived, body.size());
  EXPECT_EQ(window_.finishes, 1);
  EXPECT_TRUE(window_.errors.empty());
  ASSERT_EQ(Sends().size(), 1u);
  EXPECT_EQ(Sends()[0].verb, "GET");
  EXPECT_EQ(Sends()[0].path, "/sites/demo/Shared%20Documents/Report.pdf");
  EXPECT_TRUE(Sends()[0].body.empty());
  EXPECT_TRUE(Sends()[0].headers.empty());
  for (std::size_t capacity : Sends()[0].readCapacities) EXPECT_EQ(capacity, 1024u);
  // The bar ran to the Content-Length and was closed.
  EXPECT_EQ(progress_.high, static_cast<std::int32_t>(body.size()));
  EXPECT_EQ(progress_.positions.back(), progress_.high);
  EXPECT_FALSE(progress_.open);
  EXPECT_EQ(progress_.text, LoadMessage(res::kStrDownloadingProgress));
  EXPECT_EQ(state().cursor, host::HostCursor::kNormalCursor);
  ExpectPlainRequestAfterTransfer();
  // Checked a second time after the call above, so that later use of the engine is seen not to add
  // to a finished downloader's count.
  EXPECT_EQ(downloader->bytesReceived, body.size());
}

TEST_F(DownloadTest, AnswerWithoutContentLengthIsWrittenWhole) {
  const std::string body = Pattern(5000);
  // Only the header speaks of chunks. The scripted body is queued as plain bytes without chunk
  // sizes, and the file must equal it byte for byte.
  transport_->Enqueue(Answer(200, "Transfer-Encoding: chunked\r\n", body));
  auto downloader = NewDownloader();
  EXPECT_EQ(downloader->Download(kReportUrl), 1);
  EXPECT_EQ(ReadWholeFile(downloader->GetLocalPath()), body);
  // Without a length the bar starts at a total of 0 and the first step closes it.
  EXPECT_EQ(progress_.high, 0);
  EXPECT_FALSE(progress_.open);
}

TEST_F(DownloadTest, OnlyTheFinalAnswerOfAChallengeIsWritten) {
  // Credentials are stored per server address, scheme included and path left out. They are in
  // place before the download so that the 401 can be answered with a second request.
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"TARNWICK\\alice", u"secret");
  // The refused answer has a complete 12-byte body. If it were written too, the file would read
  // `denied body!%PDF` instead of `%PDF`.
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n" + WithLength(12), "denied body!"));
  transport_->Enqueue(Answer(200, WithLength(4), "%PDF"));
  auto downloader = NewDownloader();
  EXPECT_EQ(downloader->Download(kReportUrl), 1);
  EXPECT_EQ(Sends().size(), 2u);
  EXPECT_EQ(ReadWholeFile(downloader->GetLocalPath()), "%PDF");
}

// In each row exactly one of `errorCode` and `status` is nonzero: a transport failure has an error
// code and no status, a refused request the reverse.
struct FailureCase {
  const char* name;
  http::ScriptedResponse answer;
  std::uint32_t errorCode;
  std::uint32_t status;
  std::uint32_t messageId;
};

TEST_F(DownloadTest, FailuresAreReportedToTheWindowAndRaised) {
  http::ScriptedResponse shortBody = Answer(200, WithLength(100), std::string(50, 'x'));
  http::ScriptedResponse broken = Answer(200, "Transfer-Encoding: chunked\r\n", std::string(50, 'x'));
  // A chunked answer announces no length, so 50 bytes could be the whole body. Only the failing
  // read tells the downloader that something is missing.
  broken.readError = http::kErrorConnectionAborted;
  http::ScriptedResponse unreachable;
  unreachable.sendError = http::kErrorCannotConnect;
  http::ScriptedResponse timedOut = Answer(200, WithLength(100), std::string(10, 'x'));
  timedOut.readError = http::kErrorTimeout;
  // Causes are folded together in what is reported: a short body, an aborted connection and an
  // unreachable server all give 12029, while a timeout keeps its own 12002.
  const FailureCase cases[] = {
      {"body shorter than its Content-Length", shortBody, 12029, 0, res::kStrDownloadNetworkError},
      {"chunked body broken off", broken, 12029, 0, res::kStrDownloadNetworkError},
      {"answer timed out", timedOut, 12002, 0, res::kStrDownloadNetworkError},
      {"server unreachable", unreachable, 12029, 0, res::kStrDownloadNetworkError},
      {"not found", Answer(404, WithLength(3), "nop"), 0, 404, res::kStrDownloadServerError},
      {"server error", Answer(500), 0, 500, res::kStrDownloadServerError},
  };
  // The cases run one after another on the same engine and transport, so a failure that left
  // either in a bad state would also upset the next case.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    transport_->Enqueue(c.answer);
    // The window and the shown messages collect across transfers. Both are emptied here so that
    // the counts of exactly one below belong to this case.
    window_ = RecordingWindow{};
    shown_.clear();
    auto downloader = NewDownloader();
    EXPECT_THROW(downloader->Download(kReportUrl), DownloadAborted);
    EXPECT_EQ(downloader->state, kDownloadFailed);
    ASSERT_EQ(window_.errors.size(), 1u);
    EXPECT_EQ(window_.errors[0], std::make_pair(c.errorCode, c.status));
    EXPECT_EQ(window_.finishes, 1);
    ASSERT_EQ(shown_.size(), 1u);
    // The message shows the error code if there is one and the status otherwise: 12002 for the
    // timeout, 404 for the missing file.
    EXPECT_EQ(shown_[0].text,
              FormatWithNumber(LoadMessage(c.messageId), c.errorCode != 0 ? c.errorCode : c.status));
    EXPECT_TRUE(downloader->GetLocalPath().empty());
    // The partial file and its `.source` record must both be gone. A leftover would also push the
    // next case's copy to another name, such as `Report(1).pdf`, which these two checks would not
    // see.
    EXPECT_FALSE(platform::system::PathExists(copyDirectory_ + "Report.pdf"));
    EXPECT_FALSE(platform::system::PathExists(copyDirectory_ + "Report.pdf.source"));
    EXPECT_FALSE(progress_.open);
    ExpectPlainRequestAfterTransfer();
    EXPECT_TRUE(downloader->GetLocalPath().empty());
  }
}

// The announced length is 4294967306. Shifted right by one it is 2147483653, still above the
// signed 32-bit limit of 2147483647; shifted by two it is 1073741826 and fits, which is the value
// the bar must hold.
TEST_F(DownloadTest, LengthsAboveFourGigabytesAreNotTruncated) {
  // Announced 4 GiB + 10 bytes; a 32-bit count would see 10 and call the
  // 10 bytes that came complete.
  const std::uint64_t announced = (std::uint64_t{1} << 32) + 10;
  transport_->Enqueue(
      Answer(200, "Content-Length: " + std::to_string(announced) + "\r\n", std::string(10, 'x')));
  auto downloader = NewDownloader();
  EXPECT_THROW(downloader->Download(kReportUrl), DownloadAborted);
  // The engine and the downloader each keep their own copy of the length, so both are checked for
  // the full 64-bit value.
  EXPECT_EQ(engine_.contentLength(), announced);
  EXPECT_EQ(downloader->expectedLength, announced);
  EXPECT_EQ(engine_.lastError(), http::kErrorCannotConnect);
  // The bar's 32-bit range holds the total scaled down by two bits.
  EXPECT_EQ(progress_.high, static_cast<std::int32_t>(announced >> 2));
}

TEST_F(DownloadTest, SecondDocumentOfTheSameNameGetsANumberedCopy) {
  transport_->Enqueue(Answer(200, WithLength(5), "first"));
  transport_->Enqueue(Answer(200, WithLength(6), "second"));
  auto first = NewDownloader();
  first->Download(kReportUrl);
  // `first` must still be alive here. Its destructor removes its local copy, which would free the
  // name `Report.pdf` and leave nothing to read back below.
  auto second = NewDownloader();
  second->Download(u"http://sp.example.com/sites/other/Docs/Report.pdf");

  EXPECT_EQ(second->GetLocalPath(), CopyDirectory16() + u"Report(1).pdf");
  EXPECT_EQ(ReadWholeFile(first->GetLocalPath()), "first");
  EXPECT_EQ(ReadWholeFile(second->GetLocalPath()), "second");
}

TEST_F(DownloadTest, EncodedSlashesInTheNameStayInTheTemporaryDirectory) {
  transport_->Enqueue(Answer(200, WithLength(3), "pdf"));
  auto downloader = NewDownloader();
  // Only the real slashes split this URL, so the last segment is
  // `..%2F..%2F..%2Ftmp%2Fescape.pdf`. Decoded and used as it stands, it would be
  // `../../../tmp/escape.pdf` and climb out of the copy directory.
  downloader->Download(u"http://sp.example.com/lib/..%2F..%2F..%2Ftmp%2Fescape.pdf");
  const std::filesystem::path local(Utf8FromUtf16(downloader->GetLocalPath()));
  // `parent_path` returns the directory without its final slash, while `copyDirectory_` ends in
  // one, so the slash is added before comparing.
  EXPECT_EQ(local.parent_path().string() + "/", copyDirectory_);
  EXPECT_EQ(local.filename().string().find('/'), std::string::npos);
  EXPECT_EQ(ReadWholeFile(downloader->GetLocalPath()), "pdf");
}

TEST_F(DownloadTest, LocalCopyGoesWithTheDownloaderUnlessKept) {
  transport_->Enqueue(Answer(200, WithLength(3), "one"));
  transport_->Enqueue(Answer(200, WithLength(3), "two"));
  auto dropped = NewDownloader();
  dropped->Download(kReportUrl);
  // The path is taken while the downloader exists, because the checks after `reset` still need it.
  const std::string droppedPath = Utf8FromUtf16(dropped->GetLocalPath());
  EXPECT_EQ(ReadWholeFile(dropped->GetLocalPath() + kSourceRecordSuffix),
            EncodeSourceRecord({kReportUrl, CopyState::kDownloaded}));
  dropped.reset();
  EXPECT_FALSE(platform::system::PathExists(droppedPath));
  EXPECT_FALSE(platform::system::PathExists(droppedPath + ".source"));

  auto kept = NewDownloader();
  kept->Download(kReportUrl);
  const std::string keptPath = Utf8FromUtf16(kept->GetLocalPath());
  // Has to come before the downloader is destroyed, since destruction is what removes the copy.
  kept->KeepLocalFile();
  kept.reset();
  EXPECT_TRUE(platform::system::PathExists(keptPath));
}

TEST_F(DownloadTest, ClosedWindowHearsNothing) {
  transport_->Enqueue(Answer(404));
  // With the window gone, the exception is the only one of these signals left: neither the error
  // nor the finish may be sent to it.
  window_.alive = false;
  auto downloader = NewDownloader();
  EXPECT_THROW(downloader->Download(kReportUrl), DownloadAborted);
  EXPECT_TRUE(window_.errors.empty());
  EXPECT_EQ(window_.finishes, 0);
}

TEST_F(DownloadTest, EndDownloadFrameCallsTheThreeFrameOperations) {
  EndDownloadFrame(nullptr);
  EXPECT_EQ(progress_.frameCalls, 3);
}

// Hears the failure line that goes under a network error.
class LineWindow final : public DownloadNotifyWindow {
 public:
  bool IsWindow() const override { return true; }
  // The two numbers are left unnamed because only the text matters here; the failure test above
  // checks the numbers.
  void ReportDownloadError(std::uint32_t, std::uint32_t, const std::u16string& failureLine) override {
    lines.push_back(failureLine);
  }
  void Finish() override {}
  std::vector<std::u16string> lines;
};

TEST_F(DownloadTest, NetworkFailureIsToldWithTheServerAndTheReason) {
  http::ScriptedResponse shortBody = Answer(200, WithLength(100), std::string(50, 'x'));
  http::ScriptedResponse unreachable;
  unreachable.sendError = http::kErrorCannotConnect;
  struct Case {
    const char* name;
    http::ScriptedResponse answer;
    std::u16string line;
  };
  const Case cases[] = {
      // Both keep 12029; only one of them never reached the server.
      {"body shorter than its Content-Length", shortBody,
       u"The connection to the server sp.example.com broke off before the answer was complete."},
      {"server unreachable", unreachable, u"The server sp.example.com could not be reached."},
      {"server error", Answer(500), u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport_->Enqueue(c.answer);
    // Declared before the downloader, so it is destroyed after it and the pointer the downloader
    // was given stays valid for its whole life.
    LineWindow window;
    CSPHttpDownloaderEx downloader(&window, engine_, ProgressBarObserver());
    EXPECT_THROW(downloader.Download(kReportUrl), DownloadAborted);
    // One report is expected in each case. For the 500 answer the list holds a single empty line,
    // which is not the same as an empty list.
    EXPECT_EQ(window.lines, std::vector<std::u16string>{c.line});
  }
}

TEST_F(DownloadTest, CompletedDownloadRecordsTheVersionOfTheFile) {
  const std::string body = Pattern(3000);
  transport_->Enqueue(Answer(
      200, WithLength(body.size()) + "ETag: \"{G},4\"\r\nLast-Modified: Mon, 01 Feb 2021 08:00:00 GMT\r\n",
      body));
  // Asks the engine to take over the version of the next file. The request is used up by the
  // completed download, so the flag reads false afterwards.
  engine_.AdoptNextFileVersion();
  auto downloader = NewDownloader();
  ASSERT_EQ(downloader->Download(kReportUrl), 1);
  // The quotes belong to the ETag value and are stored with it.
  EXPECT_EQ(engine_.fileVersion().etag, u"\"{G},4\"");
  EXPECT_EQ(engine_.fileVersion().lastModified, u"Mon, 01 Feb 2021 08:00:00 GMT");
  EXPECT_FALSE(engine_.adoptNextFileVersion());
  // A failed download leaves what was known.
  transport_->Enqueue(Answer(200, WithLength(100) + "ETag: \"{G},5\"\r\n", std::string(10, 'x')));
  auto failed = NewDownloader();
  EXPECT_THROW(failed->Download(kReportUrl), DownloadAborted);
  EXPECT_EQ(engine_.fileVersion().etag, u"\"{G},4\"");
}

}  // namespace
}  // namespace tarnwick
