/*
 * Translates libcurl results into the layer's error numbers and records them as the last failure.
 * SetTransferFailure takes the number from ErrorFromCurl, derives a reason from it, and replaces
 * that reason where the number alone would say too little or mislead.
 */
#include "platform/http/curl_errors.h"

#include <cerrno>

#include "platform/http/http_layer.h"

namespace platform::http {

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

void SetTransferFailure(CURLcode code, CURL* easy) {
  const std::uint32_t error = ErrorFromCurl(code);
  FailureReason reason = ReasonForError(error);
  if (code == CURLE_COULDNT_CONNECT) {
    // CURLE_COULDNT_CONNECT has several causes, and ECONNREFUSED singles out a refusal. Without a
    // handle, or when the query fails, the reason derived from the number stays.
    long osError = 0;
    if (easy != nullptr && curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError) == CURLE_OK &&
        osError == ECONNREFUSED) {
      reason = FailureReason::kConnectionRefused;
    }
  } else if (code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_PROXY) {
    // The server's own name was never looked up.
    reason = FailureReason::kUnknown;
  }
  SetLastFailure(error, reason);
}

}  // namespace platform::http
