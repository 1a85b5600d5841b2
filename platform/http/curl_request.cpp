/*
 * Runs an HTTP exchange as a series of blocking calls on top of libcurl's callbacks. A send sets
 * up the easy handle and pumps until the request can go out, WriteData feeds a streamed entity,
 * ReceiveResponse pumps until the final headers are in, and ReadData hands out the body. Calls and
 * callbacks meet in two bounded queues, upload_ and received_: a callback that finds no data or no
 * room pauses its direction, and a later call resumes it. Settings take effect at the next send.
 */
#include "platform/http/curl_request.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/credentials/target_information.h"
#include "platform/http/curl_errors.h"
#include "platform/http/header_text.h"
#include "platform/http/proxy_choice.h"
#include "platform/http/request_cancellation.h"

namespace platform::http {
namespace {

using Phase = CurlTransfer::Phase;

// OnBody takes a piece whole or pauses, so this must be at least the largest piece libcurl
// delivers; a larger one would find too little room even in an empty buffer.
constexpr std::size_t kReceiveBufferBytes = 256 * 1024;
// A streamed entity gathers here, and goes to libcurl, in pieces of up to
// this size: an upload costs mostly system calls, and 512 KiB per send took
// a tenth off a loopback upload whose server was not the bottleneck (64 KiB
// sends, 128 KiB and 256 KiB measured slower). libcurl takes 16 KiB at least.
constexpr std::size_t kStreamedUploadMax = 512 * 1024;
constexpr std::size_t kStreamedUploadMin = 16 * 1024;
// libcurl's own upload buffer for an entity given whole.
constexpr long kCurlUploadBufferBytes = 64 * 1024;
constexpr long kCurlReadBufferBytes = 64 * 1024;
// An unread answer larger than this is not drained before a resend; its
// connection is dropped instead.
constexpr std::uint64_t kDrainLimitBytes = 1024 * 1024;
constexpr long kMaxRedirects = 10;

// The port is always written out, and a bare IPv6 host gets brackets so that its colons are not
// read as a port: host "::1" with port 8080 becomes "[::1]:8080".
std::string RequestUrl(const std::string& host, std::uint16_t port, std::string_view path, bool secure) {
  std::string url = secure ? "https://" : "http://";
  bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
  url += ipv6 ? "[" + host + "]" : host;
  url += ":" + std::to_string(port);
  if (path.empty() || path.front() != '/') url += '/';
  url += EscapeObjectPath(path);
  return url;
}

// The authorities OpenSSL programs trust through the environment; libcurl
// does not read these settings itself.
void ApplyTrustedAuthorities(CURL* easy) {
  const char* bundle = std::getenv("SSL_CERT_FILE");
  const char* folder = std::getenv("SSL_CERT_DIR");
  if (bundle != nullptr && *bundle != '\0') curl_easy_setopt(easy, CURLOPT_CAINFO, bundle);
  if (folder != nullptr && *folder != '\0') curl_easy_setopt(easy, CURLOPT_CAPATH, folder);
}

TransferEnd EndOf(CURLcode result) {
  switch (result) {
    case CURLE_OK:
      return TransferEnd::kOk;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return TransferEnd::kProtocolRefused;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
      return TransferEnd::kBrokeOff;
    case CURLE_WEIRD_SERVER_REPLY:
      return TransferEnd::kWeirdReply;
    default:
      return TransferEnd::kFailed;
  }
}

}  // namespace

// Runs when the last holder lets go. A request declares connection_ before transfer_, so its easy
// handle has left the multi handle by then.
CurlConnectionState::~CurlConnectionState() {
  if (multi != nullptr) curl_multi_cleanup(multi);
}

CurlRequest::CurlRequest(std::shared_ptr<CurlConnectionState> connection, std::string verb,
                         const std::string& objectPath, bool secure)
    : connection_(std::move(connection)),
      transfer_(connection_->multi, connection_->settings.timeouts),
      verb_(std::move(verb)),
      url_(RequestUrl(connection_->host, connection_->port, objectPath, secure)),
      secure_(secure),
      upload_(0),
      received_(kReceiveBufferBytes) {}

CurlRequest::~CurlRequest() = default;

bool CurlRequest::AddHeaders(std::string_view block) {
  if (!SplitHeaderBlock(block, headerLines_)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  return true;
}

bool CurlRequest::SetCredentials(AuthTarget target, std::uint32_t scheme, std::string_view user,
                                 std::string_view password) {
  if (!IsSettableScheme(scheme)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  RequestCredentials& credentials = target == AuthTarget::kProxy ? proxyCredentials_ : serverCredentials_;
  credentials.set = true;
  credentials.scheme = scheme;
  credentials.user = std::string(user);
  // Assigning the new password may release the old buffer with its characters still in it, so they
  // are overwritten first.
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

// Returns once the connection stands or the transfer has ended, not once the body is out: the rest
// moves in the pumps of later calls, which is why body_ holds a copy. Body and length are set
// before StartTransfer, which derives the method's options from them.
bool CurlRequest::Send(std::string_view body) {
  streamed_ = false;
  body_.assign(body);
  declaredLength_ = body_.size();
  if (!StartTransfer()) return false;
  Pump([this] { return transfer_.Connected(); }, Phase::kConnect);
  return SendOutcome();
}

bool CurlRequest::SendWithLength(std::uint64_t totalLength) {
  streamed_ = true;
  body_.clear();
  declaredLength_ = totalLength;
  // No larger than the entity: a small one allocates little.
  const auto capacity = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(totalLength, kStreamedUploadMin, kStreamedUploadMax));
  // A length of 100 gives 16 KiB, 100000 gives 100000 bytes and 5 MiB gives 512 KiB. This must
  // come before StartTransfer, where the capacity also becomes libcurl's upload buffer size.
  if (upload_.Capacity() != capacity) upload_ = ByteQueue(capacity);
  if (!StartTransfer()) return false;
  Pump([this] { return transfer_.Connected(); }, Phase::kConnect);
  return SendOutcome();
}

// Gathers bytes in upload_ and pumps only when the queue is full or the declared length is
// reached, so a short write can return before anything is sent. With 512 KiB of room and 1 MiB
// declared, a first write of 600000 bytes sends 524288 and leaves 75712 queued.
bool CurlRequest::WriteData(const void* data, std::size_t length) {
  if (transfer_.state() == CurlTransfer::State::kIdle || !streamed_) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  if (length == 0) return true;
  // Subtracts rather than adds, since writtenLength_ + length could overflow; the difference
  // cannot wrap because writtenLength_ never passes declaredLength_. With 10 declared and 8
  // written, 3 more bytes are refused as a whole.
  if (length > declaredLength_ - writtenLength_) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  const char* bytes = static_cast<const char*>(data);
  std::size_t left = length;
  while (left > 0) {
    if (transfer_.Done()) {
      // The server has answered: the rest of the entity is not wanted.
      if (transfer_.Failed()) return FailWithTransferError();
      // The dropped rest counts as written, or ReceiveResponse would refuse to fetch the answer
      // for an incomplete entity.
      writtenLength_ += left;
      return true;
    }
    std::size_t taken = upload_.Append(bytes, left);
    bytes += taken;
    left -= taken;
    writtenLength_ += taken;
    if (upload_.Full() || writtenLength_ == declaredLength_) FlushUpload();
  }
  return !transfer_.Failed() || FailWithTransferError();
}

bool CurlRequest::ReceiveResponse() {
  if (transfer_.state() == CurlTransfer::State::kIdle || (streamed_ && writtenLength_ < declaredLength_)) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  // The result is not looked at: after a broken upload the pump below returns at once, and the
  // headers decide whether there is still an answer.
  FlushUpload();
  Pump([this] { return headers_.HaveFinal(); }, Phase::kReceive);
  if (headers_.HaveFinal()) return true;
  return SettleFinalResponse();
}

bool CurlRequest::QueryStatusCode(std::uint32_t& status) {
  if (!headers_.HaveFinal()) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  status = headers_.FinalStatus();
  return true;
}

bool CurlRequest::QueryHeader(std::string_view name, std::string& value) {
  if (!headers_.HaveFinal()) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  std::optional<std::string> found = FindHeaderValue(headers_.FinalHeaders(), name);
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
  if (!headers_.HaveFinal()) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  text = headers_.FinalHeaders();
  return true;
}

// The status picks both the header and the target: 407 reads Proxy-Authenticate for kProxy, 401
// reads WWW-Authenticate for kServer. With any other status no header is parsed.
bool CurlRequest::QueryAuthSchemes(std::uint32_t& supported, std::uint32_t& first, AuthTarget& target) {
  if (!headers_.HaveFinal()) {
    SetLastError(kErrorIncorrectHandleState);
    return false;
  }
  std::uint32_t status = headers_.FinalStatus();
  bool proxy = status == 407;
  AuthOffer offer;
  if (status == 401 || proxy)
    offer = ParseAuthOffer(headers_.FinalHeaders(), proxy ? "Proxy-Authenticate" : "WWW-Authenticate");
  if (offer.supported == 0) {
    SetLastError(kErrorHeaderNotFound);
    return false;
  }
  supported = offer.supported;
  first = offer.first;
  target = proxy ? AuthTarget::kProxy : AuthTarget::kServer;
  return true;
}

// Hands out buffered bytes before it looks at how the transfer ended, so the part of a broken
// answer that arrived is still delivered. True with bytesRead at 0 means the end of the answer,
// which is why a capacity of 0 is refused.
bool CurlRequest::ReadData(void* buffer, std::size_t capacity, std::size_t& bytesRead) {
  bytesRead = 0;
  if (!headers_.HaveFinal()) {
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
    if (transfer_.Done()) return !transfer_.Failed() || FailWithTransferError();
    // OnBody may have paused for lack of room; the queue is empty now, so the piece libcurl held
    // back can come.
    transfer_.Resume(CURLPAUSE_RECV);
    Pump([this] { return !received_.Empty(); }, Phase::kReceive);
  }
}

bool CurlRequest::StartTransfer() {
  if (transfer_.easy() == nullptr || connection_->multi == nullptr) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
  if (RequestCancellation::Requested()) {
    // Nothing goes out while a cancel stands, not even a connection.
    SetLastError(kErrorOperationCancelled);
    return false;
  }
  if (transfer_.Running() && headers_.HaveFinal()) {
    // Read what is left of the last answer so that its connection (and an
    // NTLM handshake bound to it) stays usable for this send.
    transfer_.StartDraining();
    // In the draining state OnBody counts and drops what comes. The condition never holds, so the
    // pump runs until the answer ends, kDrainLimitBytes is passed, a time-out strikes or a cancel
    // comes.
    received_.Clear();
    transfer_.Resume(CURLPAUSE_RECV);
    Pump([] { return false; }, Phase::kReceive);
  }
  transfer_.Reset();
  ResetTransferState();
  ApplyOptions();
  if (!transfer_.Start()) {
    SetLastError(kErrorInternal);
    return false;
  }
  return true;
}

void CurlRequest::ResetTransferState() {
  bodyOffset_ = 0;
  writtenLength_ = 0;
  streamedOut_ = 0;
  upload_.Clear();
  received_.Clear();
  discarded_ = 0;
  headers_.BeginTransfer();
}

// The easy handle keeps its options between sends, so a value that no longer applies has to be
// overwritten; that is why an empty user agent is set as nullptr and switches are set to 0L.
void CurlRequest::ApplyOptions() {
  CURL* easy = transfer_.easy();
  const SessionSettings& settings = connection_->settings;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT,
                   settings.userAgent.empty() ? nullptr : settings.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kCurlReadBufferBytes);
  curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE,
                   streamed_ ? static_cast<long>(upload_.Capacity()) : kCurlUploadBufferBytes);
  // Pump has no idle time-out for Phase::kConnect; this option bounds the connect.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.timeouts.connectMs));

  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlRequest::OnRead);
  curl_easy_setopt(easy, CURLOPT_READDATA, this);
  curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &CurlRequest::OnSeek);
  curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlRequest::OnPrereq);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);

  // Redirects as by default: followed, but never from https to http.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure_ ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);

  // libcurl has one switch for the issuer and the dates, so the chain check goes off only when
  // both flags are set; one flag alone leaves the whole check on.
  bool skipChain =
      (securityFlags_ & kSecurityIgnoreUnknownCa) && (securityFlags_ & kSecurityIgnoreCertDateInvalid);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, skipChain ? 0L : 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, (securityFlags_ & kSecurityIgnoreCertCnInvalid) ? 0L : 2L);
  // The certificate's names, for a failure that must say which server it is for.
  curl_easy_setopt(easy, CURLOPT_CERTINFO, secure_ ? 1L : 0L);
  ApplyTrustedAuthorities(easy);

  ApplyMethod();
  RebuildHeaderList();
  ApplyAuth();
}

