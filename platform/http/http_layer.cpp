#include "platform/http/http_layer.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace platform::http {
namespace {

thread_local std::uint32_t lastError = 0;
thread_local FailureReason lastReason = FailureReason::kUnknown;
thread_local std::string lastDetail;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::string value = Environment(name);
    if (!value.empty()) return value;
  }
  return {};
}

int MillisecondsSetting(const char* name, int fallback) {
  std::string text = Environment(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value <= 0 || value > 24L * 3600 * 1000) return fallback;
  return static_cast<int>(value);
}

// A count the environment may set to 0; `fallback` when unset or not a number.
long CountSetting(const char* name, long fallback, long most) {
  std::string text = Environment(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > most) return fallback;
  return value;
}

std::unique_ptr<HttpTransport>& ReplacedTransport() {
  static std::unique_ptr<HttpTransport> transport;
  return transport;
}

}  // namespace

std::uint32_t LastError() { return lastError; }

void SetLastError(std::uint32_t error) { SetLastFailure(error, ReasonForError(error)); }

void SetLastFailure(std::uint32_t error, FailureReason reason, std::string detail) {
  lastError = error;
  lastReason = reason;
  lastDetail = std::move(detail);
}

FailureReason LastFailureReason() { return lastReason; }

const std::string& LastFailureDetail() { return lastDetail; }

FailureReason ReasonForError(std::uint32_t error) {
  switch (error) {
    case kErrorNotEnoughMemory:
      return FailureReason::kOutOfMemory;
    case kErrorInvalidParameter:
    case kErrorIncorrectHandleState:
      return FailureReason::kInvalidRequest;
    case kErrorTimeout:
      return FailureReason::kTimedOut;
    case kErrorInternal:
      return FailureReason::kInternal;
    case kErrorInvalidUrl:
      return FailureReason::kInvalidAddress;
    case kErrorNameNotResolved:
      return FailureReason::kNameNotResolved;
    case kErrorLoginFailure:
      return FailureReason::kSignInRefused;
    case kErrorOperationCancelled:
      return FailureReason::kCancelled;
    case kErrorCannotConnect:
      return FailureReason::kUnreachable;
    case kErrorConnectionAborted:
      return FailureReason::kConnectionBroken;
    case kErrorResendRequest:
      return FailureReason::kResendRefused;
    case kErrorHeaderNotFound:
      return FailureReason::kHeaderMissing;
    case kErrorInvalidServerResponse:
      return FailureReason::kInvalidAnswer;
    case kErrorRedirectFailed:
      return FailureReason::kTooManyRedirects;
    case kErrorSecureFailure:
      return FailureReason::kCertificateNotTrusted;
    case kErrorHeaderSizeOverflow:
      return FailureReason::kHeaderTooLarge;
    case kErrorAnswerTooLarge:
      return FailureReason::kAnswerTooLarge;
    default:
      return FailureReason::kUnknown;
  }
}

std::uint64_t MaxAnswerBytes() {
  const std::string text = Environment("TARNWICK_HTTP_MAX_ANSWER_BYTES");
  if (text.empty() || text[0] < '0' || text[0] > '9') return kDefaultMaxAnswerBytes;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || value == 0) return kDefaultMaxAnswerBytes;
  return value;
}

ProxySettings CurrentUserProxySettings() {
  ProxySettings settings;
  std::string all = FirstSet({"all_proxy", "ALL_PROXY"});
  // HTTP_PROXY is left alone: CGI puts a request's Proxy header there.
  settings.httpProxy = FirstSet({"http_proxy"});
  if (settings.httpProxy.empty()) settings.httpProxy = all;
  settings.httpsProxy = FirstSet({"https_proxy", "HTTPS_PROXY"});
  if (settings.httpsProxy.empty()) settings.httpsProxy = all;
  settings.bypassList = FirstSet({"no_proxy", "NO_PROXY"});
  return settings;
}

Timeouts DefaultTimeouts() {
  Timeouts timeouts;
  timeouts.connectMs = MillisecondsSetting("TARNWICK_HTTP_CONNECT_TIMEOUT_MS", timeouts.connectMs);
  timeouts.sendMs = MillisecondsSetting("TARNWICK_HTTP_SEND_TIMEOUT_MS", timeouts.sendMs);
  timeouts.receiveMs = MillisecondsSetting("TARNWICK_HTTP_RECEIVE_TIMEOUT_MS", timeouts.receiveMs);
  timeouts.lowSpeedBytes = static_cast<std::uint32_t>(
      CountSetting("TARNWICK_HTTP_LOW_SPEED_BYTES", timeouts.lowSpeedBytes, 1L << 30));
  timeouts.lowSpeedSeconds =
      static_cast<int>(CountSetting("TARNWICK_HTTP_LOW_SPEED_SECONDS", timeouts.lowSpeedSeconds, 24L * 3600));
  return timeouts;
}

HttpTransport& ProcessTransport() {
  std::unique_ptr<HttpTransport>& replaced = ReplacedTransport();
  if (replaced) return *replaced;
  static std::unique_ptr<HttpTransport> builtIn = CreateCurlTransport();
  return *builtIn;
}

std::unique_ptr<HttpTransport> ReplaceProcessTransport(std::unique_ptr<HttpTransport> transport) {
  return std::exchange(ReplacedTransport(), std::move(transport));
}

}  // namespace platform::http
