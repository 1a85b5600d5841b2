// Answering authentication: schemes, credentials, the prompt and forms
// sign-in cookies.
#include "platform/browser/sign_in_browser.h"
#include "platform/credentials/credential_prompt.h"
#include "platform/credentials/target_information.h"
#include "plugin/net/auth_caches.h"
#include "plugin/net/base_web_services.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/web_browser_dlg.h"
#include "plugin/util/host_edition.h"
#include "plugin/util/messages.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace http = platform::http;
namespace credentials = platform::credentials;

namespace {

// A prompt that keeps failing, or a user who keeps entering refused
// credentials, is given up after this many prompts.
constexpr int kMaxPrompts = 5;

bool SetStoredCredentials(http::HttpRequest& request, http::AuthTarget target, std::uint32_t scheme,
                          const StoredCredentials& stored) {
  return request.SetCredentials(target, scheme, Utf8FromUtf16(stored.user), Utf8FromUtf16(stored.password));
}

// Delivers the identity the newer prompt returned: user@domain and the
// packed password.
StoredCredentials FromSspiIdentity(const credentials::CredentialIdentity& identity) {
  credentials::EncodedCredentials encoded = credentials::EncodeIdentityAsStrings(identity);
  return StoredCredentials(Utf16FromUtf8(encoded.userName), Utf16FromUtf8(encoded.password));
}

// The older prompt delivers the name as typed.
StoredCredentials FromTypedIdentity(const credentials::CredentialIdentity& identity) {
  std::string user = identity.domain.empty() ? identity.user : identity.domain + "\\" + identity.user;
  return StoredCredentials(Utf16FromUtf8(user), Utf16FromUtf8(identity.password));
}

}  // namespace

std::uint32_t ChooseAuthScheme(std::uint32_t supported) {
  for (std::uint32_t scheme : {http::kAuthSchemeNegotiate, http::kAuthSchemeNtlm, http::kAuthSchemePassport,
                               http::kAuthSchemeDigest}) {
    if (supported & scheme) return scheme;
  }
  return 0;
}

void CBaseWebServices::ApplyServerCredentials(http::HttpRequest& request) const {
  if (auto stored = ProcessSignInMemory().credentials.Find(AuthorityUrl())) {
    SetStoredCredentials(request, http::AuthTarget::kServer, http::kAuthSchemeNegotiate, *stored);
  } else {
    request.SetAutologonPolicy(http::AutologonPolicy::kLow);
  }
}

int CBaseWebServices::HandleServerChallenge(http::HttpRequest& request, std::uint32_t previousStatus) {
  if (previousStatus == 401) {
    // The pair the user entered went out with this request and was turned down.
    storedCredentialsRefused_ = !fbaMode && ProcessSignInMemory().credentials.Contains(AuthorityUrl());
    return 1;
  }
  std::uint32_t supported = 0, first = 0;
  http::AuthTarget target = http::AuthTarget::kServer;
  if (!request.QueryAuthSchemes(supported, first, target)) return 1;
  const std::uint32_t scheme = ChooseAuthScheme(supported);
  if (scheme == 0) {
    // Only Basic, which is never answered: no prompt can help.
    onlyUnusableSignIn_ = true;
    return 1;
  }
  if (auto stored = ProcessSignInMemory().credentials.Find(AuthorityUrl())) {
    return SetStoredCredentials(request, target, scheme, *stored) ? 0 : 1;
  }
  return request.SetAutologonPolicy(http::AutologonPolicy::kLow) ? 0 : 1;
}

int CBaseWebServices::HandleProxyChallenge(http::HttpRequest& request, std::uint32_t previousStatus,
                                           std::uint32_t& proxyScheme) const {
  if (previousStatus == 407) return 1;
  std::uint32_t supported = 0, first = 0;
  http::AuthTarget target = http::AuthTarget::kProxy;
  if (!request.QueryAuthSchemes(supported, first, target)) return 1;
  proxyScheme = ChooseAuthScheme(supported);
  return proxyScheme != 0 ? 0 : 1;
}

bool CBaseWebServices::PromptCredentials() {
  if (++consecutivePrompts_ > kMaxPrompts) return false;
  const std::string hostName = Utf8FromUtf16(host);
  auto info = credentials::TargetInformationStore::Process().Find(hostName);
  if (!info) return false;

  const std::string& shownName = info->dnsServerName.empty() ? info->targetName : info->dnsServerName;
  credentials::CredentialPromptRequest request;
  request.target = shownName;
  request.message =
      Utf8FromUtf16(FormatWithText(LoadMessage(res::kStrConnectingTo), Utf16FromUtf8(shownName)));
  request.packageName = info->packageName;

  SignInMemory& memory = ProcessSignInMemory();
  const bool sspi = IsVistaOrLater();
  for (int pass = 0; pass < kMaxPrompts; ++pass) {
    request.authError = pass == 0 ? 0 : credentials::kLogonFailure;
    request.prefill = sspi && memory.savedIdentity ? &*memory.savedIdentity : nullptr;
    credentials::CredentialIdentity entered;
    const auto outcome = credentials::ProcessCredentialPrompt().Prompt(request, entered);
    if (outcome == credentials::PromptOutcome::kCancelled) return false;
    if (sspi) memory.savedIdentity = entered;  // pre-fills the next prompt, ok or not
    if (outcome != credentials::PromptOutcome::kOk) continue;
    StoredCredentials delivered = sspi ? FromSspiIdentity(entered) : FromTypedIdentity(entered);
    memory.credentials.Store(AuthorityUrl(), delivered.user, delivered.password);
    return true;
  }
  return false;
}

bool CBaseWebServices::OffersFormsSignIn(http::HttpRequest& request) {
  std::string signInPage;
  return request.QueryHeader("X-Forms_Based_Auth_Required", signInPage) && !signInPage.empty();
}

bool CBaseWebServices::EnsureFbaCookie() {
  SignInMemory& memory = ProcessSignInMemory();
  if (memory.cookies.Contains(ServerUrl(), port) && !forceFbaLogin) return true;
  memory.cookieText.clear();
  bool found = false;
  if (!forceFbaLogin) {
    // A cookie the user's own browser already holds for the site.
    if (auto stored = platform::browser::ProcessBrowser().ReadCookies(SchemeAndAuthority(AuthorityUrl()))) {
      memory.cookieText = std::move(*stored);
      found = true;
    }
  }
  if (!found) {
    // The dialog fills the cookie text when it reaches the landing page.
    CWebBrowserDlg signIn(ServerUrl());
    found = signIn.ProbeFormsSignIn(static_cast<std::uint16_t>(port)) && signIn.DoModal() == kIdOk;
  }
  if (!found || memory.cookieText.empty()) {
    memory.cookieText.clear();
    return false;
  }
  memory.cookies.Store(ServerUrl(), u"Cookie:" + memory.cookieText + u"\r\n", port);
  memory.cookieText.clear();
  return true;
}

}  // namespace tarnwick