void CurlRequest::ApplyMethod() {
  CURL* easy = transfer_.easy();
  // Back to a plain GET first, since the handle remembers the last method; HTTPGET also takes back
  // NOBODY and UPLOAD.
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_off_t length = static_cast<curl_off_t>(declaredLength_);
  if (verb_ == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (verb_ == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, length);
  } else if (verb_ == "PUT" || declaredLength_ > 0) {
    // PUT comes here even with length 0. Other verbs borrow the upload and keep their own name:
    // DELETE with 20 bytes is an upload sent as DELETE.
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, length);
    if (verb_ != "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb_.c_str());
  } else if (verb_ != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb_.c_str());
  }
}

void CurlRequest::RebuildHeaderList() {
  curl_slist* list = nullptr;
  auto add = [&list](const std::string& line) { list = curl_slist_append(list, line.c_str()); };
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
  // Frees the previous send's list. libcurl keeps the pointer, not a copy, so the handle gets the
  // new list before it can run again.
  headerList_.reset(list);
  curl_easy_setopt(transfer_.easy(), CURLOPT_HTTPHEADER, headerList_.get());
  if (!proxyHeaderList_) proxyHeaderList_.reset(curl_slist_append(nullptr, "Proxy-Connection:"));
  curl_easy_setopt(transfer_.easy(), CURLOPT_PROXYHEADER, proxyHeaderList_.get());
}

