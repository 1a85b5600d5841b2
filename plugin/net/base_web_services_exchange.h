// The send loop shared by plain requests and transfers.
#pragma once

#include "plugin/net/auth_caches.h"
#include "plugin/net/auth_handler.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace exchange_limits {
// A server that keeps asking for the request to be sent again is given up.
inline constexpr int kMaxResends = 3;
}  // namespace exchange_limits

// Each pass applies the credentials known so far, sends, and lets the status decide whether to go
// round again. The authentication handlers and busyRetries live outside the loop so that what
// earlier answers left in them carries over to the next send.
template <typename SendOnce, typename IsSuccess, typename ReadAnswer>
CBaseWebServices::ExchangeOutcome CBaseWebServices::Exchange(platform::http::HttpRequest& request,
                                                             const std::u16string& headers,
                                                             SendOnce&& sendOnce, IsSuccess&& isSuccess,
                                                             ReadAnswer&& readAnswer) {
  namespace http = platform::http;
  ExchangeOutcome outcome;
  const std::string headerBlock = Utf8FromUtf16(headers);
  const std::u16string authorityUrl = AuthorityUrl();
  ServerAuthHandler serverAuth(ProcessSignInMemory().credentials, authorityUrl, fbaMode_);
  ProxyAuthHandler proxyAuth;
  bool headersAdded = false;
  int resends = 0;
  BusyServerRetries busyRetries;
  for (;;) {
    proxyAuth.ApplyCredentials(request);
    serverAuth.ApplyCredentials(request);
    if (!headersAdded) headersAdded = request.AddHeaders(headerBlock);
    if (!sendOnce(request)) {
      // The first two resend requests go round again and the third ends the exchange as a
      // transport failure. Other statuses in between do not reset the count.
      if (http::LastError() == http::kErrorResendRequest && ++resends < exchange_limits::kMaxResends)
        continue;
      outcome.transportFailed = true;
      return outcome;
    }
    std::uint32_t status = 0;
    if (!request.QueryStatusCode(status)) {
      outcome.transportFailed = true;
      return outcome;
    }
    if (status == 403) formsSignInOffered_ = OffersFormsSignIn(request);
    bool done = true;
    if (isSuccess(status)) {
      RecordAnswerVersion(request);
      done = readAnswer(request, &outcome.readOk);
      if (!outcome.readOk) outcome.transportFailed = true;
    } else if (status == 401) {
      // finalStatus still holds the previous pass's status here, because it is assigned only at
      // the end of the loop: 401 after 401 passes true, while in 401, 407, 401 the last one passes
      // false.
      done = !serverAuth.AnswerChallenge(request, outcome.finalStatus == 401);
      NoteServerChallenge(serverAuth);
    } else if (status == 407) {
      done = !proxyAuth.AnswerChallenge(request, outcome.finalStatus == 407);
    } else if (status == 500 && bodyKind_ == BodyKind::kSoap) {
      // A SOAP fault says why in its error code; a caller may look.
      bool faultRead = false;
      ReadResponse(request, &faultRead);
      // A partly read fault is dropped so that no caller parses half an envelope. readOk stays
      // true, so the failure is still reported as status 500 and not as a transport error.
      if (!faultRead) responseBytes_.clear();
    } else if (IsServerBusyStatus(status)) {
      // The same request again, an upload from the start of its file.
      done = !WaitOutBusyServer(request, busyRetries);
    }
    outcome.finalStatus = status;
    if (done) return outcome;
  }
}

template <typename IsSuccess>
bool CBaseWebServices::FinishRequest(const ExchangeOutcome& outcome, IsSuccess&& isSuccess) {
  if (outcome.transportFailed) TakeTransportFailure(platform::http::kErrorConnectionAborted);
  if (!isSuccess(outcome.finalStatus)) {
    httpStatus_ = outcome.finalStatus;
    return false;
  }
  // A 200 whose entity broke off ends here with lastError set and httpStatus untouched. The prompt
  // count below is reset only by a complete success.
  if (outcome.transportFailed) return false;
  consecutivePrompts_ = 0;
  return true;
}

}  // namespace tarnwick
