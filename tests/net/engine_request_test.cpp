/*
 * Runs the engine's request path without a network: a test queues scripted answers, sends through
 * the engine, then checks the recorded request and the engine's state. A failed request leaves
 * either a transport error in `lastError()` or an HTTP status in `httpStatus()`, and the error
 * handling chooses its message from these two. Some tests set the two values directly, to reach
 * HandleRequestError or ReportFailure without sending anything. Answers are used up in the order
 * queued, so each must be enqueued before the request that consumes it.
 */
#include "plugin/net/request_failure.h"
#include "plugin/util/messages.h"
#include "tests/net/engine_fixture.h"

namespace tarnwick {
namespace {

namespace http = platform::http;

TEST_F(EngineTest, SuccessStatusesReadTheAnswer) {
  // 207 is WebDAV's Multi-Status, which has to count as success just like 200.
  for (std::uint32_t status : {200u, 207u}) {
    transport_->Enqueue(Answer(status, "Content-Length: 5\r\n", "hello"));
    EXPECT_EQ(Post(), 1) << status;
    EXPECT_EQ(engine_.responseBytes(), "hello");
    EXPECT_EQ(engine_.responseText(), u"hello");
    EXPECT_EQ(engine_.contentLength(), 5u);
  }
  // Post opens a session each time, yet two posts leave one: OpenSession(false) keeps the session
  // that is already open.
  ASSERT_EQ(transport_->Sessions().size(), 1u);
  EXPECT_EQ(transport_->Sessions()[0].userAgent, "Tarnwick 2.0");
  const http::RecordedSend& sent = Sends().back();
  EXPECT_EQ(sent.host, "sp.example.com");
  EXPECT_EQ(sent.port, 80);
  EXPECT_EQ(sent.verb, "POST");
  EXPECT_EQ(sent.path, "/_vti_bin/Lists.asmx");
  EXPECT_FALSE(sent.secure);
  EXPECT_EQ(sent.headers, std::vector<std::string>{"Content-Type: text/xml; charset=utf-8"});
  EXPECT_EQ(sent.autologon, http::AutologonPolicy::kLow);
}

TEST_F(EngineTest, FailedStatusesKeepTheStatusAndPickTheirMessage) {
  struct Case {
    std::uint32_t status;
    std::uint32_t messageId;
  };
  // 404 has a message of its own, while 500 and 409 share the general one.
  for (Case c : {Case{404, 1088}, Case{500, 1084}, Case{409, 1084}}) {
    transport_->Enqueue(Answer(c.status));
    EXPECT_EQ(Post(), 0);
    EXPECT_EQ(engine_.httpStatus(), c.status);
    // The server did answer, so this is no transport failure and the error number stays 0.
    EXPECT_EQ(engine_.lastError(), 0u);
    // Emptied in each round so that the count of one below refers to this status alone.
    shown_.clear();
    EXPECT_FALSE(engine_.HandleRequestError(c.status));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, LoadMessage(c.messageId));
    EXPECT_EQ(shown_[0].style, kMbIconError);
  }
}

TEST_F(EngineTest, HttpsSchemeOrPort443MakesRequestsSecure) {
  struct Case {
    const char16_t* scheme;
    std::int32_t port;
    bool secure;
  };
  // Either sign is enough: https on 8443 and plain http on 443 are both secure. The upper-case
  // scheme on port 80 shows that letter case is ignored, and only http on 8080 stays plain.
  for (Case c : {Case{u"https://", 8443, true}, Case{u"http://", 443, true}, Case{u"HTTPS://", 80, true},
                 Case{u"http://", 8080, false}}) {
    // A new engine for each case, so no session or target is carried over from the one before.
    CBaseWebServices engine(relay_);
    engine.SetTarget(u"h", u"h", c.scheme, c.port);
    transport_->Enqueue(Answer(200));
    engine.OpenSession(false);
    engine.SendRequest(u"GET", u"", u"/");
    EXPECT_EQ(engine.secure(), c.secure) << c.port;
    EXPECT_EQ(Sends().back().secure, c.secure);
  }
}

TEST_F(EngineTest, EmptyBodyIsSentWithoutEntity) {
  transport_->Enqueue(Answer(200));
  engine_.SetRawBody("");
  Post();
  EXPECT_TRUE(Sends().back().body.empty());
}

TEST_F(EngineTest, ResendRequestsAreBounded) {
  // Five are queued but only three are sent, the first try and two repeats; having more than the
  // limit proves that the engine stopped by itself and did not run out of script.
  for (int i = 0; i < 5; ++i) {
    http::ScriptedResponse resend;
    resend.sendError = http::kErrorResendRequest;
    transport_->Enqueue(resend);
  }
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(Sends().size(), 3u);
  EXPECT_EQ(engine_.lastError(), http::kErrorResendRequest);
}

TEST_F(EngineTest, ResendThenSuccess) {
  http::ScriptedResponse resend;
  resend.sendError = http::kErrorResendRequest;
  transport_->Enqueue(resend);
  transport_->Enqueue(Answer(200, "", "ok"));
  EXPECT_EQ(Post(), 1);
  EXPECT_EQ(Sends().size(), 2u);
  EXPECT_EQ(Sends()[1].headers.size(), 1u);  // headers added once, kept
}

TEST_F(EngineTest, BrokenAnswerIsATransportFailure) {
  // The header promises 100 bytes and the body has 7 before the read fails. The request must count
  // as failed although its status was 200, or a cut-off file would pass for a whole one.
  http::ScriptedResponse broken = Answer(200, "Content-Length: 100\r\n", "partial");
  broken.readError = http::kErrorConnectionAborted;
  transport_->Enqueue(broken);
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.lastError(), http::kErrorConnectionAborted);
}