void CurlRequest::ApplyAuth() {
  CURL* easy = transfer_.easy();
  ApplyServerAuth(easy, ChooseServerAuth(serverCredentials_, autologon_), headers_.OfferedServerSchemes());
  ProxyChoice proxy = ChooseProxy(connection_->settings.proxy, secure_);
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.url.c_str());  // "" means direct
  std::string bypass = CurlBypassList(connection_->settings.proxy.bypassList);
  // Set even when empty: otherwise libcurl would take the no_proxy environment variable.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, bypass.c_str());
  ApplyProxyAuth(easy, ChooseProxyAuth(proxyCredentials_, proxy), headers_.OfferedProxySchemes());
}

// The result tells whether the transfer is done, not whether ready held; callers check their own
// condition afterwards.
template <typename Ready>
bool CurlRequest::Pump(Ready ready, Phase phase) {
  return transfer_.Pump(ready, phase, connection_->settings.timeouts);
}

// The upload pauses when OnRead finds upload_ empty, so the pause is lifted before each pump. An
// empty queue means libcurl has taken the bytes, not that the server has them.
bool CurlRequest::FlushUpload() {
  while (!upload_.Empty() && !transfer_.Done()) {
    transfer_.Resume(CURLPAUSE_SEND);
    Pump([this] { return upload_.Empty(); }, Phase::kSend);
  }
  return !transfer_.Failed();
}

