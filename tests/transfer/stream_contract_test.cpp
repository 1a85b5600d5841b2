// What the engine asks of an upload source and a download sink, and what
// the file-backed ones promise, case by case.
#include "plugin/net/file_streams.h"
#include "tests/transfer/memory_streams.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

// The engine's last error in the tests below when a source fails a read, ends before its length or
// cannot rewind.
constexpr std::uint32_t kReadFault = 30;

// Both helpers return the engine's own result, 1 for a finished transfer and 0 for a failed one.
// The reason for a failure is then read from engine_.lastError() and httpStatus(), which hold the
// outcome of the latest transfer.
class StreamContractTest : public TransferTest {
 protected:
  // InstallTransport closes the engine's session whenever a case swaps the transport, so a session
  // is opened before each transfer.
  int Upload(UploadSource& source) {
    engine_.OpenSession(false);
    return engine_.Upload(u"", u"/lib/a.pdf", source);
  }
  int Download(DownloadSink& sink) {
    engine_.OpenSession(false);
    return engine_.Download(u"", u"/lib/a.pdf", sink);
  }
};

// Each successful read becomes one write of the same size. The loop cannot tell the end from a
// full chunk, so an entity of exactly kUploadChunkSize bytes takes one more, empty write, while
// one of kUploadChunkSize + 1 ends with the single byte left over.
TEST_F(StreamContractTest, UploadSourceIsReadWholeHoweverItsReadsCome) {
  struct Case {
    const char* name;
    std::size_t length;
    // SIZE_MAX sets no cap, so the chunk size alone limits a read. A smaller value makes the
    // source return less than it was asked for.
    std::size_t maxPerRead;
    // The sizes of the writes the transport recorded, in order. A zero-length entity still makes
    // one write, of 0 bytes.
    std::vector<std::size_t> writeSizes;
  };
  const Case cases[] = {
      {"zero length", 0, SIZE_MAX, {0}},
      {"shorter than a chunk", 100, SIZE_MAX, {100}},
      {"chunk and a bit", kUploadChunkSize + 1, SIZE_MAX, {kUploadChunkSize, 1}},
      {"exact chunk ends with an empty write", kUploadChunkSize, SIZE_MAX, {kUploadChunkSize, 0}},
      // A short read is not the end: the rest follows in further reads.
      {"short reads", 2500, 1000, {1000, 1000, 500}},
      {"one byte at a time", 3, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Pattern(c.length);
    MemoryUploadSource source(bytes);
    source.maxPerRead = c.maxPerRead;
    transport_->Enqueue(Answer(201));
    EXPECT_EQ(Upload(source), 1);
    ASSERT_FALSE(Sends().empty());
    const http::RecordedSend& sent = Sends().back();
    EXPECT_EQ(sent.verb, "PUT");
    EXPECT_TRUE(sent.streamed);
    // The length announced is the source's whole length, however small the reads that deliver it.
    EXPECT_EQ(sent.declaredLength, c.length);
    EXPECT_EQ(sent.body, bytes);
    EXPECT_EQ(sent.writeSizes, c.writeSizes);
    // A first send must not rewind: the source already stands at its start.
    EXPECT_EQ(source.rewinds, 0);
  }
}

// The stored credentials let the engine answer the NTLM challenge with a second send. By then the
// source has been read wholly or in part, so it has to go back to its start first, or the second
// body would lack the bytes already taken.
TEST_F(StreamContractTest, ResendRewindsTheSourceAfterAPartialSend) {
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"TARNWICK\\alice", u"secret");
  const std::string bytes = Pattern(3 * kUploadChunkSize + 7);
  http::ScriptedResponse challenge = Answer(401, "WWW-Authenticate: NTLM\r\n");
  // Here the write itself fails with the resend code, so the source is interrupted part way. The
  // 201 queued behind this answer is the one that ends the upload.
  http::ScriptedResponse resendAsked = Answer(200);
  resendAsked.writeError = http::kErrorResendRequest;
  struct Case {
    const char* name;
    http::ScriptedResponse first;
    std::size_t maxPerRead;
    // False makes Rewind() fail. The engine then gives up after the first send and reports the
    // read fault instead of the 401.
    bool rewindWorks;
    int result;
    std::size_t sends;
    std::uint32_t lastError;
  };
  const Case cases[] = {
      {"401 after the whole entity", challenge, SIZE_MAX, true, 1, 2, 0},
      {"401 after short reads", challenge, 700, true, 1, 2, 0},
      {"12032 at the first chunk", resendAsked, SIZE_MAX, true, 1, 2, 0},
      {"a source that cannot start again", challenge, SIZE_MAX, false, 0, 1, kReadFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new transport starts with no answers and no sends, so the counts below belong to this case
    // alone.
    UseScriptedTransport();
    transport_->Enqueue(c.first);
    transport_->Enqueue(Answer(201));
    MemoryUploadSource source(bytes);
    source.maxPerRead = c.maxPerRead;
    source.rewindWorks = c.rewindWorks;
    EXPECT_EQ(Upload(source), c.result);
    // The attempt is counted even when the source refuses it, so the last case expects 1 as well.
    EXPECT_EQ(source.rewinds, 1);
    ASSERT_EQ(Sends().size(), c.sends);
    EXPECT_EQ(engine_.lastError(), c.lastError);
    // Only the successful cases have a second send to look at; the refused rewind leaves Sends()
    // with one entry.
    if (c.result == 1) {
      // The resend announces the full length again, not what was left when the first send stopped.
      EXPECT_EQ(Sends()[1].declaredLength, bytes.size());
      EXPECT_EQ(Sends()[1].body, bytes);
    }
  }
}

// The source holds kUploadChunkSize + 10 bytes, so its first read fills a chunk and its second
// returns 10. Failing at read 2 therefore breaks the upload after a full chunk has been sent.
TEST_F(StreamContractTest, SourceThatFailsOrEndsEarlyFailsTheUploadWithAReadFault) {
  struct Case {
    const char* name;
    // Counted from 1. 0 lets every read succeed, so the third case fails by its length alone.
    int failAtRead;
    std::uint64_t announced;  // 0: the bytes held
  };
  const Case cases[] = {
      {"first read fails", 1, 0},
      {"a later read fails", 2, 0},
      {"ends before its length", 0, 3 * kUploadChunkSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryUploadSource source(Pattern(kUploadChunkSize + 10));
    source.failAtRead = c.failAtRead;
    // The source then promises three chunks but runs out 10 bytes into the second. The engine must
    // notice the gap, as the source itself reports no error.
    if (c.announced != 0) source.Announce(c.announced);
    transport_->Enqueue(Answer(201));
    EXPECT_EQ(Upload(source), 0);
    EXPECT_EQ(engine_.lastError(), kReadFault);
    // No status is kept, although a 201 stands ready: the engine never asks for the answer to a
    // body it could not complete.
    EXPECT_EQ(engine_.httpStatus(), 0u);
    // The request is on record even when the very first read fails, because it is started before
    // the source is read.
    ASSERT_FALSE(Sends().empty());
    EXPECT_FALSE(Sends().back().received);
  }
}

// Begin comes once per download, then the writes, then one Finish whose flag tells whether the
// whole entity arrived. A sink that refuses at any step still gets its Finish, so it can rely on
// that call to let go of what it holds.
TEST_F(StreamContractTest, DownloadSinkHearsBeginWritesAndOneFinish) {
  // 100 bytes are announced and 50 arrive. The sink gets Finish(false) and the download fails,
  // although no call on the sink went wrong.
  http::ScriptedResponse shortBody = Answer(200, WithLength(100), std::string(50, 'x'));
  struct Case {
    const char* name;
    http::ScriptedResponse answer;
    bool failBegin;
    int failAtWrite;
    bool failFinish;
    // What the sink gives as its reason when it refuses. The engine passes 112 on as its last
    // error, and puts 29 in place of a 0, so that a failed download never ends with error 0. Cases
    // that succeed do not use the value.
    std::uint32_t failureError;
    int result;
    std::uint32_t lastError;
    // The flags passed to Finish, in order. A sink that fails inside Finish was still told true,
    // since the entity had come whole by then.
    std::vector<bool> finishes;
  };
  const std::string body = Pattern(3000);
  const Case cases[] = {
      {"whole entity", Answer(200, WithLength(body.size()), body), false, 0, false, 112, 1, 0, {true}},
      {"zero length", Answer(200, WithLength(0)), false, 0, false, 112, 1, 0, {true}},
      {"without a length",
       Answer(200, "Transfer-Encoding: chunked\r\n", body),
       false,
       0,
       false,
       112,
       1,
       0,
       {true}},
      {"refused at begin", Answer(200, WithLength(body.size()), body), true, 0, false, 112, 0, 112, {false}},
      {"refused at the second write",
       Answer(200, WithLength(body.size()), body),
       false,
       2,
       false,
       112,
       0,
       112,
       {false}},
      // The last write-out fails a download that came whole.
      {"refused at finish", Answer(200, WithLength(body.size()), body), false, 0, true, 112, 0, 112, {true}},
      {"refused for a reason not known",
       Answer(200, WithLength(body.size()), body),
       false,
       0,
       true,
       0,
       0,
       29,
       {true}},
      {"entity cut short", shortBody, false, 0, false, 112, 0, http::kErrorCannotConnect, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the engine an empty file version before each case and hands the adopt flag back as it
    // was.
    engine_.SetFileVersion({}, engine_.adoptNextFileVersion());
    transport_->Enqueue(c.answer);
    MemoryDownloadSink sink;
    sink.failBegin = c.failBegin;
    sink.failAtWrite = c.failAtWrite;
    sink.failFinish = c.failFinish;
    sink.failureError = c.failureError;
    EXPECT_EQ(Download(sink), c.result);
    EXPECT_EQ(engine_.lastError(), c.lastError);
    ASSERT_EQ(sink.begins.size(), 1u);
    // Begin gets the same length the engine reports, also for the chunked answer that carries no
    // Content-Length.
    EXPECT_EQ(sink.begins[0], engine_.contentLength());
    EXPECT_EQ(sink.finishes, c.finishes);
    if (c.failBegin) {
      // A refused Begin must stop the transfer before a byte is handed over.
      EXPECT_EQ(sink.writes, 0);
    }
    if (c.result == 1) {
      EXPECT_EQ(sink.bytes, c.answer.body);
    }
    ASSERT_FALSE(Sends().empty());
    EXPECT_EQ(Sends().back().verb, "GET");
    EXPECT_TRUE(Sends().back().body.empty());
  }
}

// The sink must not see the body of a challenge or of an error page, or a file sink would store it
// as the document. Begin is therefore held back until the status is known to be good.
TEST_F(StreamContractTest, OnlyTheFinalAnswerReachesTheSink) {
  ProcessSignInMemory().credentials.Store(u"http://sp.example.com", u"TARNWICK\\alice", u"secret");
  // With credentials stored, this 401 leads to a second request, which takes the 404 queued next.
  // Both answers have a body, so a leak from either would show as a Begin.
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n" + WithLength(6), "denied"));
  transport_->Enqueue(Answer(404, WithLength(3), "nop"));
  MemoryDownloadSink sink;
  EXPECT_EQ(Download(sink), 0);
  EXPECT_EQ(engine_.httpStatus(), 404u);
  EXPECT_TRUE(sink.begins.empty());
  EXPECT_TRUE(sink.finishes.empty());
}

// Each case reads a part, rewinds, and reads again from byte 0. With 9000 bytes and a first read
// of 4000, the second read must return all 9000 and not the 5000 that were left.
TEST_F(StreamContractTest, FileSourceReadsRewindsAndKeepsItsOpeningLength) {
  struct Case {
    const char* name;
    std::size_t length;
    std::size_t firstRead;
  };
  for (const Case& c :
       {Case{"empty file", 0, 0}, Case{"partial read then rewind", 9000, 4000},
        Case{"whole read then rewind", 100, 100}, Case{"several read-aheads long", 600 * 1024 + 7, 5120}}) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Pattern(c.length);
    const std::string path = WriteLocalFile("source.pdf", bytes);
    std::uint32_t error = 0;
    std::unique_ptr<FileUploadSource> source = FileUploadSource::Open(path, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Length(), c.length);
    // 16 bytes more than the file holds, so the read after the rewind asks beyond the end and must
    // report in got only what is there.
    std::string buffer(c.length + 16, '\0');
    auto* data = reinterpret_cast<std::uint8_t*>(buffer.data());
    std::size_t got = 0;
    // For the empty file this asks for 0 bytes, which must succeed with got at 0.
    ASSERT_TRUE(source->Read(data, c.firstRead, got));
    EXPECT_EQ(got, c.firstRead);
    ASSERT_TRUE(source->Rewind());
    ASSERT_TRUE(source->Read(data, buffer.size(), got));
    EXPECT_EQ(buffer.substr(0, got), bytes);
    // At the end a read succeeds with got at 0. Callers take that as the end; false is kept for
    // real failures.
    ASSERT_TRUE(source->Read(data, buffer.size(), got));
    EXPECT_EQ(got, 0u);
  }
  std::uint32_t error = 0;
  EXPECT_FALSE(FileUploadSource::Open(tempRoot_ + "/absent.pdf", error));
  EXPECT_NE(error, 0u);
  // A directory exists and can be opened for reading on Linux, so Open has to turn it down by its
  // kind.
  EXPECT_FALSE(FileUploadSource::Open(tempRoot_, error));
}

TEST_F(StreamContractTest, FileSinkStoresAndReportsAFailedWriteOut) {
  const std::string path = tempRoot_ + "/sink.pdf";
  {
    // The sink is made before the longer file is written, so it is Begin that has to cut the old
    // content. Without that the file would keep the tail of the earlier text behind "pdf".
    FileDownloadSink sink(path);
    std::ofstream(path) << "an earlier, longer answer";
    ASSERT_TRUE(sink.Begin(3));
    ASSERT_TRUE(sink.Write(reinterpret_cast<const std::uint8_t*>("pdf"), 3));
    EXPECT_TRUE(sink.Finish(true));
    EXPECT_EQ(ReadWholeFile(Utf16FromUtf8(path)), "pdf");
  }
  {
    // An incomplete entity is closed and left to the owner.
    FileDownloadSink sink(path);
    // Two bytes are accepted after a Begin of 0: the length given there does not limit the writes.
    ASSERT_TRUE(sink.Begin(0));
    ASSERT_TRUE(sink.Write(reinterpret_cast<const std::uint8_t*>("pd"), 2));
    // Finish(false) returns false even though closing went well, so its result alone tells whether
    // the file is complete.
    EXPECT_FALSE(sink.Finish(false));
    EXPECT_EQ(ReadWholeFile(Utf16FromUtf8(path)), "pd");
  }
  {
    // The device takes the buffered write and refuses it when written out.
    FileDownloadSink full("/dev/full");
    ASSERT_TRUE(full.Begin(3));
    ASSERT_TRUE(full.Write(reinterpret_cast<const std::uint8_t*>("pdf"), 3));
    // Only Finish brings out the failure, so a caller that looked at Write alone would take the
    // file as stored.
    EXPECT_FALSE(full.Finish(true));
    EXPECT_NE(full.Error(), 0u);
  }
  {
    FileDownloadSink nowhere(tempRoot_ + "/missing/sink.pdf");
    // The missing folder is reported by Begin, not by the constructor. Write and Finish must then
    // fail too, without a file to work on.
    EXPECT_FALSE(nowhere.Begin(3));
    EXPECT_NE(nowhere.Error(), 0u);
    EXPECT_FALSE(nowhere.Write(reinterpret_cast<const std::uint8_t*>("pdf"), 3));
    EXPECT_FALSE(nowhere.Finish(true));
  }
}

}  // namespace
}  // namespace tarnwick
