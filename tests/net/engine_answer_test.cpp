// What the engine keeps of an answer: its size, its version tags, how much
// of it is held, whether it could be read; and how failures are told.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/http/request_cancellation.h"
#include "plugin/net/request_failure.h"
#include "plugin/net/soap_envelope.h"
#include "plugin/net/xml_walk.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/net/engine_fixture.h"

namespace tarnwick {
namespace {

namespace http = platform::http;
using platform::credentials::PromptOutcome;

// MaxAnswerBytes reads this variable anew, as the table below shows: its result follows each
// change LimitSetting makes within one process.
constexpr char kLimitSetting[] = "TARNWICK_HTTP_MAX_ANSWER_BYTES";

// Sets the answer limit for one test and puts the old value back.
class LimitSetting {
 public:
  // A null value removes the variable, which differs from setting it to an empty string. The old
  // value is copied into a string first, because the pointer from getenv may no longer hold it
  // once setenv or unsetenv has run.
  explicit LimitSetting(const char* value) {
    if (const char* old = std::getenv(kLimitSetting)) previous_ = old;
    if (value != nullptr) {
      setenv(kLimitSetting, value, 1);
    } else {
      unsetenv(kLimitSetting);
    }
  }
  // Restoring in the destructor also covers a test that a failed ASSERT leaves early, so the limit
  // does not leak into the next test.
  ~LimitSetting() {
    if (previous_) {
      setenv(kLimitSetting, previous_->c_str(), 1);
    } else {
      unsetenv(kLimitSetting);
    }
  }

