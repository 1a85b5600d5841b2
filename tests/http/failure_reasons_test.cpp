// Every failure the layer reports has a reason a user can be told: each
// error number its own, and the finer ones a transfer shows (a header line
// too large, a redirect loop, a certificate for another server).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "layer_client.h"
#include "loopback_peer.h"
#include "peer_process.h"
#include "platform/http/cert_names.h"
#include "platform/http/curl_errors.h"
#include "platform/http/http_layer.h"

namespace tarnwick_test {
namespace {

using namespace platform::http;

// Tells whether a number is one of the layer's own, so a libcurl code passed on untranslated is
// noticed.
bool IsLayerNumber(std::uint32_t error) {
  return std::find(kErrorNumbers.begin(), kErrorNumbers.end(), error) != kErrorNumbers.end();
}

TEST(FailureReasons, EveryNumberOfTheLayerHasAReasonAndOthersHaveNone) {
  for (std::uint32_t error : kErrorNumbers) {
    EXPECT_NE(ReasonForError(error), FailureReason::kUnknown) << error;
  }
  // A local file's error is not the network's.
  EXPECT_EQ(ReasonForError(29), FailureReason::kUnknown);
  EXPECT_EQ(ReasonForError(0), FailureReason::kUnknown);
}

TEST(FailureReasons, EveryLibcurlResultBecomesANumberOfTheLayerWithAReason) {
  // Runs from just after CURLE_OK, which is success, up to CURL_LAST, libcurl's end marker. A code
  // added by a newer libcurl is therefore covered as soon as the test is built against it.
  for (int value = CURLE_OK + 1; value < CURL_LAST; ++value) {
    const auto code = static_cast<CURLcode>(value);
    EXPECT_TRUE(IsLayerNumber(ErrorFromCurl(code))) << value;
    // A fresh object each round, with only the code set: the mapping must give a reason even when
    // the transfer tells no more.
    TransferFailure failure;
    failure.code = code;
    // Stores the failure that LastError, LastFailureReason and LastFailureDetail then report.
    SetTransferFailure(failure);
    EXPECT_TRUE(IsLayerNumber(LastError())) << value;
    EXPECT_NE(LastFailureReason(), FailureReason::kUnknown) << value;
  }
}

TEST(FailureReasons, WhatTheTransferTellsRefinesTheReason) {
  struct Case {
    const char* name;
    TransferFailure failure;
    std::uint32_t error;
    FailureReason reason;
  };
  // The values follow the field order of TransferFailure. The third being true turns a timeout
  // into kTooSlow, the fourth turns out of memory into kHeaderTooLarge, and the sixth, given in
  // one row only, turns a timeout into kConnectTimedOut. The three timeout rows thus share one
  // error number and differ in the reason alone.
  const Case cases[] = {
      {"silent server",
       {CURLE_OPERATION_TIMEDOUT, nullptr, false, false, ""},
       kErrorTimeout,
       FailureReason::kTimedOut},
      {"no connection in time",
       {CURLE_OPERATION_TIMEDOUT, nullptr, false, false, "", true},
       kErrorTimeout,
       FailureReason::kConnectTimedOut},
      {"too slow",
       {CURLE_OPERATION_TIMEDOUT, nullptr, true, false, ""},
       kErrorTimeout,
       FailureReason::kTooSlow},
      // libcurl before 8.6 rejects a long header line as out of memory.
      {"header line too large",
       {CURLE_OUT_OF_MEMORY, nullptr, false, true, ""},
       kErrorHeaderSizeOverflow,
       FailureReason::kHeaderTooLarge},
      {"out of memory in the body",
       {CURLE_OUT_OF_MEMORY, nullptr, false, false, ""},
       kErrorNotEnoughMemory,
       FailureReason::kOutOfMemory},
      {"headers too large in all",
       {CURLE_RECV_ERROR, nullptr, false, true, "Too large response headers: 307200 > 307200"},
       kErrorHeaderSizeOverflow,
       FailureReason::kHeaderTooLarge},
      {"redirect loop",
       {CURLE_TOO_MANY_REDIRECTS, nullptr, false, false, ""},
       kErrorRedirectFailed,
       FailureReason::kTooManyRedirects},
      {"redirect to http",
       {CURLE_UNSUPPORTED_PROTOCOL, nullptr, false, false, ""},
       kErrorRedirectFailed,
       FailureReason::kRedirectRefused},
      {"proxy",
       {CURLE_COULDNT_RESOLVE_PROXY, nullptr, false, false, ""},
       kErrorNameNotResolved,
       FailureReason::kProxyFailed},
      {"cancelled",
       {CURLE_ABORTED_BY_CALLBACK, nullptr, false, false, ""},
       kErrorOperationCancelled,
       FailureReason::kCancelled},
      // Without the certificate its names cannot be told: the plain reason.
      {"other name, no certificate",
       {CURLE_PEER_FAILED_VERIFICATION, nullptr, false, false,
        "SSL: no alternative certificate subject name matches target host name '127.0.0.1'"},
       kErrorSecureFailure,
       FailureReason::kCertificateNotTrusted},
  };
  for (const Case& c : cases) {
    // Replaces the failure of the row before, so the three checks below speak of this row.
    SetTransferFailure(c.failure);
    EXPECT_EQ(LastError(), c.error) << c.name;
    EXPECT_EQ(LastFailureReason(), c.reason) << c.name;
    // None of these rows carries a certificate, so there are no names to give as detail.
    EXPECT_EQ(LastFailureDetail(), "") << c.name;
  }
}

TEST(FailureReasons, CertificateNamesComeFromTheAlternativeNamesElseTheCommonName) {
  struct Case {
    const char* altNames;
    const char* subject;
    const char* names;
  };
  // In the second row the DNS and IP entries lose their prefixes, the email entry is dropped, and
  // the common name is not used because alternative names were found. With no alternative names
  // the CN part is taken, with or without spaces around its equals sign; without a CN the result
  // is empty.
  const Case cases[] = {
      {"DNS:other.example, DNS:www.other.example", "CN = other.example", "other.example, www.other.example"},
      {"DNS:a.example, IP Address:10.0.0.7, email:x@y", "CN = ignored", "a.example, 10.0.0.7"},
      {"", "C = GB, O = Tarnwick, CN = only.example", "only.example"},
      {"", "CN=old.style.example", "old.style.example"},
      {"", "O = No Name", ""},
      // Many names: the first few. A name with a line break is left out.
      {"DNS:1, DNS:2, DNS:3, DNS:4, DNS:5, DNS:6", "", "1, 2, 3, 4, 5"},
      {"DNS:bad\r\nname, DNS:good.example", "", "good.example"},
  };
  for (const Case& c : cases) EXPECT_EQ(CertificateNames(c.altNames, c.subject), c.names) << c.altNames;
}

// One misbehaving server and what the client must report about it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct PeerCase {
  const char* name;
  LoopbackPeer::Handler peer;
  std::uint32_t error;
  FailureReason reason;
};

class PeerReasons : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerReasons, AreToldWithTheirNumbers) {
  const PeerCase& c = GetParam();
  // Declared before the client, so the client is destroyed first and the peer's destructor then
  // ends the handler.
  LoopbackPeer peer(c.peer);
  LayerClient client("127.0.0.1", peer.Port());
  Outcome outcome = Exchange(*client.connection, "GET", "/f", "");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, c.error);
  // Read straight after the exchange, before another failure could replace the stored reason.
  EXPECT_EQ(LastFailureReason(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Transport, PeerReasons,
    ::testing::Values(PeerCase{"HeaderLineOf20MB",
                               [](PeerConnection& c) {
                                 c.ReadRequest();
                                 // A single header line of 20 << 20 = 20,971,520 characters. The
                                 // result of Write is ignored: the client may hang up midway, and
                                 // the handler ends either way.
                                 c.Write("HTTP/1.1 200 OK\r\nX-Big: " + std::string(20 << 20, 'a') +
                                         "\r\nContent-Length: 0\r\n\r\n");
                               },
                               kErrorHeaderSizeOverflow, FailureReason::kHeaderTooLarge},
                      PeerCase{"RedirectLoop",
                               [](PeerConnection& c) {
                                 // Each request is redirected to /again, so only the client's own
                                 // limit ends the chain. The loop stops when the client closes the
                                 // connection or a write fails.
                                 while (c.ReadRequest()) {
                                   if (!c.Write(Answer(302, "Found", "", "Location: /again\r\n"))) return;
                                 }
                               },
                               kErrorRedirectFailed, FailureReason::kTooManyRedirects}),
    [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

// A certificate from a trusted authority, for another name than the one
// asked for.
class OtherName : public ::testing::Test {
 protected:
  // Runs once for the suite, since making keys is slow. It creates an authority, then a server
  // certificate signed by it and valid for two DNS names, neither of them the address the test
  // connects to.
  static void SetUpTestSuite() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/tarnwick-names-XXXXXX";
    directory_ = mkdtemp(pattern);
    const std::string d = directory_;
    // The steps are joined with &&, so a failing one makes the whole command return non-zero and
    // the assertion below catches it.
    const std::string commands =
        "cd " + d +
        " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Test-Authority"
        " -addext basicConstraints=critical,CA:TRUE -keyout ca.key -out ca.pem"
        " && openssl req -newkey rsa:2048 -nodes -subj /CN=other.example -keyout key.pem -out leaf.csr"
        " && printf 'subjectAltName=DNS:other.example,DNS:www.other.example\\n' > names.cnf"
        " && openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
        " -extfile names.cnf -out cert.pem";
    // The parentheses make the redirection cover all the steps, not just the last.
    ASSERT_EQ(std::system(("(" + commands + ") >/dev/null 2>&1").c_str()), 0);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(directory_); }

  // OpenSSL reads its trusted authorities from the file this variable names. It is set before the
  // test makes its client, so the chain is accepted and only the name can be wrong.
  void SetUp() override { setenv("SSL_CERT_FILE", (directory_ + "/ca.pem").c_str(), 1); }
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }

  static inline std::string directory_;
};

TEST_F(OtherName, IsToldWithTheNamesTheCertificateIsFor) {
  // The final argument makes the constructor wait for the port the script prints; Port() is needed
  // two lines on.
  PeerProcess peer("/usr/bin/python3",
                   {PeerScript("tls_peer.py"), directory_ + "/cert.pem", directory_ + "/key.pem"}, true);
  ASSERT_TRUE(peer.Started());
  LayerClient client("127.0.0.1", peer.Port());
  Outcome outcome = Exchange(*client.connection, "GET", "/", "", "", kRequestFlagSecure);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, kErrorSecureFailure);
  EXPECT_EQ(LastFailureReason(), FailureReason::kCertificateForOtherName);
  // The names come from the certificate's alternative names, in their order there.
  EXPECT_EQ(LastFailureDetail(), "other.example, www.other.example");
  // The authority is trusted: with the name check off the request goes through.
  std::unique_ptr<HttpRequest> request = client.connection->OpenRequest("GET", "/", kRequestFlagSecure);
  // Set on a new request before it is sent, because the check takes place during the handshake.
  request->SetSecurityFlags(kSecurityIgnoreCertCnInvalid);
  ASSERT_TRUE(request->Send("")) << LastError();
  EXPECT_EQ(ReceiveAll(*request).body, "secure");
}

}  // namespace
}  // namespace tarnwick_test
