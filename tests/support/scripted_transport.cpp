/*
 * Plays an HTTP exchange without a network: a session makes connections, a connection makes
 * requests, and all of them share one script with the transport. Each send first adds a record of
 * the request's state, then takes its answer from the queue or, when that is empty, from the
 * responder. The request keeps that answer and plays it through the later writes, receive, queries
 * and reads, adding what it sees to the same record. A send must come before writes and the
 * receive, and a successful receive before queries and reads. An armed fault is counted across all
 * requests and can cut in at a send, write or read.
 */
#include "tests/support/scripted_transport.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/credentials/target_information.h"
#include "platform/http/header_text.h"

namespace platform::http {

// Held by shared pointer, so sessions, connections and requests can go on using it after the
// transport is gone.
struct ScriptedTransport::Script {
  std::deque<ScriptedResponse> responses;
  std::vector<RecordedSend> sends;
  std::vector<SessionSettings> sessions;
  ScriptedResponder responder;
  std::optional<TransportFault> fault;
  std::uint64_t stepCalls = 0;  // calls of the armed fault's step so far
  bool faultFired = false;
  std::optional<std::size_t> faultedSend;

  // Counts a call of `step`; the error to fail it with, or 0.
  std::uint32_t CountStep(TransportStep step, std::optional<std::size_t> send) {
    // Calls of other steps do not count, and after firing nothing counts until a fault is armed
    // again.
    if (!fault || faultFired || fault->step != step) return 0;
    // With nth 2 on writes, the first write makes the count 1 and passes; the second makes it 2
    // and fails. An nth of 0 never matches, as the first count is 1.
    if (++stepCalls != fault->nth) return 0;
    faultFired = true;
    faultedSend = send;
    // The error must not be 0, since callers take 0 to mean "go on".
    return fault->error;
  }
};

namespace {

using Script = ScriptedTransport::Script;

class ScriptedRequest final : public HttpRequest {
 public:
  ScriptedRequest(std::shared_ptr<Script> script, std::string host, std::uint16_t port, std::string verb,
                  std::string path, bool secure)
      : script_(std::move(script)),
        host_(std::move(host)),
        port_(port),
        verb_(std::move(verb)),
        path_(std::move(path)),
        secure_(secure) {}

  bool AddHeaders(std::string_view block) override {
    if (SplitHeaderBlock(block, headers_)) return true;
    return Fail(kErrorInvalidParameter);
  }

  bool SetCredentials(AuthTarget target, std::uint32_t scheme, std::string_view user,
                      std::string_view password) override {
    // Server and proxy credentials are kept apart, and a later call replaces the earlier set. They
    // reach the record at the next send, not the one already made.
    RecordedCredentials& credentials = target == AuthTarget::kProxy ? proxy_ : server_;
    credentials = {true, scheme, std::string(user), std::string(password)};
    return true;
  }

  bool SetAutologonPolicy(AutologonPolicy policy) override {
    autologon_ = policy;
    return true;
  }

  // Scripted answers are never followed anyway.
  bool SetRedirectsFollowed(bool) override { return true; }

  bool QuerySecurityFlags(std::uint32_t& flags) override {
    flags = securityFlags_;
    return true;
  }

  bool SetSecurityFlags(std::uint32_t flags) override {
    securityFlags_ = flags;
    return true;
  }

  // The body is complete here, so the record is not marked as streamed and WriteData will refuse
  // to add to it.
  bool Send(std::string_view body) override { return Start(false, body.size(), body); }

  bool SendWithLength(std::uint64_t totalLength) override { return Start(true, totalLength, {}); }

  bool WriteData(const void* data, std::size_t length) override {
    // Counted ahead of the state checks, so a write that would be refused anyway still counts
    // towards the fault.
    if (std::uint32_t injected = script_->CountStep(TransportStep::kWrite, sendIndex_)) return Fail(injected);
    if (!sendIndex_ || !Record().streamed) return Fail(kErrorIncorrectHandleState);
    RecordedSend& record = Record();
    // Subtracting avoids an overflowing sum, and the body cannot outgrow the declared length
    // because of this very check. With 10 declared and 6 written, 4 are left and a write of 5 is
    // refused.
    if (length > record.declaredLength - record.body.size()) return Fail(kErrorInvalidParameter);
    // Noted before the scripted error, so a write failing with it shows its size here but adds
    // nothing to the body.
    record.writeSizes.push_back(length);
    // The error is cleared as it is used, so a second try of the write can succeed.
    if (response_.writeError != 0) return Fail(std::exchange(response_.writeError, 0));
    record.body.append(static_cast<const char*>(data), length);
    return true;
  }

