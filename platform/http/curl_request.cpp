#include "platform/http/curl_request.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/credentials/target_information.h"
#include "platform/http/curl_errors.h"
#include "platform/http/header_text.h"

namespace platform::http {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReceiveBufferBytes = 256 * 1024;
// Small enough that the upload ring, libcurl's copy of it and the file
// buffer feeding it stay in the processor's cache together; at 256 KiB each
// the copies cost more than the sends.
constexpr std::size_t kUploadBufferBytes = 64 * 1024;
constexpr long kCurlReadBufferBytes = 64 * 1024;
// An unread answer larger than this is not drained before a resend; its
// connection is dropped instead.
constexpr std::uint64_t kDrainLimitBytes = 1024 * 1024;
constexpr long kMaxRedirects = 10;
constexpr int kPollSliceMs = 200;

struct ProxyChoice {
  std::string url;  // without user information; empty for direct
  std::string user;
  std::string password;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// Separates "scheme://user:password@host:port" into the proxy address and
// its credentials, which are only used when a proxy asks for them.
ProxyChoice ChooseProxy(const ProxySettings& settings, bool secure) {
  ProxyChoice choice;
  std::string_view proxy = secure ? settings.httpsProxy : settings.httpProxy;
  if (proxy.empty()) return choice;
  std::size_t hostStart = proxy.find("://");
  hostStart = hostStart == std::string_view::npos ? 0 : hostStart + 3;
  std::size_t at = proxy.find('@', hostStart);
  std::size_t slash = proxy.find('/', hostStart);
  if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) {
    choice.url = std::string(proxy);
    return choice;
  }
  std::string_view userInfo = proxy.substr(hostStart, at - hostStart);
  std::size_t colon = userInfo.find(':');
  choice.user = PercentDecoded(userInfo.substr(0, colon));
  if (colon != std::string_view::npos) choice.password = PercentDecoded(userInfo.substr(colon + 1));
  choice.url = std::string(proxy.substr(0, hostStart)) + std::string(proxy.substr(at + 1));
  return choice;
}

// libcurl wants the bypass list comma separated; "<local>" has no meaning here.
std::string CurlBypassList(std::string_view list) {
  std::string result;
  std::string entry;
  auto flush = [&] {
    if (!entry.empty() && entry != "<local>") {
      if (!result.empty()) result += ',';
      result += entry;
    }
    entry.clear();
  };
  for (char c : list) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t') {
      flush();
    } else {
      entry += c;
    }
  }
  flush();
  return result;
}

std::string RequestUrl(const std::string& host, std::uint16_t port, std::string_view path, bool secure) {
  std::string url = secure ? "https://" : "http://";
  bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
  url += ipv6 ? "[" + host + "]" : host;
  url += ":" + std::to_string(port);
  if (path.empty() || path.front() != '/') url += '/';
  url += EscapeObjectPath(path);
  return url;
}

std::uint32_t StatusOfBlock(std::string_view block) {
  std::size_t space = block.find(' ');
  if (space == std::string_view::npos || space + 4 > block.size()) return 0;
  std::uint32_t status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (block[i] < '0' || block[i] > '9') return 0;
    status = status * 10 + static_cast<std::uint32_t>(block[i] - '0');
  }
  return status;
}

const char* PackageName(std::uint32_t schemes) {
  if (schemes & kAuthSchemeNegotiate) return "Negotiate";
  if (schemes & kAuthSchemeNtlm) return "NTLM";
  if (schemes & kAuthSchemePassport) return "Passport1.4";
  if (schemes & kAuthSchemeDigest) return "Digest";
  return "Basic";
}

bool IsSingleKnownScheme(std::uint32_t scheme) {
  return scheme == kAuthSchemeBasic || scheme == kAuthSchemeNtlm || scheme == kAuthSchemePassport ||
         scheme == kAuthSchemeDigest || scheme == kAuthSchemeNegotiate;
}