bool CurlRequest::SendOutcome() {
  // On a busy machine the whole answer may arrive, and break off, before the
  // send returns; the answer is there, so its reads report the failure.
  return headers_.HaveFinal() || !transfer_.Failed() || FailWithTransferError();
}

// Always false, so a caller can return it directly. A request that never went out counts as failed
// before the connection, one without final headers as failed in them.
bool CurlRequest::FailWithTransferError() {
  TransferFailure failure;
  failure.code = transfer_.result();
  failure.easy = transfer_.easy();
  failure.tooSlow = transfer_.EndedTooSlow();
  failure.inHeaders = transfer_.RequestWentOut() && !headers_.HaveFinal();
  failure.beforeConnect = !transfer_.RequestWentOut();
  failure.errorText = transfer_.ErrorText();
  SetTransferFailure(failure);
  return false;
}

// Called when the pump ended without final headers, so the transfer is done and headers_ decides
// what its end means. connectStatus is the proxy's answer to CONNECT, 0 when there was none.
bool CurlRequest::SettleFinalResponse() {
  long connectStatus = 0;
  curl_easy_getinfo(transfer_.easy(), CURLINFO_HTTP_CONNECTCODE, &connectStatus);
  switch (headers_.Settle(EndOf(transfer_.result()), static_cast<std::uint32_t>(connectStatus))) {
    case Settlement::kAnswered:
      transfer_.TreatAsSucceeded();
      return true;
    // The failure stays in place here, unlike above, so ReadData reports it once the buffered
    // bytes are read.
    case Settlement::kAnsweredBodyLost:
      return true;
    case Settlement::kClosedInHeaders:
      SetLastError(kErrorConnectionAborted);
      return false;
    case Settlement::kNoAnswer:
      SetLastError(kErrorInvalidServerResponse);
      return false;
    case Settlement::kFailed:
      break;
  }
  return FailWithTransferError();
}

