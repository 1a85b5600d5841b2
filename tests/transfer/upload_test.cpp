// Uploads through CHttpUploader and the document engine.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "plugin/docs/progress_calculators.h"
#include "plugin/net/http_uploader.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

// The uploader adds to the engine's upload what the user meets: the local file, the progress bar
// and the message on failure. The messages arrive in shown_, which grows over a whole test.
class UploadTest : public TransferTest {
 protected:
  // Returns the number of bytes uploaded, or 0 on any failure. A new uploader is made for each
  // call, while the engine is shared by all calls in a test.
  std::uint64_t UploadFile(const std::string& localPath) {
    auto uploader =
        std::make_shared<CHttpUploader>(u"/sites/demo/Shared Documents/Report.pdf", Utf16FromUtf8(localPath),
                                        &engine_, ProgressBarObserver());
    return uploader->Upload();
  }
};

// The file is 3 * 5120 = 15360 bytes, so its last read still fills a chunk. The end is found only
// by the next read, which shows as the write of 0.
TEST_F(UploadTest, ExactMultipleOfTheChunkEndsWithAnEmptyChunk) {
  const std::string bytes = Pattern(3 * kUploadChunkSize);
  const std::string path = WriteLocalFile("exact.pdf", bytes);
  transport_->Enqueue(Answer(201, WithLength(0)));

  EXPECT_EQ(UploadFile(path), bytes.size());

  ASSERT_EQ(Sends().size(), 1u);
  const http::RecordedSend& sent = Sends()[0];
  EXPECT_EQ(sent.verb, "PUT");
  EXPECT_TRUE(sent.streamed);
  EXPECT_EQ(sent.declaredLength, bytes.size());
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.writeSizes, (std::vector<std::size_t>{5120, 5120, 5120, 0}));
  EXPECT_TRUE(shown_.empty());
  ExpectPlainRequestAfterTransfer();
}

// The file of 10340 bytes goes out a second time from its first byte, once after a complete send
// and once after a broken one.
TEST_F(UploadTest, ResendsStartTheFileAgain) {
  const std::string bytes = Pattern(2 * kUploadChunkSize + 100);
  const std::string path = WriteLocalFile("resend.pdf", bytes);
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"TARNWICK\\alice", u"secret");
  struct Case {
    const char* name;
    http::ScriptedResponse first;
  };
  http::ScriptedResponse challenge = Answer(401, "WWW-Authenticate: NTLM\r\n");
  http::ScriptedResponse resendAsked = Answer(200);
  resendAsked.writeError = http::kErrorResendRequest;  // the server wanted the entity again mid-way
  for (const Case& c : {Case{"401 answer", challenge}, Case{"12032 during the entity", resendAsked}}) {
    SCOPED_TRACE(c.name);
    UseScriptedTransport();
    transport_->Enqueue(c.first);
    transport_->Enqueue(Answer(200));
    // The result is the length of the file, not the sum of both sends.
    EXPECT_EQ(UploadFile(path), bytes.size());
    ASSERT_EQ(Sends().size(), 2u);
    EXPECT_EQ(Sends()[1].declaredLength, bytes.size());
    EXPECT_EQ(Sends()[1].body, bytes);
    EXPECT_TRUE(shown_.empty());
  }
}

// Among the answers tried, only 200 and 201 count as stored. A 204 is a failure although it is a
// 2xx status, and 409 has a message of its own instead of the general one with the number.
TEST_F(UploadTest, AnswersAndTheirMessages) {
  const std::string path = WriteLocalFile("answers.pdf", Pattern(700));
  http::ScriptedResponse unreachable;
  // The send itself fails, so there is no status, and the message carries the network error and
  // names the host.
  unreachable.sendError = http::kErrorCannotConnect;
  struct Case {
    const char* name;
    http::ScriptedResponse answer;
    bool succeeds;
    std::u16string message;
  };
  const Case cases[] = {
      {"200 OK", Answer(200), true, u""},
      {"201 Created", Answer(201), true, u""},
      {"204 No Content", Answer(204), false, FormatWithNumber(LoadMessage(res::kStrUploadServerError), 204)},
      {"409 not checked out", Answer(409), false, LoadMessage(res::kStrUploadNeedsCheckOut)},
      {"500", Answer(500), false, FormatWithNumber(LoadMessage(res::kStrUploadServerError), 500)},
      {"unreachable", unreachable, false,
       FormatWithNumber(LoadMessage(res::kStrUploadNetworkError), 12029) +
           u"\r\nThe server sp.example.com could not be reached."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages of the case before would otherwise be counted again.
    shown_.clear();
    transport_->Enqueue(c.answer);
    EXPECT_EQ(UploadFile(path), c.succeeds ? 700u : 0u);
    if (c.succeeds) {
      EXPECT_TRUE(shown_.empty());
    } else {
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].text, c.message);
    }
  }
}