// The libcurl scheme answering `scheme` with a typed password. A Kerberos
// ticket cannot be made from a password here, so Negotiate falls back to
// NTLM as the Negotiate package itself would.
unsigned long CurlSchemeForPassword(std::uint32_t scheme) {
  switch (scheme) {
    case kAuthSchemeNegotiate:
    case kAuthSchemeNtlm:
      return CURLAUTH_NTLM;
    case kAuthSchemeDigest:
      return CURLAUTH_DIGEST;
    case kAuthSchemeBasic:
      return CURLAUTH_BASIC;
    default:
      return CURLAUTH_NONE;
  }
}

std::uint32_t SchemeBitOf(unsigned long curlScheme) {
  if (curlScheme == CURLAUTH_NTLM) return kAuthSchemeNtlm;
  if (curlScheme == CURLAUTH_DIGEST) return kAuthSchemeDigest;
  if (curlScheme == CURLAUTH_BASIC) return kAuthSchemeBasic;
  if (curlScheme == CURLAUTH_NEGOTIATE) return kAuthSchemeNegotiate;
  return 0;
}

// A scheme the server already offered on this request is used at once;
// otherwise libcurl first asks without credentials and answers the
// challenge only if it offers this scheme.
unsigned long WithProbe(unsigned long curlScheme, std::uint32_t offered) {
  if (curlScheme == CURLAUTH_NONE) return CURLAUTH_NONE;
  if (offered & SchemeBitOf(curlScheme)) return curlScheme;
  return curlScheme | CURLAUTH_ONLY;
}

std::string UserNameToSend(const std::string& user) {
  // An identity with an empty domain arrives as "user@".
  if (!user.empty() && user.back() == '@') return user.substr(0, user.size() - 1);
  return user;
}

void CollectFinished(CURLM* multi) {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlRequest* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    if (owner != nullptr) owner->OnTransferDone(message->data.result);
  }
}

}  // namespace

CurlConnectionState::~CurlConnectionState() {
  if (multi != nullptr) curl_multi_cleanup(multi);
}

CurlRequest::Credentials::~Credentials() { std::fill(password.begin(), password.end(), '\0'); }

CurlRequest::CurlRequest(std::shared_ptr<CurlConnectionState> connection, std::string verb,
                         std::string objectPath, bool secure)
    : connection_(std::move(connection)),
      easy_(curl_easy_init()),
      verb_(std::move(verb)),
      url_(RequestUrl(connection_->host, connection_->port, objectPath, secure)),
      secure_(secure),
      upload_(kUploadBufferBytes),
      received_(kReceiveBufferBytes) {}

CurlRequest::~CurlRequest() {
  AbandonTransfer();
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  curl_slist_free_all(headerList_);
  curl_slist_free_all(proxyHeaderList_);
}

