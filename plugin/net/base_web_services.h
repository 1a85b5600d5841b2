// CBaseWebServices: the one object through which every request to a
// SharePoint server goes. It owns a session and a connection to one server,
// sends one request at a time on the calling thread, answers
// authentication challenges, keeps the answer and classifies failures into
// transport errors (lastError) and server errors (httpStatus). What needs
// the user (credentials, the certificate question, the forms sign-in,
// failure messages) it asks of its RequestDelegate.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/http/http_layer.h"
#include "plugin/net/file_version_tags.h"
#include "plugin/net/request_delegate.h"
#include "plugin/net/server_busy.h"
#include "plugin/net/soap_envelope.h"
#include "plugin/net/soap_operations.h"
#include "sdk/host_api.h"

namespace tarnwick {

inline constexpr char kUserAgent[] = "Tarnwick 2.0";

// What the request entity of the engine is: none yet, a SOAP envelope, raw
// bytes (FrontPage posts, probes) or a streamed upload.
enum class BodyKind : std::int32_t { kNone = -1, kSoap = 0, kRaw = 1, kUpload = 2 };

class ServerAuthHandler;

class CBaseWebServices {
 public:
  // Sends through the process transport, as it is when a session opens.
  CBaseWebServices();
  // Sends through `transport` (not owned), which must outlive the engine.
  explicit CBaseWebServices(platform::http::HttpTransport& transport);
  virtual ~CBaseWebServices();
  CBaseWebServices(const CBaseWebServices&) = delete;
  CBaseWebServices& operator=(const CBaseWebServices&) = delete;

  // --- The connection -------------------------------------------------
  // Stores the target; opens nothing.
  void SetTarget(const std::u16string& hostName, const std::u16string& authorityText,
                 const std::u16string& scheme, std::int32_t portNumber);
  // True when a connection was obtained; false otherwise, also when a
  // session existed and `force` is false.
  bool OpenSession(bool force);
  void CloseSession();

  // --- Requests -------------------------------------------------------
  // Sends `verb` to `path` with the header block `headers` and requestBody
  // as the entity. True on status 200 or 207; false with lastError or
  // httpStatus set otherwise. Both are cleared when the request starts.
  bool SendRequest(const std::u16string& verb, const std::u16string& headers, const std::u16string& path);
  // As SendRequest, for the WebDAV methods whose success is another status
  // (LOCK 200/201, UNLOCK 204): true when the final status is in `success`.
  bool SendExpecting(const std::u16string& verb, const std::u16string& headers, const std::u16string& path,
                     std::initializer_list<std::uint32_t> success);
  // Reads the answer of a successful request. True when reading is
  // finished; `ok` (optional) tells whether the whole entity arrived. An
  // answer larger than MaxAnswerBytes() is not held: reading stops there and
  // the request fails with kErrorAnswerTooLarge.
  bool ReadResponse(platform::http::HttpRequest& request, bool* ok);

  // The cookie line (forms authentication only) followed by `extraHeaders`.
  std::u16string BuildHeaders(const std::u16string& extraHeaders) const;
  // `bytes` becomes the raw request entity.
  void SetRawBody(const std::string& bytes);
  // OPTIONS probe of the folder of `url`, without an entity; raises
  // RequestFailure on failure.
  void ProbeServer(const std::u16string& url);

  // --- SOAP calls ----------------------------------------------------
  // Opens the session without forcing and posts the call `request` (see
  // BuildSoapRequest) to `path`, with the cookie line in forms mode. As
  // SendRequest; the envelope is the call's own and no later request
  // carries it, and the answer is read as a SOAP answer.
  bool PostSoapRequest(const SoapRequest& request, const std::u16string& path);
  // The answer of the last SOAP call, parsed: no root after a request of
  // another kind, or when the answer is empty or malformed.
  XmlResponseHolder ParsedSoapAnswer() const;
  // As ParsedSoapAnswer; after a SOAP call, answerUnreadable tells whether
  // the answer has no root.
  XmlResponseHolder ParseResponse() const;
  // reader(answer, args...) over ParseResponse(); a result that says a
  // parsed answer was not of the expected form (its `unreadable`) also
  // sets answerUnreadable.
  template <typename Reader, typename... Args>
  auto ReadSoapAnswer(Reader&& reader, Args&&... args) const {
    const XmlResponseHolder answer = ParseResponse();
    auto result = reader(answer, std::forward<Args>(args)...);
    if constexpr (requires { result.unreadable; }) {
      if (answer.root() != nullptr && result.unreadable) answerUnreadable_ = true;
    }
    return result;
  }

