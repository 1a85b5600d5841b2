// Transfers over the real HTTP layer against a loopback server: what the
// scripted transport cannot show (chunked and closed answers, a body cut
// short on the wire, the bytes a PUT puts on the wire).
#include "plugin/net/http_uploader.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/transfer/loopback_server.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

using testing_support::LoopbackServer;

// Cuts the body into pieces, each led by its size in hex, and ends with the zero-size chunk that
// marks the body as complete. For 307205 bytes and a piece of 7000 this gives 43 chunks marked
// 1b58 and a last one of 6205 bytes marked 183d. A piece of 0 would keep the loop from advancing.
std::string Chunked(const std::string& body, std::size_t piece) {
  std::string out;
  char size[32];
  for (std::size_t at = 0; at < body.size(); at += piece) {
    const std::size_t n = std::min(piece, body.size() - at);
    snprintf(size, sizeof size, "%zx\r\n", n);
    out += size + body.substr(at, n) + "\r\n";
  }
  return out + "0\r\n\r\n";
}

class WireTest : public TransferTest {
 protected:
  // Swaps in the curl transport and points the engine at this server's port. It has to run before
  // a transfer starts, and again for each new server, because the port is read from the one passed
  // in.
  void Connect(const LoopbackServer& server) {
    InstallTransport(platform::http::CreateCurlTransport());
    engine_.SetTarget(u"127.0.0.1", u"127.0.0.1:" + Utf16FromUtf8(std::to_string(server.port())), u"http://",
                      server.port());
  }

  std::u16string FileUrl(const LoopbackServer& server) const {
    return u"http://127.0.0.1:" + Utf16FromUtf8(std::to_string(server.port())) + u"/lib/Wire%20Report.pdf";
  }

  RecordingWindow window_;
};

TEST_F(WireTest, AnswersWithoutContentLengthAreWrittenWhole) {
  const std::string body = Pattern(300 * 1024 + 5);
  struct Case {
    const char* name;
    std::string reply;
  };
  // Neither reply names a length: the first ends at its zero-size chunk, the second when the
  // connection closes.
  const Case cases[] = {
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(body, 7000)},
      {"ended by closing", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server({c.reply});
    Connect(server);
    CSPHttpDownloaderEx downloader(&window_, engine_, ProgressBarObserver());
    EXPECT_EQ(downloader.Download(FileUrl(server)), 1);
    // The local name is the decoded last part of the address, so Wire%20Report.pdf becomes "Wire
    // Report.pdf".
    EXPECT_EQ(downloader.GetLocalPath(), CopyDirectory16() + u"Wire Report.pdf");
    EXPECT_EQ(ReadWholeFile(downloader.GetLocalPath()), body);
  }
}

TEST_F(WireTest, BodyCutShortFailsWith12029AndMessage1030) {
  // The head promises 100000 bytes but 40000 arrive before the close, so a 200 status alone must
  // not count as success.
  LoopbackServer server(
      {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + std::string(40000, 'x')});
  Connect(server);
  CSPHttpDownloaderEx downloader(&window_, engine_, ProgressBarObserver());
  EXPECT_THROW(downloader.Download(FileUrl(server)), DownloadAborted);
  EXPECT_EQ(engine_.lastError(), 12029u);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, FormatWithNumber(LoadMessage(res::kStrDownloadNetworkError), 12029));
  // The part that did arrive must not stay under the final name, where it would pass for the whole
  // document.
  EXPECT_FALSE(platform::system::PathExists(copyDirectory_ + "Wire Report.pdf"));
}

TEST_F(WireTest, PutCarriesTheWholeFileWithItsLength) {
  const std::string bytes = Pattern(40 * kUploadChunkSize);
  const std::string path = WriteLocalFile("upload.pdf", bytes);
  // One reply for each upload below, in order: the first is accepted, the second refused as a
  // conflict.
  LoopbackServer server({"HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
                         "HTTP/1.1 409 Conflict\r\nContent-Length: 0\r\n\r\n"});
  Connect(server);
  {
    CHttpUploader uploader(u"/lib/Wire%20Report.pdf", Utf16FromUtf8(path), &engine_, ProgressBarObserver());
    EXPECT_EQ(uploader.Upload(), bytes.size());
  }
  {
    CHttpUploader uploader(u"/lib/Wire%20Report.pdf", Utf16FromUtf8(path), &engine_, ProgressBarObserver());
    EXPECT_EQ(uploader.Upload(), 0u);
  }
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // %20 must go out still encoded.
  EXPECT_EQ(received[0].head.rfind("PUT /lib/Wire%20Report.pdf HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(received[0].head.find("Content-Length: " + std::to_string(bytes.size()) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(received[0].head.find("Transfer-Encoding"), std::string::npos);
  EXPECT_EQ(received[0].body, bytes);
  // One box for two uploads: the accepted one stays silent, and the refused one returns 0 and asks
  // for a check-out.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(res::kStrUploadNeedsCheckOut));
}

}  // namespace
}  // namespace tarnwick