bool CurlRequest::AddHeaders(std::string_view block) {
  if (!SplitHeaderBlock(block, headerLines_)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  return true;
}

bool CurlRequest::SetCredentials(AuthTarget target, std::uint32_t scheme, std::string_view user,
                                 std::string_view password) {
  if (!IsSingleKnownScheme(scheme) || scheme == kAuthSchemePassport) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  Credentials& credentials = target == AuthTarget::kProxy ? proxyCredentials_ : serverCredentials_;
  credentials.set = true;
  credentials.scheme = scheme;
  credentials.user = std::string(user);
  std::fill(credentials.password.begin(), credentials.password.end(), '\0');
  credentials.password = std::string(password);
  return true;
}

bool CurlRequest::SetAutologonPolicy(AutologonPolicy policy) {
  autologon_ = policy;
  return true;
}

bool CurlRequest::SetRedirectsFollowed(bool follow) {
  followRedirects_ = follow;
  return true;
}

bool CurlRequest::QuerySecurityFlags(std::uint32_t& flags) {
  flags = securityFlags_;
  return true;
}

bool CurlRequest::SetSecurityFlags(std::uint32_t flags) {
  securityFlags_ = flags;
  return true;
}

bool CurlRequest::Send(std::string_view body) {
  streamed_ = false;
  body_.assign(body);
  declaredLength_ = body_.size();
  if (!StartTransfer()) return false;
  Pump([this] { return connected_; }, Phase::kConnect);
  return !TransferFailed() || FailWithTransferError();
}

bool CurlRequest::SendWithLength(std::uint64_t totalLength) {
  streamed_ = true;
  body_.clear();
  declaredLength_ = totalLength;
  if (!StartTransfer()) return false;
  Pump([this] { return connected_; }, Phase::kConnect);
  return !TransferFailed() || FailWithTransferError();
}

bool CurlRequest::WriteData(const void* data, std::size_t length) {
  if (!started_ || !streamed_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  if (length == 0) return true;
  if (length > declaredLength_ - writtenLength_) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  const char* bytes = static_cast<const char*>(data);
  std::size_t left = length;
  while (left > 0) {
    if (done_) {
      // The server has answered: the rest of the entity is not wanted.
      if (TransferFailed()) return FailWithTransferError();
      writtenLength_ += left;
      return true;
    }
    std::size_t taken = upload_.Append(bytes, left);
    bytes += taken;
    left -= taken;
    writtenLength_ += taken;
    if (upload_.Full() || writtenLength_ == declaredLength_) FlushUpload();
  }
  return !TransferFailed() || FailWithTransferError();
}

bool CurlRequest::ReceiveResponse() {
  if (!started_ || (streamed_ && writtenLength_ < declaredLength_)) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  FlushUpload();
  Pump([this] { return haveFinal_; }, Phase::kReceive);
  if (haveFinal_) return true;
  return SettleFinalResponse();
}

bool CurlRequest::QueryStatusCode(std::uint32_t& status) {
  if (!haveFinal_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  status = finalStatus_;
  return true;
}

bool CurlRequest::QueryHeader(std::string_view name, std::string& value) {
  if (!haveFinal_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  std::optional<std::string> found = FindHeaderValue(finalHeaders_, name);
  if (!found) {
    SetLastError(kErrorHeaderNotFound);
    return false;
  }
  value = std::move(*found);
  return true;
}

bool CurlRequest::QueryContentLength(std::uint64_t& length) {
  std::string text;
  if (!QueryHeader("Content-Length", text)) return false;
  std::optional<std::uint64_t> number = ParseContentLength(text);
  if (!number) {
    SetLastError(kErrorHeaderNotFound);
    return false;
  }
  length = *number;
  return true;
}

bool CurlRequest::QueryRawHeaders(std::string& text) {
  if (!haveFinal_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  text = finalHeaders_;
  return true;
}

bool CurlRequest::QueryAuthSchemes(std::uint32_t& supported, std::uint32_t& first, AuthTarget& target) {
  if (!haveFinal_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  bool proxy = finalStatus_ == 407;
  AuthOffer offer;
  if (finalStatus_ == 401 || proxy)
    offer = ParseAuthOffer(finalHeaders_, proxy ? "Proxy-Authenticate" : "WWW-Authenticate");
  if (offer.supported == 0) {
    SetLastError(kErrorHeaderNotFound);
    return false;
  }
  supported = offer.supported;
  first = offer.first;
  target = proxy ? AuthTarget::kProxy : AuthTarget::kServer;
  return true;
}

bool CurlRequest::ReadData(void* buffer, std::size_t capacity, std::size_t& bytesRead) {
  bytesRead = 0;
  if (!haveFinal_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  if (capacity == 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  for (;;) {
    if (!received_.Empty()) {
      bytesRead = received_.Take(static_cast<char*>(buffer), capacity);
      return true;
    }
    if (done_) return !TransferFailed() || FailWithTransferError();
    if (receivePaused_) SetPaused(false, sendPaused_);
    Pump([this] { return !received_.Empty(); }, Phase::kReceive);
  }
}

void CurlRequest::OnTransferDone(CURLcode result) {
  if (inMulti_) curl_multi_remove_handle(connection_->multi, easy_);
  inMulti_ = false;
  done_ = true;
  result_ = result;
  receivePaused_ = sendPaused_ = false;
}

bool CurlRequest::StartTransfer() {
  if (easy_ == nullptr || connection_->multi == nullptr) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
  if (started_ && !done_ && haveFinal_) {
    // Read what is left of the last answer so that its connection (and an
    // NTLM handshake bound to it) stays usable for this send.
    discarding_ = true;
    received_.Clear();
    if (receivePaused_) SetPaused(false, sendPaused_);
    Pump([] { return false; }, Phase::kReceive);
  }
  AbandonTransfer();
  ResetTransferState();
  ApplyOptions();
  if (curl_multi_add_handle(connection_->multi, easy_) != CURLM_OK) {
    SetLastError(kErrorInternal);
    return false;
  }
  inMulti_ = true;
  started_ = true;
  return true;
}

void CurlRequest::ResetTransferState() {
  done_ = false;
  result_ = CURLE_OK;
  bodyOffset_ = 0;
  writtenLength_ = 0;
  streamedOut_ = 0;
  upload_.Clear();
  received_.Clear();
  discarding_ = false;
  discarded_ = 0;
  receivePaused_ = sendPaused_ = false;
  connected_ = false;
  inRequest_ = false;
  currentBlock_.clear();
  lastResponseBlock_.clear();
  lastResponseStatus_ = 0;
  lastConnectBlock_.clear();
  haveFinal_ = false;
  finalHeaders_.clear();
  finalStatus_ = 0;
  progressDown_ = progressUp_ = 0;
}

void CurlRequest::AbandonTransfer() {
  if (inMulti_) curl_multi_remove_handle(connection_->multi, easy_);
  inMulti_ = false;
}

void CurlRequest::ApplyOptions() {
  const SessionSettings& settings = connection_->settings;
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT,
                   settings.userAgent.empty() ? nullptr : settings.userAgent.c_str());
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kCurlReadBufferBytes);
  curl_easy_setopt(easy_, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(kUploadBufferBytes));
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.timeouts.connectMs));

  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_READFUNCTION, &CurlRequest::OnRead);
  curl_easy_setopt(easy_, CURLOPT_READDATA, this);
  curl_easy_setopt(easy_, CURLOPT_SEEKFUNCTION, &CurlRequest::OnSeek);
  curl_easy_setopt(easy_, CURLOPT_SEEKDATA, this);
  curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &CurlRequest::OnPrereq);
  curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

  // Redirects as by default: followed, but never from https to http.
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, secure_ ? "https" : "http,https");
  curl_easy_setopt(easy_, CURLOPT_UNRESTRICTED_AUTH, 0L);

  bool skipChain =
      (securityFlags_ & kSecurityIgnoreUnknownCa) && (securityFlags_ & kSecurityIgnoreCertDateInvalid);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, skipChain ? 0L : 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, (securityFlags_ & kSecurityIgnoreCertCnInvalid) ? 0L : 2L);

  ApplyMethod();
  RebuildHeaderList();
  ApplyServerAuth();
  ApplyProxyAuth();
}