 private:
  // Empty when the variable was not set before, so that the destructor removes it again instead of
  // leaving it set to nothing.
  std::optional<std::string> previous_;
};

// Gives a whole header line with its line end, as Answer is handed its headers; 5 gives
// "Content-Length: 5".
std::string Length(std::size_t n) { return "Content-Length: " + std::to_string(n) + "\r\n"; }

TEST(MaxAnswerBytesTest, SettingOrSixtyFourMebibytes) {
  struct Case {
    const char* value;
    std::uint64_t limit;
  };
  // Zero, a negative number, trailing letters, an empty value and a number too large for 64 bits
  // all fall back to 64 shifted left by 20, which is 67108864. The last case is two to the 33rd
  // and is taken as it stands, so the limit must not pass through a 32-bit type.
  for (Case c : {Case{nullptr, 64u << 20}, Case{"1048576", 1048576}, Case{"0", 64u << 20},
                 Case{"-5", 64u << 20}, Case{"12abc", 64u << 20}, Case{"", 64u << 20},
                 Case{"99999999999999999999999", 64u << 20}, Case{"8589934592", 8589934592ull}}) {
    LimitSetting setting(c.value);
    // The null case is named "unset" because a null char pointer must not be streamed.
    EXPECT_EQ(http::MaxAnswerBytes(), c.limit) << (c.value ? c.value : "unset");
  }
}

TEST_F(EngineTest, AnswersBeyondTheLimitAreRefusedWithoutBeingHeld) {
  LimitSetting setting("4096");
  struct Case {
    const char* name;
    std::string verb;
    std::string headers;
    std::size_t bodySize;
    bool accepted;
  };
  // The limit itself is still accepted: 4096 bytes pass and 5000 do not. The cases without a
  // declared length can be judged only while the body is being read, the others by the header.
  const Case cases[] = {
      {"declared over", "POST", Length(5000), 5000, false},
      {"undeclared over", "POST", "", 100000, false},
      {"declared at the limit", "POST", Length(4096), 4096, true},
      {"undeclared at the limit", "POST", "", 4096, true},
      // A HEAD answer declares the size of the file, which it does not carry.
      {"HEAD of a large file", "HEAD", Length(1u << 30), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The body is made to match bodySize, so an accepted answer can be checked for having been
    // kept in full.
    transport_->Enqueue(Answer(200, c.headers, std::string(c.bodySize, 'a')));
    engine_.OpenSession(false);
    engine_.SetRawBody({});
    EXPECT_EQ(engine_.SendRequest(Utf16FromUtf8(c.verb), u"", u"/x"), c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_EQ(engine_.responseBytes().size(), c.bodySize);
      EXPECT_EQ(engine_.lastError(), 0u);
    } else {
      EXPECT_TRUE(engine_.responseBytes().empty());
      EXPECT_EQ(engine_.lastError(), http::kErrorAnswerTooLarge);
      EXPECT_EQ(engine_.failureReason(), http::FailureReason::kAnswerTooLarge);
      // The transport answered 200, yet the status reads 0: a refused answer counts as a failed
      // exchange, not as a reply whose status could be acted on.
      EXPECT_EQ(engine_.httpStatus(), 0u);
      // Reading stopped at the limit: an endless answer is not read on.
      std::size_t asked = 0;
      // Adds up the room offered to each read, which bounds what the engine was willing to take
      // and not just what arrived. For the undeclared body of 100000 bytes the sum may reach 5120
      // at most, the limit plus 1024 of slack.
      for (std::size_t capacity : Sends().back().readCapacities) asked += capacity;
      EXPECT_LE(asked, 4096u + 1024u);
    }
  }
}

TEST_F(EngineTest, AnswerWithoutContentLengthHasNoSize) {
  transport_->Enqueue(Answer(200, Length(5), "hello"));
  // This answer has no length line. The size must then read 0 and not the 5 left over from the
  // answer before it.
  transport_->Enqueue(Answer(200));
  engine_.OpenSession(false);
  engine_.SetRawBody({});
  ASSERT_EQ(engine_.SendRequest(u"POST", u"", u"/x"), 1);
  EXPECT_EQ(engine_.contentLength(), 5u);
  ASSERT_EQ(engine_.SendRequest(u"HEAD", u"", u"/file.pdf"), 1);
  EXPECT_EQ(engine_.contentLength(), 0u);
}

TEST_F(EngineTest, VersionTagsOfTheLastSuccessfulAnswer) {
  // Three answers for three requests on one engine: tags, then a success without tags, then a
  // failure that carries a tag.
  transport_->Enqueue(Answer(200, "ETag: \"{A},3\"\r\nLast-Modified: Tue, 01 Jun 2021 10:00:00 GMT\r\n"));
  transport_->Enqueue(Answer(200));
  transport_->Enqueue(Answer(500, "ETag: \"{A},9\"\r\n"));
  engine_.OpenSession(false);
  ASSERT_EQ(engine_.SendRequest(u"HEAD", u"", u"/f.pdf"), 1);
  EXPECT_EQ(engine_.answerVersion().etag, u"\"{A},3\"");
  EXPECT_EQ(engine_.answerVersion().lastModified, u"Tue, 01 Jun 2021 10:00:00 GMT");
  // A success without tags clears the earlier ones; keeping them would pass off an old version as
  // the current one.
  ASSERT_EQ(engine_.SendRequest(u"HEAD", u"", u"/f.pdf"), 1);
  EXPECT_TRUE(engine_.answerVersion().Empty());
  // A refused request says nothing of the file's version.
  EXPECT_EQ(engine_.SendRequest(u"HEAD", u"", u"/f.pdf"), 0);
  EXPECT_TRUE(engine_.answerVersion().Empty());
}

TEST(FileVersionTagsTest, DifferByETagElseByDateAndNeverOnNothing) {
  struct Case {
    FileVersionTags known, current;
    bool differ;
  };
  // Dates count only when one side lacks a tag. In the third case the known side has no tag, so d1
  // against d2 decides; in the fifth one side has only a tag and the other only a date, which
  // leaves nothing to compare and so no difference.
  const Case cases[] = {
      {{u"\"a\"", u"d1"}, {u"\"a\"", u"d2"}, false},  // the tag decides when both have one
      {{u"\"a\"", u"d1"}, {u"\"b\"", u"d1"}, true},
      {{u"", u"d1"}, {u"\"b\"", u"d2"}, true},
      {{u"", u"d1"}, {u"", u"d1"}, false},
      {{u"\"a\"", u""}, {u"", u"d1"}, false},
      {{}, {u"\"b\"", u"d2"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameDifferentVersions(c.known, c.current), c.differ);
}

TEST_F(EngineTest, ProbeAfterASoapCallCarriesNoBody) {
  transport_->Enqueue(Answer(200));
  transport_->Enqueue(Answer(200));
  const SoapParameter pageUrl[] = {{"pageUrl", u"http://sp.example.com/Docs/a.pdf"}};
  const std::optional<SoapRequest> call = BuildSoapRequest(kWebUrlFromPageUrl, pageUrl);
  ASSERT_TRUE(call);
  ASSERT_TRUE(engine_.PostSoapRequest(*call, u"/_vti_bin/Webs.asmx"));
  ASSERT_FALSE(Sends().back().body.empty());
  // The envelope was the call's own: the engine keeps none of it.
  EXPECT_TRUE(engine_.requestBody().empty());
  engine_.ProbeServer(u"http://sp.example.com/Docs/a.pdf");
  EXPECT_EQ(Sends().back().verb, "OPTIONS");
  EXPECT_EQ(Sends().back().body, "");
}

TEST_F(EngineTest, MalformedOrEmptySoapAnswerIsUnreadable) {
  struct Case {
    const char* body;
    bool unreadable;
  };
  for (Case c : {Case{"<soap:Envelope><soap:Body><Half", true}, Case{"", true},
                 Case{"<Envelope><Body><X/></Body></Envelope>", false}}) {
    SCOPED_TRACE(c.body);
    transport_->Enqueue(Answer(200, {}, c.body));
    const std::optional<SoapRequest> call = BuildSoapRequest(kCheckInFile, {});
    ASSERT_TRUE(call);
    ASSERT_TRUE(engine_.PostSoapRequest(*call, u"/_vti_bin/Lists.asmx"));
    const XmlResponseHolder holder = engine_.ParseResponse();
    EXPECT_EQ(holder.root() != nullptr, !c.unreadable);
    EXPECT_EQ(engine_.answerUnreadable(), c.unreadable);
  }
}

TEST_F(EngineTest, NetworkFailuresAreToldWithTheServerAndTheReason) {
  struct Case {
    std::uint32_t error;
    http::FailureReason reason;
    std::u16string line;
  };
  const Case cases[] = {
      {12007, http::FailureReason::kNameNotResolved, u"The server name sp.example.com could not be found."},
      {12029, http::FailureReason::kConnectionRefused, u"The server sp.example.com refused the connection."},
      {12029, http::FailureReason::kUnreachable, u"The server sp.example.com could not be reached."},
      {12029, http::FailureReason::kConnectionBroken,
       u"The connection to the server sp.example.com broke off before the answer was complete."},
      {12002, http::FailureReason::kTimedOut, u"The server sp.example.com did not answer in time."},
      {12175, http::FailureReason::kCertificateNotTrusted,
       u"The certificate of the server sp.example.com is not trusted, or the secure connection failed."},
      {12175, http::FailureReason::kCertificateForOtherName,
       u"The certificate of the server sp.example.com is for another server: other.example, %s.example."},
      {12002, http::FailureReason::kTooSlow,
       u"The server sp.example.com sent too slowly (less than 1024 bytes a second for 60 s), so the request "
       u"was given up.\r\nThe limit is set with TARNWICK_HTTP_LOW_SPEED_BYTES and "
       u"TARNWICK_HTTP_LOW_SPEED_SECONDS."},
      // A number alone: the reason it stands for.
      {12004, http::FailureReason::kUnknown,
       u"The request to the server sp.example.com failed for a reason the network layer could not tell."},
      // A local cause (a file that could not be written) is not the server's.
      {29, http::FailureReason::kUnknown, u""},
  };
  for (const Case& c : cases) {
    engine_.SetLastErrorForTesting(c.error);
    engine_.SetFailureReasonForTesting(c.reason, u"other.example, %s.example");
    EXPECT_EQ(engine_.FailureInWords(), c.line) << c.error;
  }
  LimitSetting setting("1000");
  engine_.SetLastErrorForTesting(http::kErrorAnswerTooLarge);
  engine_.SetFailureReasonForTesting(http::FailureReason::kAnswerTooLarge);
  shown_.clear();
  engine_.ReportNetworkFailure(res::kStrOperationNetworkError);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text,
            FormatWithNumber(LoadMessage(res::kStrOperationNetworkError), 12184) +
                u"\r\nThe answer of the server sp.example.com is larger than the limit of 1000 "
                u"bytes and was not read.\r\nThe limit is set with TARNWICK_HTTP_MAX_ANSWER_BYTES.");
}

TEST_F(EngineTest, EveryNumberOfTheLayerIsToldInWordsNamingTheServer) {
  for (std::uint32_t error : http::kErrorNumbers) {
    engine_.SetLastErrorForTesting(error);
    engine_.SetFailureReasonForTesting(http::FailureReason::kUnknown);
    EXPECT_NE(engine_.FailureInWords().find(u"sp.example.com"), std::u16string::npos) << error;
  }
}

TEST_F(EngineTest, ACancelIsToldOnceAsCancelledNotAsANetworkError) {
  using http::RequestCancellation;
  struct Step {
    bool newCancel;
    std::uint32_t networkMessageId;
    std::uint32_t shownId;  // 0: nothing more shown
  };
  const Step steps[] = {
      {true, res::kStrUploadNetworkError, res::kStrUploadCancelled},
      // The requests after it fail the same way and say nothing.
      {false, res::kStrOperationNetworkError, 0},
      {true, res::kStrDownloadNetworkError, res::kStrDownloadCancelled},
      {true, res::kStrCheckOutNetworkError, res::kStrRequestCancelled},
  };
  engine_.SetLastErrorForTesting(http::kErrorOperationCancelled);
  engine_.SetFailureReasonForTesting(http::FailureReason::kCancelled);
  for (const Step& step : steps) {
    if (step.newCancel) {
      RequestCancellation::Clear();
      RequestCancellation::Request();
    }
    shown_.clear();
    engine_.ReportNetworkFailure(step.networkMessageId);
    if (step.shownId == 0) {
      EXPECT_TRUE(shown_.empty()) << step.networkMessageId;
      continue;
    }
    ASSERT_EQ(shown_.size(), 1u) << step.networkMessageId;
    EXPECT_EQ(shown_[0].text, LoadMessage(step.shownId));
  }
  RequestCancellation::Clear();
}

TEST_F(EngineTest, ACancelEndsTheWaitForABusyServer) {
  http::RequestCancellation::Request();
  const auto start = std::chrono::steady_clock::now();
  ProcessRequestDelegate().WaitForBusyServer(60);
  // Far from the minute asked for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  http::RequestCancellation::Clear();
}

TEST_F(EngineTest, TransportFailureOfARequestKeepsTheLayersReason) {
  http::ScriptedResponse refused;
  // The send fails before there is any answer, so no HTTP status comes with it.
  refused.sendError = http::kErrorCannotConnect;
  transport_->Enqueue(refused);
  EXPECT_EQ(Post(), 0);
  EXPECT_EQ(engine_.lastError(), http::kErrorCannotConnect);
  EXPECT_EQ(engine_.failureReason(), http::FailureReason::kUnreachable);
  shown_.clear();
  // Status 0 means that no answer came, which makes the engine explain its last error instead.
  EXPECT_FALSE(engine_.HandleRequestError(0));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, LoadMessage(res::kStrCannotConnectToServer) +
                                u"\r\nThe server sp.example.com could not be reached.");
}

TEST_F(EngineTest, BasicOnlyServerIsToldAndNotPrompted) {
  // A recorded NTLM challenge and a waiting prompt answer make a prompt possible, so the empty
  // list of questions below shows that the engine chose not to ask.
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "NTLM");
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "secret"});
  transport_->Enqueue(Answer(401, "WWW-Authenticate: Basic realm=\"sp\"\r\n"));
  EXPECT_EQ(Post(), 0);
  EXPECT_FALSE(engine_.HandleRequestError(engine_.httpStatus()));
  EXPECT_TRUE(prompt_->asked.empty());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, FormatWithText(LoadMessage(res::kStrBasicSignInOnly), u"sp.example.com"));
  EXPECT_EQ(shown_[0].style, kMbIconError);
}