  bool ReceiveResponse() override {
    if (!sendIndex_) return Fail(kErrorIncorrectHandleState);
    // Unlike the write error this one stays, so receiving again fails the same way.
    if (response_.receiveError != 0) return Fail(response_.receiveError);
    Record().received = true;
    // Builds the text that the header queries search. Status 200, reason OK and one header line
    // give the status line, that line and an empty line; the script's lines must therefore bring
    // their own CRLF.
    raw_ = "HTTP/1.1 " + std::to_string(response_.status) + " " + response_.reason + "\r\n" +
           response_.headers + "\r\n";
    haveResponse_ = true;
    bodyOffset_ = 0;
    // A server challenge also goes to a store outside the script, under the host without its port.
    // A proxy's 407 is not recorded there.
    if (response_.status == 401) {
      AuthOffer offer = ParseAuthOffer(raw_, "WWW-Authenticate");
      if (offer.supported != 0)
        credentials::TargetInformationStore::Process().RecordChallenge(host_, PackageName(offer.supported));
    }
    return true;
  }

  bool QueryStatusCode(std::uint32_t& status) override {
    if (!haveResponse_) return Fail(kErrorIncorrectHandleState);
    status = response_.status;
    return true;
  }

  bool QueryHeader(std::string_view name, std::string& value) override {
    if (!haveResponse_) return Fail(kErrorIncorrectHandleState);
    std::optional<std::string> found = FindHeaderValue(raw_, name);
    if (!found) return Fail(kErrorHeaderNotFound);
    value = *found;
    return true;
  }

  bool QueryContentLength(std::uint64_t& length) override {
    std::string text;
    // QueryHeader has already set the error. The length comes from the scripted header alone and
    // is not compared with the body.
    if (!QueryHeader("Content-Length", text)) return false;
    std::optional<std::uint64_t> number = ParseContentLength(text);
    if (!number) return Fail(kErrorHeaderNotFound);
    length = *number;
    return true;
  }

  bool QueryRawHeaders(std::string& text) override {
    if (!haveResponse_) return Fail(kErrorIncorrectHandleState);
    text = raw_;
    return true;
  }

  bool QueryAuthSchemes(std::uint32_t& supported, std::uint32_t& first, AuthTarget& target) override {
    if (!haveResponse_) return Fail(kErrorIncorrectHandleState);
    bool proxy = response_.status == 407;
    AuthOffer offer;
    // Other statuses offer nothing, even if their headers name a scheme.
    if (response_.status == 401 || proxy)
      offer = ParseAuthOffer(raw_, proxy ? "Proxy-Authenticate" : "WWW-Authenticate");
    if (offer.supported == 0) return Fail(kErrorHeaderNotFound);
    supported = offer.supported;
    first = offer.first;
    target = proxy ? AuthTarget::kProxy : AuthTarget::kServer;
    return true;
  }

  bool ReadData(void* buffer, std::size_t capacity, std::size_t& bytesRead) override {
    // Cleared first, so a failed read leaves no stale count.
    bytesRead = 0;
    if (std::uint32_t injected = script_->CountStep(TransportStep::kRead, sendIndex_)) return Fail(injected);
    if (!haveResponse_) return Fail(kErrorIncorrectHandleState);
    Record().readCapacities.push_back(capacity);
    std::size_t left = response_.body.size() - bodyOffset_;
    // The error waits until the body is used up. A body of 10 read by 4 gives 4, 4 and 2; the next
    // read fails with the error or, without one, succeeds with 0 bytes, which marks the end.
    if (left == 0 && response_.readError != 0) return Fail(response_.readError);
    bytesRead = std::min(capacity, left);
    std::memcpy(buffer, response_.body.data() + bodyOffset_, bytesRead);
    bodyOffset_ += bytesRead;
    return true;
  }

 private:
  // Several bits may be set and the first match wins: Negotiate together with NTLM gives
  // "Negotiate".
  static const char* PackageName(std::uint32_t schemes) {
    if (schemes & kAuthSchemeNegotiate) return "Negotiate";
    if (schemes & kAuthSchemeNtlm) return "NTLM";
    if (schemes & kAuthSchemePassport) return "Passport1.4";
    if (schemes & kAuthSchemeDigest) return "Digest";
    return "Basic";
  }

  bool Fail(std::uint32_t error) {
    SetLastError(error);
    return false;
  }

  // Looked up by index each time, because another request's send may move the vector's elements.
  // Needs a send to have been made.
  RecordedSend& Record() { return script_->sends[*sendIndex_]; }