void CurlRequest::ApplyMethod() {
  curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_off_t length = static_cast<curl_off_t>(declaredLength_);
  if (verb_ == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (verb_ == "POST") {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, length);
  } else if (verb_ == "PUT" || declaredLength_ > 0) {
    curl_easy_setopt(easy_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy_, CURLOPT_INFILESIZE_LARGE, length);
    if (verb_ != "PUT") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, verb_.c_str());
  } else if (verb_ != "GET") {
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, verb_.c_str());
  }
}

void CurlRequest::RebuildHeaderList() {
  curl_slist_free_all(headerList_);
  headerList_ = nullptr;
  auto add = [this](const std::string& line) { headerList_ = curl_slist_append(headerList_, line.c_str()); };
  for (const std::string& line : headerLines_) {
    std::size_t colon = line.find(':');
    bool emptyValue = line.find_first_not_of(" \t", colon + 1) == std::string::npos;
    // libcurl drops "Name:" but sends "Name;" as an empty header.
    add(emptyValue ? line.substr(0, colon) + ";" : line);
  }
  // Only what the caller gave: switch off libcurl's own additions.
  if (!HasHeader(headerLines_, "Accept")) add("Accept:");
  if (!HasHeader(headerLines_, "Expect")) add("Expect:");
  if (verb_ == "POST" && !HasHeader(headerLines_, "Content-Type")) add("Content-Type:");
  if (!HasHeader(headerLines_, "Connection")) add("Connection: Keep-Alive");
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  if (proxyHeaderList_ == nullptr) proxyHeaderList_ = curl_slist_append(nullptr, "Proxy-Connection:");
  curl_easy_setopt(easy_, CURLOPT_PROXYHEADER, proxyHeaderList_);
}

