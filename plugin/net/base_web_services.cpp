#include "plugin/net/base_web_services.h"

#include <algorithm>

#include "platform/system/ascii_case.h"
#include "platform/system/clock.h"
#include "plugin/net/auth_caches.h"
#include "plugin/net/request_failure.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace http = platform::http;

namespace {

constexpr std::size_t kReadBlock = 1024;

// 207 is WebDAV's Multi-Status. Other good answers, such as 201 or 204, fail this test; requests
// that expect them need SendExpecting with their own list.
bool IsPlainSuccess(std::uint32_t status) { return status == 200 || status == 207; }

}  // namespace

CBaseWebServices::CBaseWebServices() = default;

CBaseWebServices::CBaseWebServices(http::HttpTransport& transport) : transport_(&transport) {}

CBaseWebServices::~CBaseWebServices() { CloseSession(); }

void CBaseWebServices::SetTarget(const std::u16string& hostName, const std::u16string& authorityText,
                                 const std::u16string& scheme, std::int32_t portNumber) {
  host_ = hostName;
  authority_ = authorityText;
  schemePrefix_ = scheme;
  port_ = portNumber;
}

bool CBaseWebServices::OpenSession(bool force) {
  if (session_ && !force) return false;
  CloseSession();
  http::SessionSettings settings;
  settings.userAgent = kUserAgent;
  settings.proxy = http::CurrentUserProxySettings();
  session_ = (transport_ != nullptr ? *transport_ : http::ProcessTransport()).OpenSession(settings);
  if (!session_) return false;
  if (port_ == 443 || platform::system::EqualsIgnoringAsciiCase(schemePrefix_, u"https://")) secure_ = true;
  connection_ = session_->Connect(Utf8FromUtf16(host_), static_cast<std::uint16_t>(port_));
  return connection_ != nullptr;
}

void CBaseWebServices::CloseSession() {
  connection_.reset();
  session_.reset();
}

std::unique_ptr<http::HttpRequest> CBaseWebServices::StartRequest(const std::u16string& verb,
                                                                  const std::u16string& path,
                                                                  std::uint32_t flags) {
  httpStatus_ = 0;
  lastError_ = 0;
  lastRequestPath_ = path;
  formsSignInOffered_ = false;
  serverBusy_ = {};
  failureReason_ = http::FailureReason::kUnknown;
  failureDetail_.clear();
  answerVersion_ = {};
  answerUnreadable_ = false;
  onlyUnusableSignIn_ = false;
  storedCredentialsRefused_ = false;
  answerHasBody_ = verb != u"HEAD";
  std::unique_ptr<http::HttpRequest> request =
      connection_ ? connection_->OpenRequest(Utf8FromUtf16(verb), Utf8FromUtf16(path), flags) : nullptr;
  if (!request) {
    TakeTransportFailure(http::kErrorCannotConnect);
    return nullptr;
  }
  ApplyCertificateOptions(*request);
  return request;
}

void CBaseWebServices::TakeTransportFailure(std::uint32_t fallbackError) {
  const std::uint32_t error = http::LastError();
  lastError_ = error != 0 ? error : fallbackError;
  failureReason_ = error != 0 ? http::LastFailureReason() : http::ReasonForError(fallbackError);
  failureDetail_ = error != 0 ? Utf16FromUtf8(http::LastFailureDetail()) : std::u16string();
}

bool CBaseWebServices::WaitOutBusyServer(http::HttpRequest& request, BusyServerRetries& retries) {
  std::string value;
  std::optional<std::int64_t> asked;
  if (request.QueryHeader("Retry-After", value)) {
    // Retry-After may hold seconds or a date, and a date needs the current time to become a wait.
    asked = RetryAfterSeconds(value, platform::system::SecondsSinceEpoch());
  }
  const std::optional<std::int64_t> wait = retries.NextWait(asked);
  if (!wait) {
    serverBusy_ = {retries.sends(), retries.waitedSeconds()};
    return false;
  }
  WaitForBusyServer(*wait, Delegate());
  return true;
}