TEST_F(UploadTest, ConditionalUploadCarriesTheTagAndA412IsLeftToTheCaller) {
  const std::string path = WriteLocalFile("conditional.pdf", Pattern(700));
  struct Case {
    const char* name;
    std::u16string ifMatch;
    std::uint32_t status;
    std::vector<std::string> headers;
    // True only when a tag was sent and the answer was 412. The uploader then shows nothing, and
    // the caller reads this flag to tell a changed document from other failures.
    bool refusedAsChanged;
    // How many messages the user sees: none for the tagged 412, one for the same status without a
    // tag.
    std::size_t messages;
  };
  const Case cases[] = {
      {"tagged, accepted", u"\"{G},4\"", 200, {"If-Match: \"{G},4\""}, false, 0},
      {"tagged, changed meanwhile", u"\"{G},4\"", 412, {"If-Match: \"{G},4\""}, true, 0},
      // Without a tag a 412 is only a server error like any other.
      {"untagged", u"", 412, {}, false, 1},
      // A tag that would end the header line is not sent.
      {"tag with a line break", u"\"x\"\r\nX-Evil: 1", 200, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    transport_->Enqueue(Answer(c.status));
    auto uploader = std::make_shared<CHttpUploader>(u"/lib/Report.pdf", Utf16FromUtf8(path), &engine_,
                                                    ProgressBarObserver());
    // Has to be set before Upload(), which builds the request headers from it.
    uploader->ifMatch = c.ifMatch;
    EXPECT_EQ(uploader->Upload(), c.status == 200 ? 700u : 0u);
    // The whole list is compared, so the tag with the line break must leave no header behind, not
    // even a shortened one. That upload goes ahead as an unconditional one.
    EXPECT_EQ(Sends().back().headers, c.headers);
    EXPECT_EQ(uploader->refusedAsChanged, c.refusedAsChanged);
    EXPECT_EQ(shown_.size(), c.messages);
  }
}

// The local file is opened before anything is sent, so no request is on record.
TEST_F(UploadTest, MissingLocalFileShowsTheUnknownError) {
  EXPECT_EQ(UploadFile(tempRoot_ + "/absent.pdf"), 0u);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(res::kStrUploadUnknownError));
  EXPECT_TRUE(Sends().empty());
}

// Under Windows authentication the total foresees a second send of the
// body; a body sent once is halfway, and the finished upload fills the bar.
TEST_F(UploadTest, BarRunsToItsEndWhenTheUploadSucceedsAndNotWhenItFails) {
  const std::string path = WriteLocalFile("bar.pdf", Pattern(12000));
  for (bool forms : {true, false}) {
    for (int status : {200, 500}) {
      SCOPED_TRACE(std::string(forms ? "forms " : "windows ") + std::to_string(status));
      // Assigned in place, so g_progressLog still points at the same object.
      progress_ = ProgressLog{};
      engine_.SetFormsSignIn(forms);
      transport_->Enqueue(Answer(status));
      EXPECT_EQ(UploadFile(path), status == 200 ? 12000u : 0u);
      // 12000 bytes count once with forms sign-in and twice, 24000, under Windows authentication.
      EXPECT_EQ(progress_.high, forms ? 12000 : 24000);
      // The bar must pass 12000 in all four cases, because the body is sent whole even when the
      // answer is 500.
      EXPECT_NE(std::find(progress_.positions.begin(), progress_.positions.end(), 12000),
                progress_.positions.end());
      // After a 200 under Windows authentication the bar jumps from 12000 to 24000. After a 500 it
      // stays at 12000, which with forms sign-in is already the end of the range.
      EXPECT_EQ(progress_.positions.back(), status == 200 ? progress_.high : 12000);
      EXPECT_FALSE(progress_.open);
      EXPECT_EQ(progress_.text, LoadMessage(res::kStrUploadingProgress));
    }
  }
}

