// Signing in: credentials asked of the delegate, and forms sign-in cookies.
#include "plugin/net/auth_caches.h"
#include "plugin/net/auth_handler.h"
#include "plugin/net/base_web_services.h"

namespace tarnwick {
namespace http = platform::http;

namespace {

// A prompt that keeps failing, or a user who keeps entering refused
// credentials, is given up after this many questions.
constexpr int kMaxPrompts = 5;

}  // namespace

RequestDelegate& CBaseWebServices::Delegate() const {
  return delegate_ != nullptr ? *delegate_ : ProcessRequestDelegate();
}

void CBaseWebServices::NoteServerChallenge(const ServerAuthHandler& handler) {
  if (handler.offeredOnlyUnusable()) onlyUnusableSignIn_ = true;
  if (handler.refusedStoredPair()) storedCredentialsRefused_ = true;
}

bool CBaseWebServices::AskCredentials() {
  if (++consecutivePrompts_ > kMaxPrompts) return false;
  std::optional<StoredCredentials> entered = Delegate().AskCredentials(host_);
  if (!entered) return false;
  ProcessSignInMemory().credentials.Store(AuthorityUrl(), entered->user, entered->password);
  return true;
}

bool CBaseWebServices::OffersFormsSignIn(http::HttpRequest& request) {
  std::string signInPage;
  return request.QueryHeader("X-Forms_Based_Auth_Required", signInPage) && !signInPage.empty();
}

bool CBaseWebServices::EnsureFbaCookie() {
  SignInMemory& memory = ProcessSignInMemory();
  if (memory.cookies.Contains(ServerUrl(), port_) && !forceFbaLogin_) return true;
  const std::optional<std::u16string> cookie =
      Delegate().RunFormsSignIn({ServerUrl(), AuthorityUrl(), port_, forceFbaLogin_});
  if (!cookie || cookie->empty()) return false;
  memory.cookies.Store(ServerUrl(), u"Cookie:" + *cookie + u"\r\n", port_);
  return true;
}

}  // namespace tarnwick