void CBaseWebServices::RecordAnswerVersion(http::HttpRequest& request) {
  std::string value;
  answerVersion_ = {};
  if (request.QueryHeader("ETag", value)) answerVersion_.etag = Utf16FromUtf8(value);
  if (request.QueryHeader("Last-Modified", value)) answerVersion_.lastModified = Utf16FromUtf8(value);
  if (request.QueryHeader("Date", value)) answerVersion_.served = Utf16FromUtf8(value);
  answerDavClasses_.clear();
  answerLockToken_.clear();
  if (request.QueryHeader("DAV", value)) answerDavClasses_ = Utf16FromUtf8(value);
  if (request.QueryHeader("Lock-Token", value)) answerLockToken_ = Utf16FromUtf8(value);
  answerFromSharePoint_ = request.QueryHeader("MicrosoftSharePointTeamServices", value);
}

bool CBaseWebServices::SendExpecting(const std::u16string& verb, const std::u16string& headers,
                                     const std::u16string& path,
                                     std::initializer_list<std::uint32_t> success) {
  std::unique_ptr<http::HttpRequest> request =
      StartRequest(verb, path, secure_ ? http::kRequestFlagSecure : http::kRequestFlagRefresh);
  if (!request) return false;
  // The list is held by reference, so the test must not be kept beyond this call.
  auto isSuccess = [&success](std::uint32_t status) {
    return std::find(success.begin(), success.end(), status) != success.end();
  };
  // The body stays in requestBody_, so a send repeated after a challenge carries the same bytes.
  auto sendOnce = [this](http::HttpRequest& r) { return r.Send(requestBody_) && r.ReceiveResponse(); };
  auto readAnswer = [this](http::HttpRequest& r, bool* ok) { return ReadResponse(r, ok); };
  return FinishRequest(Exchange(*request, headers, sendOnce, isSuccess, readAnswer), isSuccess);
}

bool CBaseWebServices::SendRequest(const std::u16string& verb, const std::u16string& headers,
                                   const std::u16string& path) {
  return SendEntity(verb, headers, path, requestBody_);
}

bool CBaseWebServices::SendEntity(const std::u16string& verb, const std::u16string& headers,
                                  const std::u16string& path, const std::string& entity) {
  std::unique_ptr<http::HttpRequest> request =
      StartRequest(verb, path, secure_ ? http::kRequestFlagSecure : http::kRequestFlagRefresh);
  if (!request) return false;
  auto sendOnce = [&entity](http::HttpRequest& r) { return r.Send(entity) && r.ReceiveResponse(); };
  auto readAnswer = [this](http::HttpRequest& r, bool* ok) { return ReadResponse(r, ok); };
  return FinishRequest(Exchange(*request, headers, sendOnce, IsPlainSuccess, readAnswer), IsPlainSuccess);
}

bool CBaseWebServices::PostSoapRequest(const SoapRequest& request, const std::u16string& path) {
  OpenSession(false);
  requestBody_.clear();
  bodyKind_ = BodyKind::kSoap;
  return SendEntity(u"POST", BuildHeaders(request.headers), path, request.envelope);
}

XmlResponseHolder CBaseWebServices::ParsedSoapAnswer() const {
  if (bodyKind_ != BodyKind::kSoap) return {};
  return ParseAnswer(responseBytes_);
}

XmlResponseHolder CBaseWebServices::ParseResponse() const {
  XmlResponseHolder answer = ParsedSoapAnswer();
  if (bodyKind_ == BodyKind::kSoap) answerUnreadable_ = answer.root() == nullptr;
  return answer;
}

