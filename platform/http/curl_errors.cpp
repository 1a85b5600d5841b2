#include "platform/http/curl_errors.h"

#include <cerrno>
#include <string>

#include "platform/http/cert_names.h"
#include "platform/http/http_layer.h"

namespace platform::http {
namespace {

// libcurl up to 8.5 reports a header line past its limit as
// CURLE_OUT_OF_MEMORY, without a message; a real shortage of memory while
// the headers arrive would be told the same way, and is far rarer.
bool HeaderTooLarge(const TransferFailure& failure) {
#if LIBCURL_VERSION_NUM >= 0x080600
  if (failure.code == CURLE_TOO_LARGE) return true;
#endif
  if (failure.code == CURLE_OUT_OF_MEMORY && failure.inHeaders) return true;
  return failure.errorText.find("Too large response headers") != std::string_view::npos;
}

// The line the certificate value holds under `label`, in the server's
// certificate (the first of the chain).
std::string_view CertificateField(curl_certinfo* info, std::string_view label) {
  if (info == nullptr || info->num_of_certs < 1) return {};
  for (curl_slist* item = info->certinfo[0]; item != nullptr; item = item->next) {
    const std::string_view line(item->data);
    if (line.size() > label.size() && line.starts_with(label) && line[label.size()] == ':')
      return line.substr(label.size() + 1);
  }
  return {};
}

// The names the server's certificate is for.
std::string PeerCertificateNames(CURL* easy) {
  curl_certinfo* info = nullptr;
  if (easy == nullptr || curl_easy_getinfo(easy, CURLINFO_CERTINFO, &info) != CURLE_OK) return {};
  return CertificateNames(CertificateField(info, "X509v3 Subject Alternative Name"),
                          CertificateField(info, "Subject"));
}

bool NameMismatch(const TransferFailure& failure) {
  // Each TLS backend words it its own way; all name the target host name.
  return failure.code == CURLE_PEER_FAILED_VERIFICATION &&
         failure.errorText.find("target host name") != std::string_view::npos;
}

}  // namespace

std::uint32_t ErrorFromCurl(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return 0;
    case CURLE_OPERATION_TIMEDOUT:
      return kErrorTimeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    // Shares its number with an unresolved server name; SetTransferFailure tells the two apart by
    // the reason.
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY:
      return kErrorCannotConnect;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
      return kErrorConnectionAborted;
    case CURLE_SEND_FAIL_REWIND:
      return kErrorResendRequest;
    case CURLE_LOGIN_DENIED:
      return kErrorLoginFailure;
    case CURLE_ABORTED_BY_CALLBACK:
      return kErrorOperationCancelled;
    case CURLE_OUT_OF_MEMORY:
      return kErrorNotEnoughMemory;
    case CURLE_URL_MALFORMAT:
      return kErrorInvalidUrl;
    case CURLE_TOO_MANY_REDIRECTS:
    // A redirect to a protocol the request does not allow, such as http after https, ends with
    // this result.
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kErrorRedirectFailed;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
      return kErrorInvalidServerResponse;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
      return kErrorSecureFailure;
    default:
      return kErrorInternal;
  }
}

void SetTransferFailure(const TransferFailure& failure) {
  if (HeaderTooLarge(failure)) {
    SetLastFailure(kErrorHeaderSizeOverflow, FailureReason::kHeaderTooLarge);
    return;
  }
  const std::uint32_t error = ErrorFromCurl(failure.code);
  FailureReason reason = ReasonForError(error);
  std::string detail;
  switch (failure.code) {
    case CURLE_COULDNT_CONNECT: {
      long osError = 0;
      if (failure.easy != nullptr &&
          curl_easy_getinfo(failure.easy, CURLINFO_OS_ERRNO, &osError) == CURLE_OK && osError == ECONNREFUSED)
        reason = FailureReason::kConnectionRefused;
      break;
    }
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
      // The server's own name was never looked up.
      reason = FailureReason::kProxyFailed;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      if (failure.tooSlow) {
        reason = FailureReason::kTooSlow;
      } else if (failure.beforeConnect) {
        reason = FailureReason::kConnectTimedOut;
      }
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Only a redirect can lead to a scheme other than the request's.
      reason = FailureReason::kRedirectRefused;
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      // Without the names the message could not say which server it is for.
      if (NameMismatch(failure)) detail = PeerCertificateNames(failure.easy);
      if (!detail.empty()) reason = FailureReason::kCertificateForOtherName;
      break;
    default:
      break;
  }
  SetLastFailure(error, reason, std::move(detail));
}

}  // namespace platform::http
