// Answering HTTP authentication challenges. A request has one handler for
// the server (401) and one for a proxy (407); the send loop calls both the
// same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/http_layer.h"

namespace tarnwick {

class CredentialCache;

class AuthHandler {
 public:
  virtual ~AuthHandler() = default;

  // Sets on `request` what this side sends with the next send, if anything.
  // Called before every send.
  virtual void ApplyCredentials(platform::http::HttpRequest& request) = 0;

  // Answers a challenge of this side found in `request`'s answer. `repeated`
  // when the answer before was the same challenge: what went out was
  // refused. True to send again with what was set; false ends the request
  // with the challenge's status.
  virtual bool AnswerChallenge(platform::http::HttpRequest& request, bool repeated) = 0;
};

// Negotiate, else NTLM, else Passport, else Digest; 0 when none is offered.
std::uint32_t ChooseAuthScheme(std::uint32_t supported);

// The scheme to answer `request`'s challenge with (0: only schemes never
// used), and in `target` the side the layer says asked; nothing when the
// challenge cannot be read.
std::optional<std::uint32_t> ChooseOfferedScheme(platform::http::HttpRequest& request,
                                                 platform::http::AuthTarget& target);

// The server's side: the pair the user entered for the authority, else the
// logged-on user at the low autologon policy. With forms sign-in nothing is
// applied at first; a challenge is still answered.
class ServerAuthHandler final : public AuthHandler {
 public:
  // `cache` and `authorityUrl` must outlive the handler.
  ServerAuthHandler(const CredentialCache& cache, const std::u16string& authorityUrl, bool formsSignIn)
      : cache_(cache), authorityUrl_(authorityUrl), formsSignIn_(formsSignIn) {}

  void ApplyCredentials(platform::http::HttpRequest& request) override;
  bool AnswerChallenge(platform::http::HttpRequest& request, bool repeated) override;

  // The last challenge offered only schemes never used (Basic).
  bool offeredOnlyUnusable() const { return offeredOnlyUnusable_; }
  // The stored pair went out and was turned down.
  bool refusedStoredPair() const { return refusedStoredPair_; }

 private:
  const CredentialCache& cache_;
  const std::u16string& authorityUrl_;
  const bool formsSignIn_;
  bool applied_ = false;
  bool offeredOnlyUnusable_ = false;
  bool refusedStoredPair_ = false;
};

// A proxy's side: the logged-on user for the scheme the proxy offered,
// on every send once a challenge came.
class ProxyAuthHandler final : public AuthHandler {
 public:
  void ApplyCredentials(platform::http::HttpRequest& request) override;
  bool AnswerChallenge(platform::http::HttpRequest& request, bool repeated) override;

 private:
  std::uint32_t scheme_ = 0;
};

}  // namespace tarnwick