// The return value is true even for a broken answer; only `ok` tells whether the body came in
// whole. For a SOAP request responseText_ stays empty.
bool CBaseWebServices::ReadResponse(http::HttpRequest& request, bool* ok) {
  std::uint64_t length = 0;
  const bool lengthKnown = request.QueryContentLength(length);
  // No header means no size: an earlier answer's must not stand for this one.
  contentLength_ = lengthKnown ? length : 0;
  responseBytes_.clear();
  responseText_.clear();
  const bool complete = ReadBoundedAnswer(request, lengthKnown, length);
  // SOAP answers are parsed from the bytes; only the others are searched as
  // text, and the text would double what the answer costs.
  if (complete && bodyKind_ != BodyKind::kSoap) ConvertResponseText();
  if (ok != nullptr) *ok = complete;
  return true;
}

bool CBaseWebServices::ReadBoundedAnswer(http::HttpRequest& request, bool lengthKnown, std::uint64_t length) {
  const std::uint64_t limit = http::MaxAnswerBytes();
  auto refuse = [this] {
    // The bytes are dropped and their memory given back, and the error is left where
    // TakeTransportFailure looks for it.
    responseBytes_.clear();
    responseBytes_.shrink_to_fit();
    http::SetLastError(http::kErrorAnswerTooLarge);
    return false;
  };
  // A HEAD answer declares the size of an entity it does not carry.
  if (answerHasBody_ && lengthKnown && length > limit) return refuse();
  if (answerHasBody_ && lengthKnown) responseBytes_.reserve(static_cast<std::size_t>(length));
  char block[kReadBlock];
  for (;;) {
    std::size_t got = 0;
    // A broken answer is a failure, not a shorter answer.
    if (!request.ReadData(block, sizeof block, got)) return false;
    if (got == 0) return true;
    const std::uint64_t total = responseBytes_.size() + got;
    // Counts what really arrives, since the declared length can be absent or too low.
    if (total > limit) return refuse();
    if (total > responseBytes_.capacity()) {
      // Grows as append would, but never past the limit.
      const std::uint64_t doubled =
          std::max<std::uint64_t>(total, 2 * std::uint64_t(responseBytes_.capacity()));
      // With a limit of 5000 and a full capacity of 3000, a block of 1024 makes total 4024;
      // doubling gives 6000, and 5000 is reserved. As total is within the limit by now, the block
      // still fits.
      responseBytes_.reserve(static_cast<std::size_t>(std::min(limit, doubled)));
    }
    responseBytes_.append(block, got);
  }
}

void CBaseWebServices::ConvertResponseText() {
  if (host::HostByteString::ToWide.Available()) {
    host::HostWideText text;
    {
      // The host's copy of the bytes goes before the text is copied out.
      host::HostByteText bytes;
      bytes.Assign(responseBytes_);
      host::HostByteString::ToWide(bytes.handle(), text.handle());
    }
    responseText_ = text.Value();
  } else {
    responseText_ = Utf16FromUtf8(responseBytes_);
  }
}

std::u16string CBaseWebServices::BuildHeaders(const std::u16string& extraHeaders) const {
  if (!fbaMode_) return extraHeaders;
  // No stored cookie gives empty text, and the extra headers go out alone.
  return ProcessSignInMemory().cookies.Lookup(ServerUrl(), port_) + extraHeaders;
}

void CBaseWebServices::SetRawBody(const std::string& bytes) {
  requestBody_.clear();
  requestBody_.append(bytes);
  // The kind also steers ReadResponse, which converts the answer to text for a raw body but not
  // for SOAP.
  bodyKind_ = BodyKind::kRaw;
}

void CBaseWebServices::ProbeServer(const std::u16string& url) {
  const std::u16string folder = WithoutPdfFileName(url);
  // A failed opening shows up at the send: it leaves no connection, StartRequest records the
  // failure, and the exception below carries status 0.
  OpenSession(true);
  std::u16string path;
  if (!CrackUrl(folder, nullptr, &path, nullptr, nullptr)) return;
  const std::u16string headers =
      BuildHeaders(u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\nCache-Control: no-cache\r\n");
  // The probe has no entity of its own; the last request's must not ride on it.
  SetRawBody({});
  if (!SendRequest(u"OPTIONS", headers, path)) throw RequestFailure(httpStatus_);
}

}  // namespace tarnwick