void CurlRequest::ApplyServerAuth() {
  unsigned long scheme = CURLAUTH_NONE;
  std::string user;
  std::string password;
  const Credentials& credentials = serverCredentials_;
  bool typed = credentials.set && !(credentials.user.empty() && credentials.password.empty());
  if (typed) {
    scheme = CurlSchemeForPassword(credentials.scheme);
    user = UserNameToSend(credentials.user);
    password = credentials.password;
  } else if ((credentials.set && credentials.scheme == kAuthSchemeNegotiate) ||
             autologon_ == AutologonPolicy::kLow) {
    // The logged-on user: Kerberos tickets through GSS-API, never delegated.
    scheme = CURLAUTH_NEGOTIATE;
  }
  curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, WithProbe(scheme, offeredServerSchemes_));
  curl_easy_setopt(easy_, CURLOPT_GSSAPI_DELEGATION, CURLGSSAPI_DELEGATION_NONE);
  bool any = scheme != CURLAUTH_NONE;
  curl_easy_setopt(easy_, CURLOPT_USERNAME, any ? user.c_str() : nullptr);
  curl_easy_setopt(easy_, CURLOPT_PASSWORD, any ? password.c_str() : nullptr);
  std::fill(password.begin(), password.end(), '\0');
}

void CurlRequest::ApplyProxyAuth() {
  ProxyChoice proxy = ChooseProxy(connection_->settings.proxy, secure_);
  curl_easy_setopt(easy_, CURLOPT_PROXY, proxy.url.c_str());  // "" means direct
  std::string bypass = CurlBypassList(connection_->settings.proxy.bypassList);
  curl_easy_setopt(easy_, CURLOPT_NOPROXY, bypass.c_str());

  unsigned long scheme = CURLAUTH_NONE;
  std::string user;
  std::string password;
  const Credentials& credentials = proxyCredentials_;
  if (credentials.set && !(credentials.user.empty() && credentials.password.empty())) {
    scheme = CurlSchemeForPassword(credentials.scheme);
    user = UserNameToSend(credentials.user);
    password = credentials.password;
  } else if (credentials.set && credentials.scheme == kAuthSchemeNegotiate) {
    scheme = CURLAUTH_NEGOTIATE;
  } else if (credentials.set && !proxy.user.empty()) {
    // The logged-on user's proxy credentials are those of the proxy setting.
    scheme = CurlSchemeForPassword(credentials.scheme);
    user = proxy.user;
    password = proxy.password;
  }
  curl_easy_setopt(easy_, CURLOPT_PROXYAUTH, WithProbe(scheme, offeredProxySchemes_));
  bool any = scheme != CURLAUTH_NONE;
  curl_easy_setopt(easy_, CURLOPT_PROXYUSERNAME, any ? user.c_str() : nullptr);
  curl_easy_setopt(easy_, CURLOPT_PROXYPASSWORD, any ? password.c_str() : nullptr);
  std::fill(password.begin(), password.end(), '\0');
  std::fill(proxy.password.begin(), proxy.password.end(), '\0');
}

