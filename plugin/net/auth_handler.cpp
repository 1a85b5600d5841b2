/*
 * Chooses what a request sends to prove who the user is, first unasked and then in answer to a
 * challenge. The send loop calls ApplyCredentials before each send and AnswerChallenge after a
 * challenge; a true result asks for another send. The server handler sets its answer on the
 * request at once, while the proxy handler only notes the scheme and lets the next
 * ApplyCredentials set it.
 */
#include "plugin/net/auth_handler.h"

#include "plugin/net/auth_caches.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace http = platform::http;

namespace {

bool SetStoredCredentials(http::HttpRequest& request, http::AuthTarget target, std::uint32_t scheme,
                          const StoredCredentials& stored) {
  return request.SetCredentials(target, scheme, Utf8FromUtf16(stored.user), Utf8FromUtf16(stored.password));
}

}  // namespace

std::uint32_t ChooseAuthScheme(std::uint32_t supported) {
  // The order of the list is the preference: an offer of Digest and NTLM gives NTLM, and Basic
  // alone gives 0.
  for (std::uint32_t scheme : {http::kAuthSchemeNegotiate, http::kAuthSchemeNtlm, http::kAuthSchemePassport,
                               http::kAuthSchemeDigest}) {
    if (supported & scheme) return scheme;
  }
  return 0;
}

std::optional<std::uint32_t> ChooseOfferedScheme(http::HttpRequest& request, http::AuthTarget& target) {
  std::uint32_t supported = 0, first = 0;
  if (!request.QueryAuthSchemes(supported, first, target)) return std::nullopt;
  return ChooseAuthScheme(supported);
}

void ServerAuthHandler::ApplyCredentials(http::HttpRequest& request) {
  // Only the first send is prepared here; a later pass would put Negotiate over the scheme that
  // AnswerChallenge picked.
  if (formsSignIn_ || applied_) return;
  applied_ = true;
  if (auto stored = cache_.Find(authorityUrl_)) {
    SetStoredCredentials(request, http::AuthTarget::kServer, http::kAuthSchemeNegotiate, *stored);
  } else {
    request.SetAutologonPolicy(http::AutologonPolicy::kLow);
  }
}

bool ServerAuthHandler::AnswerChallenge(http::HttpRequest& request, bool repeated) {
  if (repeated) {
    // Without a stored pair it was the logged-on user who was refused, so the flag stays false.
    refusedStoredPair_ = !formsSignIn_ && cache_.Contains(authorityUrl_);
    return false;
  }
  http::AuthTarget target = http::AuthTarget::kServer;
  const std::optional<std::uint32_t> scheme = ChooseOfferedScheme(request, target);
  if (!scheme) return false;
  if (*scheme == 0) {
    // Only Basic, which is never answered: no prompt can help.
    offeredOnlyUnusable_ = true;
    return false;
  }
  if (auto stored = cache_.Find(authorityUrl_))
    return SetStoredCredentials(request, target, *scheme, *stored);
  return request.SetAutologonPolicy(http::AutologonPolicy::kLow);
}

void ProxyAuthHandler::ApplyCredentials(http::HttpRequest& request) {
  if (scheme_ != 0) request.SetCredentials(http::AuthTarget::kProxy, scheme_, "", "");
}

bool ProxyAuthHandler::AnswerChallenge(http::HttpRequest& request, bool repeated) {
  if (repeated) return false;
  http::AuthTarget target = http::AuthTarget::kProxy;
  const std::optional<std::uint32_t> scheme = ChooseOfferedScheme(request, target);
  if (!scheme) return false;
  scheme_ = *scheme;
  // A scheme of 0 ends the request, and ApplyCredentials has nothing to set.
  return scheme_ != 0;
}

}  // namespace tarnwick