  bool Start(bool streamed, std::uint64_t length, std::string_view body) {
    // A copy of the request's state, so later changes to headers or credentials do not alter what
    // this send shows.
    RecordedSend record;
    record.host = host_;
    record.port = port_;
    record.verb = verb_;
    record.path = path_;
    record.secure = secure_;
    record.headers = headers_;
    record.streamed = streamed;
    record.declaredLength = length;
    record.body = std::string(body);
    record.serverCredentials = server_;
    record.proxyCredentials = proxy_;
    record.autologon = autologon_;
    record.securityFlags = securityFlags_;
    script_->sends.push_back(std::move(record));
    sendIndex_ = script_->sends.size() - 1;
    // A request can be sent again; the previous answer must not be readable until the new one is
    // received.
    haveResponse_ = false;
    // Counted after recording, so the fault can name its send, and before the queue is touched, so
    // the scripted answer stays for the next send.
    if (std::uint32_t injected = script_->CountStep(TransportStep::kSend, sendIndex_)) {
      response_ = ScriptedResponse{};
      // Receiving after the failed send repeats its error instead of playing an older answer.
      response_.receiveError = injected;
      return Fail(injected);
    }
    std::optional<ScriptedResponse> next;
    if (!script_->responses.empty()) {
      next = std::move(script_->responses.front());
      script_->responses.pop_front();
    } else if (script_->responder) {
      // For a streamed send the body is still empty here. The reference points into the list of
      // sends, so the responder must not make another send while using it.
      next = script_->responder(Record());
    }
    if (!next) {
      response_ = ScriptedResponse{};
      response_.receiveError = kErrorCannotConnect;
      return Fail(kErrorCannotConnect);
    }
    response_ = std::move(*next);
    if (response_.sendError != 0) return Fail(response_.sendError);
    return true;
  }

  std::shared_ptr<Script> script_;
  std::string host_;
  std::uint16_t port_;
  std::string verb_;
  std::string path_;
  bool secure_;
  std::vector<std::string> headers_;
  RecordedCredentials server_;
  RecordedCredentials proxy_;
  AutologonPolicy autologon_ = AutologonPolicy::kMedium;
  std::uint32_t securityFlags_ = 0;
  // Empty until the first send; writes and receives check it before touching a record.
  std::optional<std::size_t> sendIndex_;
  ScriptedResponse response_;
  bool haveResponse_ = false;
  std::string raw_;
  std::size_t bodyOffset_ = 0;
};

class ScriptedConnection final : public HttpConnection {
 public:
  ScriptedConnection(std::shared_ptr<Script> script, std::string host, std::uint16_t port)
      : script_(std::move(script)), host_(std::move(host)), port_(port) {}

  std::unique_ptr<HttpRequest> OpenRequest(std::string_view verb, std::string_view objectPath,
                                           std::uint32_t flags) override {
    // The secure bit is the one flag kept; the others have no effect.
    return std::make_unique<ScriptedRequest>(script_, host_, port_, std::string(verb),
                                             std::string(objectPath), (flags & kRequestFlagSecure) != 0);
  }

 private:
  std::shared_ptr<Script> script_;
  std::string host_;
  std::uint16_t port_;
};

class ScriptedSession final : public HttpSession {
 public:
  explicit ScriptedSession(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  std::unique_ptr<HttpConnection> Connect(std::string_view host, std::uint16_t port) override {
    return std::make_unique<ScriptedConnection>(script_, std::string(host), port);
  }

  void SetTimeouts(const Timeouts&) override {}

 private:
  std::shared_ptr<Script> script_;
};

}  // namespace

ScriptedTransport::ScriptedTransport() : script_(std::make_shared<Script>()) {}
ScriptedTransport::~ScriptedTransport() = default;

void ScriptedTransport::Enqueue(ScriptedResponse response) {
  script_->responses.push_back(std::move(response));
}

// Refers to the live list, so it grows with later sends, which may also move its elements.
const std::vector<RecordedSend>& ScriptedTransport::Sends() const { return script_->sends; }

const std::vector<SessionSettings>& ScriptedTransport::Sessions() const { return script_->sessions; }

std::size_t ScriptedTransport::Pending() const { return script_->responses.size(); }

void ScriptedTransport::SetResponder(ScriptedResponder responder) {
  script_->responder = std::move(responder);
}

// Counting starts afresh: after five sends, a send fault with nth 1 hits the sixth. What an
// earlier fault reported is forgotten.
void ScriptedTransport::InjectFault(TransportFault fault) {
  script_->fault = fault;
  script_->stepCalls = 0;
  script_->faultFired = false;
  script_->faultedSend.reset();
}

bool ScriptedTransport::FaultFired() const { return script_->faultFired; }

std::optional<std::size_t> ScriptedTransport::FaultedSend() const { return script_->faultedSend; }

std::unique_ptr<HttpSession> ScriptedTransport::OpenSession(const SessionSettings& settings) {
  script_->sessions.push_back(settings);
  return std::make_unique<ScriptedSession>(script_);
}

}  // namespace platform::http