template <typename Ready>
bool CurlRequest::Pump(Ready ready, Phase phase) {
  const Timeouts& timeouts = connection_->settings.timeouts;
  // Time spent by the caller between calls is not the peer's silence.
  lastActivity_ = Clock::now();
  while (!done_ && !ready()) {
    int running = 0;
    if (curl_multi_perform(connection_->multi, &running) != CURLM_OK) {
      AbandonTransfer();
      done_ = true;
      result_ = CURLE_OUT_OF_MEMORY;
      break;
    }
    CollectFinished(connection_->multi);
    if (done_ || ready()) break;
    int waitMs = kPollSliceMs;
    if (connected_ && phase != Phase::kConnect) {
      int limitMs = phase == Phase::kSend ? timeouts.sendMs : timeouts.receiveMs;
      auto idleMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastActivity_).count();
      if (idleMs >= limitMs) {
        AbandonTransfer();
        done_ = true;
        result_ = CURLE_OPERATION_TIMEDOUT;
        break;
      }
      waitMs = static_cast<int>(std::min<long long>(waitMs, limitMs - idleMs));
    }
    curl_multi_poll(connection_->multi, nullptr, 0, waitMs, nullptr);
  }
  return done_;
}

bool CurlRequest::FlushUpload() {
  while (!upload_.Empty() && !done_) {
    if (sendPaused_) SetPaused(receivePaused_, false);
    Pump([this] { return upload_.Empty(); }, Phase::kSend);
  }
  return !TransferFailed();
}

bool CurlRequest::TransferFailed() const { return done_ && result_ != CURLE_OK; }

bool CurlRequest::FailWithTransferError() {
  SetTransferFailure(result_, easy_);
  return false;
}

void CurlRequest::SetPaused(bool receive, bool send) {
  receivePaused_ = receive;
  sendPaused_ = send;
  if (inMulti_) curl_easy_pause(easy_, (receive ? CURLPAUSE_RECV : 0) | (send ? CURLPAUSE_SEND : 0));
}

void CurlRequest::EndOfHeaderBlock() {
  std::string block = std::move(currentBlock_);
  currentBlock_.clear();
  std::uint32_t status = StatusOfBlock(block);
  if (status == 407) offeredProxySchemes_ = ParseAuthOffer(block, "Proxy-Authenticate").supported;
  if (!inRequest_) {
    // Before the request went out: the proxy's answer to CONNECT.
    lastConnectBlock_ = std::move(block);
    return;
  }
  if (status >= 100 && status < 200) return;
  inRequest_ = false;
  if (status == 401) {
    offeredServerSchemes_ = ParseAuthOffer(block, "WWW-Authenticate").supported;
    if (offeredServerSchemes_ != 0)
      credentials::TargetInformationStore::Process().RecordChallenge(connection_->host,
                                                                     PackageName(offeredServerSchemes_));
  }
  lastResponseBlock_ = std::move(block);
  lastResponseStatus_ = status;
  // Redirects and challenges may be answered by libcurl itself; whether this
  // one is final shows when its body arrives or the transfer ends.
  bool mayContinue = (status >= 300 && status < 400) || status == 401 || status == 407;
  if (!mayContinue && !haveFinal_) {
    haveFinal_ = true;
    finalHeaders_ = lastResponseBlock_;
    finalStatus_ = status;
  }
}