size_t CurlRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t length = size * count;
  request->transfer_.NoteActivity();
  request->transfer_.NoteBytes(length);
  if (request->headers_.OnHeaderLine(std::string_view(data, length)) ==
      ResponseHeaders::Event::kServerChallenge) {
    credentials::TargetInformationStore::Process().RecordChallenge(
        request->connection_->host, PackageName(request->headers_.OfferedServerSchemes()));
  }
  return length;
}

size_t CurlRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t length = size * count;
  request->transfer_.NoteActivity();
  request->transfer_.NoteBytes(length);
  if (request->transfer_.state() == CurlTransfer::State::kDraining) {
    request->discarded_ += length;
    // A count short of the length makes libcurl end the transfer, and with it the connection:
    // exactly 1 MiB dropped still passes, one byte more does not.
    return request->discarded_ > kDrainLimitBytes ? 0 : length;
  }
  request->headers_.OnBody();
  // All or nothing: libcurl keeps a refused piece and delivers it again after the resume, so
  // appending part of it would duplicate bytes. With 10000 bytes of room, a piece of 16384 pauses.
  if (length > request->received_.Space()) {
    request->transfer_.NotePaused(CURLPAUSE_RECV);
    return CURL_WRITEFUNC_PAUSE;
  }
  request->received_.Append(data, length);
  return length;
}

// Returns 0 for the end of the entity and the pause value for "nothing yet". A body given whole is
// never short of data, so only the streamed one pauses; an early 0 would cut it off.
size_t CurlRequest::OnRead(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CurlRequest*>(self);
  size_t capacity = size * count;
  request->transfer_.NoteActivity();
  if (!request->streamed_) {
    size_t left = request->body_.size() - request->bodyOffset_;
    size_t copied = std::min(capacity, left);
    std::memcpy(data, request->body_.data() + request->bodyOffset_, copied);
    request->bodyOffset_ += copied;
    request->transfer_.NoteBytes(copied);
    return copied;
  }
  if (request->upload_.Empty()) {
    if (request->writtenLength_ >= request->declaredLength_) return 0;
    request->transfer_.NotePaused(CURLPAUSE_SEND);
    return CURL_READFUNC_PAUSE;
  }
  size_t copied = request->upload_.Take(data, capacity);
  request->streamedOut_ += copied;
  request->transfer_.NoteBytes(copied);
  return copied;
}

// libcurl calls this to rewind the entity when it must send it again, as after an authentication
// challenge. CANTSEEK leaves it free to find another way; FAIL ends the transfer.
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

// libcurl calls this when a connection is ready and before the request goes out, again for a
// followed redirect. The state change here is what lets the pumps of Send and SendWithLength
// return.
int CurlRequest::OnPrereq(void* self, char*, char*, int, int) {
  auto* request = static_cast<CurlRequest*>(self);
  request->transfer_.OnConnected();
  request->headers_.OnRequestSent();
  request->transfer_.NoteActivity();
  return CURL_PREREQFUNC_OK;
}

}  // namespace platform::http