  // --- Failures and retries -------------------------------------------
  // The delegate asked when a request needs the user: the one given with
  // SetDelegate, else the process one.
  RequestDelegate& Delegate() const;
  // `delegate` (not owned; null for the process one) must outlive its use.
  void SetDelegate(RequestDelegate* delegate) { delegate_ = delegate; }
  // True when the caller should repeat its whole operation after the
  // request failure signal `status`: credentials were entered, the
  // certificate accepted or the forms sign-in completed. Otherwise the
  // delegate was told why nothing helps, or the user declined.
  bool HandleRequestError(std::uint32_t status);
  // Tells the network or server failure of the last request, or re-raises
  // the server status when `rethrow`; nothing when neither is set.
  void ReportFailure(std::uint32_t networkMessageId, std::uint32_t serverMessageId, bool rethrow,
                     host::WindowHandle owner);
  // Tells message `networkMessageId` with lastError for its "%d", followed
  // by the line naming the server and the reason when one is known.
  void ReportNetworkFailure(std::uint32_t networkMessageId, host::WindowHandle owner = nullptr) const;
  // Tells message `serverMessageId` with httpStatus for its "%d", followed
  // by the busy line when the server stayed busy.
  void ReportServerFailure(std::uint32_t serverMessageId, host::WindowHandle owner = nullptr) const;
  // Tells message `messageId` alone.
  void ReportError(std::uint32_t messageId, host::WindowHandle owner = nullptr) const;
  // The line naming the server and why the last transport failure happened;
  // empty for failures that are not the network's (a local file, say).
  std::u16string FailureInWords() const;
  // The line saying the server stayed busy (429/503) through every try of
  // the last request; empty when it did not.
  std::u16string ServerBusyInWords() const;
  void ApplyCertificateOptions(platform::http::HttpRequest& request) const;

  // --- Authentication ---------------------------------------------------
  // Asks the delegate for credentials and stores them for the authority;
  // false when none came, or after too many questions in a row without a
  // request succeeding.
  bool AskCredentials();
  // True when `request`'s answer asks for a forms sign-in (carries the
  // sign-in page header); a 403 without it is plain "access denied".
  static bool OffersFormsSignIn(platform::http::HttpRequest& request);

  // --- Secure requests and forms sign-in ---------------------------------
  // Requests go over TLS (an https target or port 443).
  bool secure() const { return secure_; }
  void SetSecure(bool on) { secure_ = on; }
  // Requests carry the forms sign-in cookie instead of Windows credentials.
  bool formsSignIn() const { return fbaMode_; }
  void SetFormsSignIn(bool on) { fbaMode_ = on; }
  // The next forms sign-in shows the sign-in page even with a cookie known.
  bool freshSignInNext() const { return forceFbaLogin_; }
  // The last request's 403 offered a forms sign-in.
  bool formsSignInOffered() const { return formsSignInOffered_; }
  // What the user asked for (a document's address), named when the server
  // denies access; empty names the last request's address.
  void SetSubject(std::u16string what) { subject_ = std::move(what); }

  // Derived addresses: the cookie cache key and the credential cache key.
  std::u16string ServerUrl() const { return schemePrefix_ + host_; }
  std::u16string AuthorityUrl() const { return schemePrefix_ + authority_; }

  // --- The last answer ---------------------------------------------------
  // ETag and Last-Modified of the last successful answer; empty when absent.
  const FileVersionTags& answerVersion() const { return answerVersion_; }
  // The DAV and Lock-Token headers of the last successful answer (the
  // classes a server offers, the token of a lock it just granted).
  const std::u16string& answerDavClasses() const { return answerDavClasses_; }
  const std::u16string& answerLockToken() const { return answerLockToken_; }
  // The last successful answer named a SharePoint build (the
  // "MicrosoftSharePointTeamServices" header every SharePoint answer has).
  bool answerFromSharePoint() const { return answerFromSharePoint_; }
  // The last answer parsed was empty, malformed or not of the expected form.
  bool answerUnreadable() const { return answerUnreadable_; }