bool CurlRequest::SettleFinalResponse() {
  bool refusedRedirect =
      result_ == CURLE_UNSUPPORTED_PROTOCOL && lastResponseStatus_ >= 300 && lastResponseStatus_ < 400;
  if ((result_ == CURLE_OK || refusedRedirect) && !lastResponseBlock_.empty()) {
    haveFinal_ = true;
    finalHeaders_ = lastResponseBlock_;
    finalStatus_ = lastResponseStatus_;
    result_ = CURLE_OK;
    return true;
  }
  long connectStatus = 0;
  curl_easy_getinfo(easy_, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
  if (connectStatus == 407 && !lastConnectBlock_.empty()) {
    haveFinal_ = true;
    finalHeaders_ = lastConnectBlock_;
    finalStatus_ = 407;
    result_ = CURLE_OK;
    return true;
  }
  bool bodyBrokeOff = (result_ == CURLE_PARTIAL_FILE || result_ == CURLE_RECV_ERROR) &&
                      !lastResponseBlock_.empty() && currentBlock_.empty() && lastResponseStatus_ >= 200;
  if (bodyBrokeOff) {
    // The answer's headers are in; its entity broke off before any of it
    // arrived (a reset may drop what was buffered). Reading the entity
    // reports the failure, as it does when part of it came.
    haveFinal_ = true;
    finalHeaders_ = lastResponseBlock_;
    finalStatus_ = lastResponseStatus_;
    return true;
  }
  if ((result_ == CURLE_OK || result_ == CURLE_WEIRD_SERVER_REPLY) && !currentBlock_.empty()) {
    // The connection closed in the middle of the answer's headers.
    SetLastError(kErrorConnectionAborted);
    return false;
  }
  if (result_ == CURLE_OK) {
    SetLastError(kErrorInvalidServerResponse);
    return false;
  }
  return FailWithTransferError();
}

size_t CurlRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t length = size * count;
  request->lastActivity_ = Clock::now();
  std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    request->currentBlock_.assign(line);
  } else {
    request->currentBlock_.append(line);
  }
  if (line == "\r\n" || line == "\n") request->EndOfHeaderBlock();
  return length;
}

size_t CurlRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t length = size * count;
  request->lastActivity_ = Clock::now();
  if (request->discarding_) {
    request->discarded_ += length;
    return request->discarded_ > kDrainLimitBytes ? 0 : length;
  }
  if (!request->haveFinal_) {
    request->haveFinal_ = true;
    request->finalHeaders_ = request->lastResponseBlock_;
    request->finalStatus_ = request->lastResponseStatus_;
  }
  if (length > request->received_.Space()) {
    request->receivePaused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  request->received_.Append(data, length);
  return length;
}

size_t CurlRequest::OnRead(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t capacity = size * count;
  request->lastActivity_ = Clock::now();
  if (!request->streamed_) {
    size_t left = request->body_.size() - request->bodyOffset_;
    size_t copied = std::min(capacity, left);
    std::memcpy(data, request->body_.data() + request->bodyOffset_, copied);
    request->bodyOffset_ += copied;
    return copied;
  }
  if (request->upload_.Empty()) {
    if (request->writtenLength_ >= request->declaredLength_) return 0;
    request->sendPaused_ = true;
    return CURL_READFUNC_PAUSE;
  }
  size_t copied = request->upload_.Take(data, capacity);
  request->streamedOut_ += copied;
  return copied;
}

int CurlRequest::OnSeek(void* self, curl_off_t offset, int origin) {
  auto* request = static_cast<CurlRequest*>(self);
  if (origin != SEEK_SET || offset < 0) return CURL_SEEKFUNC_CANTSEEK;
  if (request->streamed_) {
    // A streamed entity cannot be read twice; the caller must send again.
    return offset == 0 && request->streamedOut_ == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_CANTSEEK;
  }
  if (static_cast<std::uint64_t>(offset) > request->body_.size()) return CURL_SEEKFUNC_FAIL;
  request->bodyOffset_ = static_cast<std::size_t>(offset);
  return CURL_SEEKFUNC_OK;
}

int CurlRequest::OnPrereq(void* self, char*, char*, int, int) {
  auto* request = static_cast<CurlRequest*>(self);
  request->connected_ = true;
  request->inRequest_ = true;
  request->lastActivity_ = Clock::now();
  return CURL_PREREQFUNC_OK;
}

int CurlRequest::OnProgress(void* self, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
  auto* request = static_cast<CurlRequest*>(self);
  if (dlNow != request->progressDown_ || ulNow != request->progressUp_) {
    request->progressDown_ = dlNow;
    request->progressUp_ = ulNow;
    request->lastActivity_ = Clock::now();
  }
  return 0;
}

}  // namespace platform::http