// A transport that takes an upload of any size, keeping only counts, and
// answers 201.
class CountingRequest final : public http::HttpRequest {
 public:
  // The counters belong to the transport, so they can still be read after the engine has dropped
  // the request.
  explicit CountingRequest(std::uint64_t* declared, std::uint64_t* written, std::uint64_t* ends)
      : declared_(declared), written_(written), ends_(ends) {}
  bool AddHeaders(std::string_view) override { return true; }
  bool SetCredentials(http::AuthTarget, std::uint32_t, std::string_view, std::string_view) override {
    return true;
  }
  bool SetAutologonPolicy(http::AutologonPolicy) override { return true; }
  bool QuerySecurityFlags(std::uint32_t& flags) override {
    flags = 0;
    return true;
  }
  bool SetSecurityFlags(std::uint32_t) override { return true; }
  // Refuses a body passed in one piece, so the upload can only succeed through SendWithLength and
  // WriteData.
  bool Send(std::string_view) override { return false; }
  bool SendWithLength(std::uint64_t totalLength) override {
    *declared_ = totalLength;
    return true;
  }
  bool WriteData(const void* data, std::size_t length) override {
    // Only the ends of the file carry data; the rest is a hole.
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Nothing written yet means this piece holds the first byte of the file. The length is checked
    // because the last write may be empty and has no byte to look at.
    if (length > 0 && *written_ == 0) *ends_ += bytes[0];
    // Runs only for the piece that brings the total exactly to the declared length, so its last
    // byte is the last of the file.
    if (length > 0 && *written_ + length == *declared_) *ends_ += bytes[length - 1] << 8;
    *written_ += length;
    // Fails as soon as more arrives than was announced.
    return *written_ <= *declared_;
  }
  // There is an answer only if the declared and the written length agree, so a body cut short
  // cannot end in the 201.
  bool ReceiveResponse() override { return *written_ == *declared_; }
  bool QueryStatusCode(std::uint32_t& status) override {
    status = 201;
    return true;
  }
  bool QueryHeader(std::string_view, std::string&) override { return false; }
  bool QueryContentLength(std::uint64_t&) override { return false; }
  bool QueryRawHeaders(std::string&) override { return false; }
  bool QueryAuthSchemes(std::uint32_t&, std::uint32_t&, http::AuthTarget&) override { return false; }
  // Success with 0 bytes means the end of the answer, which has no body.
  bool ReadData(void*, std::size_t, std::size_t& bytesRead) override {
    bytesRead = 0;
    return true;
  }

 private:
  std::uint64_t* declared_;
  std::uint64_t* written_;
  std::uint64_t* ends_;
};

// Plays transport, session and connection in one object, so that all requests count into the same
// three fields. OpenSession and Connect must return objects the caller owns, so they return small
// Forward objects that lead back here. The transport has to outlive them.
class CountingTransport final : public http::HttpTransport, http::HttpSession, http::HttpConnection {
 public:
  std::unique_ptr<http::HttpSession> OpenSession(const http::SessionSettings&) override {
    return std::make_unique<Forward>(this);
  }
  std::unique_ptr<http::HttpConnection> Connect(std::string_view, std::uint16_t) override {
    return std::make_unique<Forward>(this);
  }
  void SetTimeouts(const http::Timeouts&) override {}
  std::unique_ptr<http::HttpRequest> OpenRequest(std::string_view, std::string_view, std::uint32_t) override {
    return std::make_unique<CountingRequest>(&declared, &written, &ends);
  }

  std::uint64_t declared = 0;
  std::uint64_t written = 0;
  std::uint64_t ends = 0;  // first byte, plus the last byte times 256

 private:
  // The caller may delete it at any time without touching the transport, since owner_ is only
  // borrowed.
  struct Forward final : http::HttpSession, http::HttpConnection {
    explicit Forward(CountingTransport* owner) : owner_(owner) {}
    std::unique_ptr<http::HttpConnection> Connect(std::string_view host, std::uint16_t port) override {
      return owner_->Connect(host, port);
    }
    void SetTimeouts(const http::Timeouts& timeouts) override { owner_->SetTimeouts(timeouts); }
    std::unique_ptr<http::HttpRequest> OpenRequest(std::string_view verb, std::string_view path,
                                                   std::uint32_t flags) override {
      return owner_->OpenRequest(verb, path, flags);
    }
    CountingTransport* owner_;
  };
};

TEST_F(UploadTest, FileAboveFourGigabytesIsSentWhole) {
  // A sparse file: its length costs no disk space. 4 GiB + 7: a 32-bit
  // length would announce 7 bytes.
  const std::uint64_t length = (std::uint64_t{1} << 32) + 7;
  const std::string path = tempRoot_ + "/huge.pdf";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "\x01", 1, 0), 1);
  // Writing one byte at the last offset sets the file's length and leaves a hole between the two
  // bytes.
  ASSERT_EQ(pwrite(fd, "\x02", 1, static_cast<off_t>(length - 1)), 1);
  close(fd);
  auto transport = std::make_unique<CountingTransport>();
  // Ownership goes to the process with InstallTransport, which keeps the object until TearDown, so
  // the counts can be read through this pointer after the upload.
  CountingTransport* counts = transport.get();
  InstallTransport(std::move(transport));

  EXPECT_EQ(UploadFile(path), length);

  EXPECT_EQ(counts->declared, length);
  EXPECT_EQ(counts->written, length);
  // 1 from the first byte plus 2 * 256 from the last, so both ends of the file arrived in their
  // places.
  EXPECT_EQ(counts->ends, 0x0201u);
  EXPECT_LE(progress_.high, INT32_MAX);
  // The bar counts in 32 bits, so the total is scaled down by shifts. Twice the length is
  // 8589934606; shifted by 2 it is 2147483651, still 4 above INT32_MAX, and by 3 it is 1073741825,
  // which fits.
  EXPECT_EQ(progress_.high, static_cast<std::int32_t>((2 * length) >> 3));
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace tarnwick