TEST_F(EngineTest, RefusedPasswordIsToldBeforeTheNextPrompt) {
  platform::credentials::TargetInformationStore::Process().RecordChallenge("sp.example.com", "NTLM");
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "wrong"});
  prompt_->answers.push_back({PromptOutcome::kOk, "alice", "TARNWICK", "right"});
  // The first 401 (nothing entered yet) asks without a word.
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  // Two refusals are needed for one failed Post: the engine answers the first challenge itself and
  // gives up at the second.
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  EXPECT_EQ(Post(), 0);
  ASSERT_TRUE(engine_.HandleRequestError(engine_.httpStatus()));
  EXPECT_TRUE(shown_.empty());
  // The entered pair goes out and is turned down twice in a row.
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  transport_->Enqueue(Answer(401, "WWW-Authenticate: NTLM\r\n"));
  EXPECT_EQ(Post(), 0);
  // Shows that the entered pair really went out; only then may the 401 be told as a refused
  // password.
  EXPECT_TRUE(Sends().back().serverCredentials.set);
  ASSERT_TRUE(engine_.HandleRequestError(engine_.httpStatus()));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, FormatWithText(LoadMessage(res::kStrCredentialsRefused), u"sp.example.com"));
  // Told once but asked twice: the first question came without a message, the second after it.
  EXPECT_EQ(prompt_->asked.size(), 2u);
  // A 401 that is not a refusal of the pair (the server offers nothing
  // usable on the first answer) is not told as one.
  shown_.clear();
  // One answer is enough here, as a 401 that offers no scheme gives the engine nothing to retry
  // with.
  transport_->Enqueue(Answer(401));
  EXPECT_EQ(Post(), 0);
  prompt_->answers.push_back({PromptOutcome::kCancelled, "", "", ""});
  EXPECT_FALSE(engine_.HandleRequestError(engine_.httpStatus()));
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace tarnwick
