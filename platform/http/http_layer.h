// The HTTP request layer: sessions, connections and requests with the
// semantics the request engine was written against (open a session, connect
// to a host, open a request, add headers, send, receive, query, read).
//
// Every call is synchronous and runs on the caller's thread. Calls that can
// fail return false and leave the reason in LastError(), a per-thread error
// number that keeps the classic numbers (12002 time-out, 12029 cannot
// connect, ...). A successful call leaves LastError() as it was.
//
// A call that waits on the network ends early with 12017 when the host
// cancels (request_cancellation.h), and fails at once while the cancel
// stands. Secure requests trust the system's authorities; the OpenSSL
// settings SSL_CERT_FILE (a bundle) and SSL_CERT_DIR (a hashed folder)
// each replace the system's own when the environment holds them.
//
// Backends: CreateCurlTransport() for the real network, ScriptedTransport
// (tests/support/scripted_transport.h, linked by tests only) for unit tests.
// Code above this layer only ever sees the interfaces below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::http {

// Error numbers reported through LastError().
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorTimeout = 12002;
inline constexpr std::uint32_t kErrorInternal = 12004;
inline constexpr std::uint32_t kErrorInvalidUrl = 12005;
inline constexpr std::uint32_t kErrorNameNotResolved = 12007;
inline constexpr std::uint32_t kErrorLoginFailure = 12015;
inline constexpr std::uint32_t kErrorOperationCancelled = 12017;
inline constexpr std::uint32_t kErrorIncorrectHandleState = 12019;
inline constexpr std::uint32_t kErrorCannotConnect = 12029;
inline constexpr std::uint32_t kErrorConnectionAborted = 12030;
inline constexpr std::uint32_t kErrorResendRequest = 12032;
inline constexpr std::uint32_t kErrorHeaderNotFound = 12150;
inline constexpr std::uint32_t kErrorInvalidServerResponse = 12152;
inline constexpr std::uint32_t kErrorRedirectFailed = 12156;
inline constexpr std::uint32_t kErrorSecureFailure = 12175;
// A header of the answer too large to be read.
inline constexpr std::uint32_t kErrorHeaderSizeOverflow = 12182;
// An answer larger than the caller is willing to hold (WinHTTP's number for
// an answer past its own size limit).
inline constexpr std::uint32_t kErrorAnswerTooLarge = 12184;

// Every number LastError() can hold after a call of this layer.
inline constexpr std::array kErrorNumbers = {
    kErrorNotEnoughMemory,
    kErrorInvalidParameter,
    kErrorTimeout,
    kErrorInternal,
    kErrorInvalidUrl,
    kErrorNameNotResolved,
    kErrorLoginFailure,
    kErrorOperationCancelled,
    kErrorIncorrectHandleState,
    kErrorCannotConnect,
    kErrorConnectionAborted,
    kErrorResendRequest,
    kErrorHeaderNotFound,
    kErrorInvalidServerResponse,
    kErrorRedirectFailed,
    kErrorSecureFailure,
    kErrorHeaderSizeOverflow,
    kErrorAnswerTooLarge,
};

// What went wrong, finer than the error number and in terms a user can be
// told: 12029 covers both a refused connection and an unreachable host, and
// a download that ended early keeps 12029 too. Every error number has one
// (ReasonForError); only numbers from outside the layer have none.
enum class FailureReason : std::uint32_t {
  kUnknown = 0,
  kNameNotResolved,
  kConnectionRefused,
  kUnreachable,
  kTimedOut,
  kCertificateNotTrusted,
  kConnectionBroken,
  kInvalidAnswer,
  kAnswerTooLarge,
  kTooSlow,                  // 12002: under the low-speed limit (Timeouts)
  kCancelled,                // 12017: RequestCancellation
  kCertificateForOtherName,  // 12175: LastFailureDetail() names the certificate's names
  kHeaderTooLarge,           // 12182
  kTooManyRedirects,         // 12156: a redirect loop
  kRedirectRefused,          // 12156: to a scheme not followed (https to http)
  kOutOfMemory,              // 8
  kInvalidRequest,           // 87, 12019: the caller's mistake, nothing was sent
  kInvalidAddress,           // 12005
  kSignInRefused,            // 12015
  kResendRefused,            // 12032: the entity was needed again
  kHeaderMissing,            // 12150
  kInternal,                 // 12004
  kProxyFailed,              // 12007, 12029: the proxy, not the server
  kConnectTimedOut,          // 12002: no connection within the connect time-out
};

// Authentication scheme bits, as offered by a 401/407 and as passed to
// SetCredentials.
inline constexpr std::uint32_t kAuthSchemeBasic = 0x1;
inline constexpr std::uint32_t kAuthSchemeNtlm = 0x2;
inline constexpr std::uint32_t kAuthSchemePassport = 0x4;
inline constexpr std::uint32_t kAuthSchemeDigest = 0x8;
inline constexpr std::uint32_t kAuthSchemeNegotiate = 0x10;