TEST_F(EngineTest, TransportFailuresSetLastErrorAndAnEarlierFailureIsForgotten) {
  http::ScriptedResponse refused;
  refused.sendError = http::kErrorCannotConnect;
  transport_->Enqueue(refused);
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.lastError(), http::kErrorCannotConnect);
  // No answer arrived, so there is no status; 0 stands for that.
  EXPECT_EQ(engine_.httpStatus(), 0u);

  transport_->Enqueue(Answer(404));
  EXPECT_EQ(Post(), 0);
  // The refused connection of the first request must not linger, or this 404 would be reported as
  // a network failure.
  EXPECT_EQ(engine_.lastError(), 0u);
  EXPECT_EQ(engine_.httpStatus(), 404u);
}

TEST_F(EngineTest, ReportFailureShowsNetworkOrServerMessageOrRethrows) {
  // With an error number set, the first message is used and filled with that number, and the third
  // argument being true does not lead to a throw here.
  engine_.SetLastErrorForTesting(12029);
  engine_.SetHttpStatusForTesting(0);
  engine_.ReportFailure(1119, 1120, true, nullptr);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, FormatWithNumber(LoadMessage(1119), 12029) +
                                u"\r\nThe server sp.example.com could not be reached.");

  // With no error number, the HTTP status decides: false as the third argument shows the second
  // message, true raises RequestFailure with the status instead.
  engine_.SetLastErrorForTesting(0);
  engine_.SetHttpStatusForTesting(500);
  engine_.ReportFailure(1119, 1120, false, nullptr);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].text, FormatWithNumber(LoadMessage(1120), 500));

  try {
    engine_.ReportFailure(1119, 1120, true, nullptr);
    // Reached only if ReportFailure returned normally, which makes a missing exception a failure.
    FAIL() << "expected the request failure signal";
  } catch (const RequestFailure& failure) {
    EXPECT_EQ(failure.status(), 500u);
  }
  // With neither an error nor a status there is nothing to report, so the count of boxes stays at
  // two.
  engine_.SetHttpStatusForTesting(0);
  engine_.ReportFailure(1119, 1120, false, nullptr);
  EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(EngineTest, ProbeServerSendsOptionsToTheFolderAndRaisesOnFailure) {
  transport_->Enqueue(Answer(200));
  engine_.ProbeServer(u"http://sp.example.com/sites/a/Docs/file.pdf");
  EXPECT_EQ(Sends().back().verb, "OPTIONS");
  // The file name is dropped and the path kept up to its last slash, so the question goes to the
  // folder.
  EXPECT_EQ(Sends().back().path, "/sites/a/Docs/");
  EXPECT_EQ(Sends().back().headers, (std::vector<std::string>{"Accept: */*", "X-FORMS_BASED_AUTH_ACCEPTED: t",
                                                              "Cache-Control: no-cache"}));

  // The probe does not go through the sign-in handling: a 401 comes straight out as
  // RequestFailure, with its status for the caller to act on.
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Basic realm=\"x\"\r\n"));
  try {
    engine_.ProbeServer(u"http://sp.example.com/Docs/");
    FAIL() << "expected the request failure signal";
  } catch (const RequestFailure& failure) {
    EXPECT_EQ(failure.status(), 401u);
  }
}

TEST_F(EngineTest, UntrustedCertificateQuestion) {
  CBaseWebServices engine(relay_);
  engine.SetTarget(u"h", u"h:8443", u"https://", 8443);
  // Set by hand because no request is made: HandleRequestError looks at the stored error, and the
  // status passed to it is 0.
  engine.SetLastErrorForTesting(http::kErrorSecureFailure);
  answers_.push_back(kIdNo);
  EXPECT_FALSE(engine.HandleRequestError(0));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].style, kMbYesNo | kMbIconExclamation);
  EXPECT_EQ(shown_[0].text, LoadMessage(1054));

  answers_.push_back(kIdYes);
  // Yes turns the same failure into a request to try again, and the consent shows in the security
  // flags of the next send.
  EXPECT_TRUE(engine.HandleRequestError(0));
  transport_->Enqueue(Answer(200));
  engine.OpenSession(false);
  engine.SendRequest(u"GET", u"", u"/");
  EXPECT_EQ(Sends().back().securityFlags, 0x3100u);

  // Another authority on the same host is still checked.
  CBaseWebServices other(relay_);
  other.SetTarget(u"h", u"h", u"https://", 443);
  transport_->Enqueue(Answer(200));
  other.OpenSession(false);
  other.SendRequest(u"GET", u"", u"/");
  EXPECT_EQ(Sends().back().securityFlags, 0u);
}

}  // namespace
}  // namespace tarnwick