  // --- How the last request failed ---------------------------------------
  // The final status of a request the server answered with a failure; 0
  // when it succeeded or the transport failed.
  std::uint32_t httpStatus() const { return httpStatus_; }
  // The transport error of the last request; 0 when there was none.
  std::uint32_t lastError() const { return lastError_; }
  // Why lastError happened, in terms a user can be told.
  platform::http::FailureReason failureReason() const { return failureReason_; }
  // What the reason names beside the server (the names of a certificate for
  // another server), as the peer gave it; empty for most reasons.
  const std::u16string& failureDetail() const { return failureDetail_; }
  // The last request was given up on a busy server: how often it was sent
  // and how long it waited in all (sends 0: it was not).
  struct BusyOutcome {
    int sends = 0;
    std::int64_t waitedSeconds = 0;
  };
  const BusyOutcome& serverBusy() const { return serverBusy_; }
  // Forgets the failure of the last request (a call given up before sending).
  void ClearFailure() {
    lastError_ = 0;
    httpStatus_ = 0;
  }
  // For tests that set up a failed request.
  void SetLastErrorForTesting(std::uint32_t error) { lastError_ = error; }
  void SetHttpStatusForTesting(std::uint32_t status) { httpStatus_ = status; }
  void SetFailureReasonForTesting(platform::http::FailureReason reason, std::u16string detail = {}) {
    failureReason_ = reason;
    failureDetail_ = std::move(detail);
  }

  // --- The target ---------------------------------------------------------
  // What SetTarget stored: the host name, the authority (host and port as
  // written in the address), the port and the scheme ("https://").
  const std::u16string& host() const { return host_; }
  const std::u16string& authority() const { return authority_; }
  std::int32_t port() const { return port_; }
  const std::u16string& schemePrefix() const { return schemePrefix_; }
  // The caller has stored the target it means to reach.
  bool targetSet() const { return targetSet_; }
  void MarkTargetSet() { targetSet_ = true; }
  // The FrontPage Server Extensions version the server announced; 0 when
  // not yet asked.
  std::int32_t frontPageVersion() const { return frontPageVersion_; }
  void SetFrontPageVersion(std::int32_t version) { frontPageVersion_ = version; }

  // --- The request entity and the answer ---------------------------------
  // The entity of the next raw request (SetRawBody).
  const std::string& requestBody() const { return requestBody_; }
  // The answer of the last request, as received and (FrontPage answers) as
  // text; what kind of request it answered (kBody...).
  const std::string& responseBytes() const { return responseBytes_; }
  const std::u16string& responseText() const { return responseText_; }
  BodyKind bodyKind() const { return bodyKind_; }
  // The length the last answer announced; 0 when it announced none.
  std::uint64_t contentLength() const { return contentLength_; }
  // For tests that start from a request entity or an answer already there.
  void SetRequestBodyForTesting(std::string bytes) { requestBody_ = std::move(bytes); }
  void SetAnswerForTesting(BodyKind kind, std::string bytes) {
    bodyKind_ = kind;
    responseBytes_ = std::move(bytes);
  }
  void SetAnswerTextForTesting(BodyKind kind, std::u16string text) {
    bodyKind_ = kind;
    responseText_ = std::move(text);
  }
  void SetBodyKindForTesting(BodyKind kind) { bodyKind_ = kind; }