enum class AuthTarget : std::uint32_t { kServer = 0, kProxy = 1 };

// Who may receive the logged-on user's own credentials (Kerberos tickets).
// kLow: any server. kMedium and kHigh: none, since Linux has no intranet
// zone to tell trusted servers apart.
enum class AutologonPolicy : std::uint32_t { kMedium = 0, kLow = 1, kHigh = 2 };

// Request flags for OpenRequest.
inline constexpr std::uint32_t kRequestFlagRefresh = 0x100;
inline constexpr std::uint32_t kRequestFlagSecure = 0x800000;

// Security flags (QuerySecurityFlags / SetSecurityFlags).
inline constexpr std::uint32_t kSecurityIgnoreUnknownCa = 0x100;
inline constexpr std::uint32_t kSecurityIgnoreCertCnInvalid = 0x1000;
inline constexpr std::uint32_t kSecurityIgnoreCertDateInvalid = 0x2000;

// The error number of the last failed call on this thread; 0 when none.
std::uint32_t LastError();

// Sets LastError(); backends call it on every failure. LastFailureReason()
// becomes the usual reason for that number (ReasonForError).
void SetLastError(std::uint32_t error);

// Sets LastError() and LastFailureReason() together, for a failure whose
// number alone does not tell the reason; `detail` is what LastFailureDetail()
// gives.
void SetLastFailure(std::uint32_t error, FailureReason reason, std::string detail = {});

// The reason of the last failed call on this thread; kUnknown when none.
FailureReason LastFailureReason();

// What the last failure names beside its reason, in UTF-8, from the peer:
// for kCertificateForOtherName the names the certificate is for, joined by
// ", ". Empty for the other reasons.
const std::string& LastFailureDetail();

// The reason an error number stands for when nothing finer is known.
FailureReason ReasonForError(std::uint32_t error);

// A proxy in use: "host:port" or "scheme://[user:password@]host:port" for
// plain and for secure requests, and the hosts that bypass it (comma or
// semicolon separated, "*" for all). Empty proxy texts mean direct.
struct ProxySettings {
  std::string httpProxy;
  std::string httpsProxy;
  std::string bypassList;
};

// The current user's proxy settings: https_proxy/HTTPS_PROXY for secure
// requests, http_proxy for plain ones (the upper-case form is ignored, as
// elsewhere on Linux), all_proxy/ALL_PROXY for both when the one for the scheme
// is unset, and no_proxy/NO_PROXY as the bypass list.
ProxySettings CurrentUserProxySettings();

// Time-outs in milliseconds. Connect covers name resolution, the TCP and TLS
// handshakes and a proxy tunnel; send and receive are the longest wait for
// progress while the request is written or the answer read. Progress alone
// is not enough: a request that moves fewer than lowSpeedBytes a second on
// average over lowSpeedSeconds once connected (its header lines count)
// fails with 12002 and reason kTooSlow; 0 in either switches that off.
struct Timeouts {
  int connectMs = 60000;
  int sendMs = 30000;
  int receiveMs = 30000;
  std::uint32_t lowSpeedBytes = 1024;
  int lowSpeedSeconds = 60;
};

// The defaults above, each replaced by the environment setting
// TARNWICK_HTTP_CONNECT_TIMEOUT_MS, TARNWICK_HTTP_SEND_TIMEOUT_MS,
// TARNWICK_HTTP_RECEIVE_TIMEOUT_MS, TARNWICK_HTTP_LOW_SPEED_BYTES or
// TARNWICK_HTTP_LOW_SPEED_SECONDS when that holds a number (positive for
// the time-outs; 0 switches the low-speed limit off).
Timeouts DefaultTimeouts();

// The most bytes of one answer that is held in memory (web-service, RPC and
// listing answers; streamed downloads are not bounded): the environment
// setting TARNWICK_HTTP_MAX_ANSWER_BYTES when it holds a positive number,
// else 64 MiB.
inline constexpr std::uint64_t kDefaultMaxAnswerBytes = 64ull * 1024 * 1024;
std::uint64_t MaxAnswerBytes();

struct SessionSettings {
  std::string userAgent;
  ProxySettings proxy;
  Timeouts timeouts = DefaultTimeouts();
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;

  // Adds a header block: split at CRLF, empty lines ignored, a last line
  // without CRLF is a header too. Lines are kept in order and sent with every
  // later Send of this request. A line without a colon fails with 87 and
  // adds nothing of the block. A header with an empty value is sent as is.
  virtual bool AddHeaders(std::string_view block) = 0;

  // Credentials for `target` and `scheme` (one kAuthScheme bit), used from
  // the next Send on. A non-empty user name and password answer NTLM and
  // Digest (Negotiate with a password is answered with NTLM, as a Kerberos
  // ticket cannot come from a typed password); a user name ending in "@" is
  // sent without it. Empty user and password mean the logged-on user:
  // Kerberos tickets for Negotiate, nothing for the others. Credentials are
  // only ever sent to the host and port of this request. Passport fails with
  // 87.
  virtual bool SetCredentials(AuthTarget target, std::uint32_t scheme, std::string_view user,
                              std::string_view password) = 0;