 protected:
  struct ExchangeOutcome {
    std::uint32_t finalStatus = 0;  // the last status received; 0 when none came
    bool transportFailed = false;
    bool readOk = true;
  };
  // Sends on an open request until it is done, answering 401, 407 and
  // resend requests. `sendOnce(request)` performs one send and receive;
  // `isSuccess(status)` tells which statuses have their answer read, and
  // `readAnswer(request, &ok)` reads it (ReadResponse for plain requests).
  template <typename SendOnce, typename IsSuccess, typename ReadAnswer>
  ExchangeOutcome Exchange(platform::http::HttpRequest& request, const std::u16string& headers,
                           SendOnce&& sendOnce, IsSuccess&& isSuccess, ReadAnswer&& readAnswer);
  // Result and failure fields after an exchange.
  template <typename IsSuccess>
  bool FinishRequest(const ExchangeOutcome& outcome, IsSuccess&& isSuccess);
  // Starts a request: clears httpStatus, lastError and what was noted about
  // the last answer, then opens it with `flags` and the certificate options. Null, with lastError set, when
  // there is no connection or the request cannot be opened.
  std::unique_ptr<platform::http::HttpRequest> StartRequest(const std::u16string& verb,
                                                            const std::u16string& path, std::uint32_t flags);
  void ConvertResponseText();
  // Notes the validators of a successful answer in answerVersion.
  void RecordAnswerVersion(platform::http::HttpRequest& request);
  // After a 429 or 503: waits as the server asks (or backs off) and returns
  // true to send again; false, with serverBusy noted, once the bounds are
  // spent.
  bool WaitOutBusyServer(platform::http::HttpRequest& request, BusyServerRetries& retries);
  // Takes the layer's last error (and its reason) as lastError.
  void TakeTransportFailure(std::uint32_t fallbackError);
  // An upload's entity comes from its source, not requestBody.
  void NoteUploadBody() { bodyKind_ = BodyKind::kUpload; }
  // The length the answer being read announced.
  void NoteContentLength(std::uint64_t length) { contentLength_ = length; }
  // Keeps what the server's handler noted about a 401.
  void NoteServerChallenge(const ServerAuthHandler& handler);
  // A reader found the parsed answer not of the expected form (or fine).
  void NoteAnswerUnreadable(bool unreadable) const { answerUnreadable_ = unreadable; }

 private:
  // Sends `verb` with `entity`, as SendRequest.
  bool SendEntity(const std::u16string& verb, const std::u16string& headers, const std::u16string& path,
                  const std::string& entity);
  // Reads the entity into responseBytes, at most MaxAnswerBytes(); false
  // (the layer's error set) when it broke or was refused as too large.
  bool ReadBoundedAnswer(platform::http::HttpRequest& request, bool lengthKnown, std::uint64_t length);
  // The recoveries of HandleRequestError.
  bool TellRefusedThenAsk();
  bool ConfirmUntrustedCertificate();
  bool EnsureFbaCookie();
  void TellAccessDenied() const;

  // What the accessors above tell.
  FileVersionTags answerVersion_;
  std::u16string answerDavClasses_;
  std::u16string answerLockToken_;
  bool answerFromSharePoint_ = false;
  mutable bool answerUnreadable_ = false;
  std::uint32_t httpStatus_ = 0;
  std::uint32_t lastError_ = 0;
  platform::http::FailureReason failureReason_ = platform::http::FailureReason::kUnknown;
  std::u16string failureDetail_;
  BusyOutcome serverBusy_;

  std::u16string host_;
  std::u16string authority_;
  std::int32_t port_ = 0;
  platform::http::HttpTransport* transport_ = nullptr;  // null: the process transport
  std::unique_ptr<platform::http::HttpSession> session_;
  std::unique_ptr<platform::http::HttpConnection> connection_;
  bool targetSet_ = false;
  std::u16string schemePrefix_;
  std::int32_t frontPageVersion_ = 0;

  std::string requestBody_;
  std::string responseBytes_;
  std::u16string responseText_;
  BodyKind bodyKind_ = BodyKind::kNone;
  std::uint64_t contentLength_ = 0;

  RequestDelegate* delegate_ = nullptr;
  bool secure_ = false;
  bool fbaMode_ = false;
  bool forceFbaLogin_ = false;
  std::u16string subject_;
  std::u16string lastRequestPath_;  // the last request's path
  bool formsSignInOffered_ = false;

  int consecutivePrompts_ = 0;
  bool answerHasBody_ = true;              // false for HEAD
  bool onlyUnusableSignIn_ = false;        // the last 401 offered only Basic
  bool storedCredentialsRefused_ = false;  // the last 401 refused the cached pair
};

}  // namespace tarnwick

#include "plugin/net/base_web_services_exchange.h"