  // Whether the server may get the logged-on user's Kerberos tickets when it
  // offers Negotiate and no credentials were set. Never delegated.
  virtual bool SetAutologonPolicy(AutologonPolicy policy) = 0;

  // Whether redirects are followed (the default) or reported as the final
  // response, for a caller that must look at where they lead first. False
  // when the backend cannot stop following.
  virtual bool SetRedirectsFollowed(bool follow) { return follow; }

  // The kSecurity flags in force (0 when nothing is ignored).
  virtual bool QuerySecurityFlags(std::uint32_t& flags) = 0;

  // Certificate checks to skip on a secure request. The CA and date checks
  // go together: they are only skipped when both bits are set.
  virtual bool SetSecurityFlags(std::uint32_t flags) = 0;

  // Sends the request with `body` (may be empty; POST and PUT then carry
  // Content-Length: 0). The body is copied. May be called again after a
  // response (401, 407, 12032) on the same request; credentials, headers
  // and options set in between apply. Connection failures are reported
  // here (12007, 12029, 12175, 12002) or by ReceiveResponse.
  virtual bool Send(std::string_view body) = 0;

  // Sends the request headers with Content-Length `totalLength`; the entity
  // then follows through WriteData. Fails as Send does.
  virtual bool SendWithLength(std::uint64_t totalLength) = 0;

  // Writes the next `length` bytes of the entity announced by
  // SendWithLength (0 bytes is a no-op). Bytes may be held back briefly to
  // be sent in large pieces. Writing past the announced length fails with
  // 87. When the server answered before the entity was complete, the rest
  // is discarded and the call succeeds; 12032 means the request must be
  // sent again from the start (an authentication step needed the entity
  // twice).
  virtual bool WriteData(const void* data, std::size_t length) = 0;

  // Completes the request (the announced entity must be complete, else
  // 12019) and waits for the final response's headers. Redirects, 100
  // Continue and the authentication steps the layer answers itself are
  // not reported. Fails with a transport error (12002, 12030, ...).
  virtual bool ReceiveResponse() = 0;

  // The final response's status code.
  virtual bool QueryStatusCode(std::uint32_t& status) = 0;

  // The value of the first header `name` (case-insensitive) of the final
  // response, without leading and trailing blanks; 12150 when absent.
  virtual bool QueryHeader(std::string_view name, std::string& value) = 0;

  // Content-Length of the final response as a number; 12150 when absent or
  // not a number.
  virtual bool QueryContentLength(std::uint64_t& length) = 0;

  // The final response's status line and header lines, each ending in CRLF,
  // followed by an empty line.
  virtual bool QueryRawHeaders(std::string& text) = 0;

  // The schemes offered by a 401 (target kServer) or 407 (target kProxy)
  // final response: `supported` is the set of kAuthScheme bits, `first` the
  // first offered. Fails with 12150 when the response offers none.
  virtual bool QueryAuthSchemes(std::uint32_t& supported, std::uint32_t& first, AuthTarget& target) = 0;

  // Copies up to `capacity` bytes of the entity into `buffer` and sets
  // `bytesRead`; 0 bytes means the entity is complete. Fails when the
  // connection broke before the entity was complete (12030) or the server
  // stopped sending (12002).
  virtual bool ReadData(void* buffer, std::size_t capacity, std::size_t& bytesRead) = 0;
};

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;

  // Opens a request for `verb` and `objectPath` (begins with "/"; sent as
  // it is, escapes and dot segments kept, except that what may not stand
  // bare in a request target is percent-encoded: see EscapeObjectPath in
  // header_text.h). `flags` holds
  // kRequestFlagSecure for https. Nothing is sent yet.
  virtual std::unique_ptr<HttpRequest> OpenRequest(std::string_view verb, std::string_view objectPath,
                                                   std::uint32_t flags) = 0;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;

  // A connection to `host` (a name or address, no port) and `port`. Opens no
  // socket: the TCP connection is made by the first request and kept alive
  // for the following requests of this connection object.
  virtual std::unique_ptr<HttpConnection> Connect(std::string_view host, std::uint16_t port) = 0;

  // Replaces the time-outs for connections made afterwards.
  virtual void SetTimeouts(const Timeouts& timeouts) = 0;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // A session with the user agent, proxy and time-outs of `settings`.
  // Returns null (LastError() set) when the backend cannot start.
  virtual std::unique_ptr<HttpSession> OpenSession(const SessionSettings& settings) = 0;
};

// The libcurl backend.
std::unique_ptr<HttpTransport> CreateCurlTransport();

// The transport the process uses; the libcurl backend unless replaced.
HttpTransport& ProcessTransport();

// Makes `transport` the process transport and returns the previous one
// (null when it was the built-in default). For tests.
std::unique_ptr<HttpTransport> ReplaceProcessTransport(std::unique_ptr<HttpTransport> transport);

}  // namespace platform::http
