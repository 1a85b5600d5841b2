/*
 * Decides how libcurl authenticates a request, separately for the server and for a proxy.
 * ChooseServerAuth or ChooseProxyAuth turns the stored credentials into a CurlAuthChoice, and the
 * matching Apply function writes that choice to the easy handle. On the way, CurlAuthMask compares
 * the choice with the schemes the peer has already offered, which settles whether libcurl probes
 * first. The code keeps no state of its own.
 */
#include "platform/http/curl_auth_options.h"

#include <algorithm>

namespace platform::http {
namespace {

// The libcurl scheme answering `scheme` with a typed password. A Kerberos
// ticket cannot be made from a password here, so Negotiate falls back to
// NTLM as the Negotiate package itself would.
unsigned long CurlSchemeForPassword(std::uint32_t scheme) {
  switch (scheme) {
    case kAuthSchemeNegotiate:
    case kAuthSchemeNtlm:
      return CURLAUTH_NTLM;
    case kAuthSchemeDigest:
      return CURLAUTH_DIGEST;
    case kAuthSchemeBasic:
      return CURLAUTH_BASIC;
    default:
      // Passport ends here, so typed credentials for it would give a choice that the Apply
      // functions treat as no authentication.
      return CURLAUTH_NONE;
  }
}

// Takes a single scheme, not a mask. A password given for Negotiate was mapped to NTLM, so its bit
// here is NTLM, and a peer that offered Negotiate alone does not match it in CurlAuthMask.
std::uint32_t SchemeBitOf(unsigned long curlScheme) {
  if (curlScheme == CURLAUTH_NTLM) return kAuthSchemeNtlm;
  if (curlScheme == CURLAUTH_DIGEST) return kAuthSchemeDigest;
  if (curlScheme == CURLAUTH_BASIC) return kAuthSchemeBasic;
  if (curlScheme == CURLAUTH_NEGOTIATE) return kAuthSchemeNegotiate;
  return 0;
}

std::string UserNameToSend(const std::string& user) {
  // An identity with an empty domain arrives as "user@".
  if (!user.empty() && user.back() == '@') return user.substr(0, user.size() - 1);
  return user;
}

// One filled field is enough: a password without a user name still counts as typed.
bool Typed(const RequestCredentials& credentials) {
  return credentials.set && !(credentials.user.empty() && credentials.password.empty());
}

bool AsksNegotiate(const RequestCredentials& credentials) {
  return credentials.set && credentials.scheme == kAuthSchemeNegotiate;
}

void Fill(CurlAuthChoice& choice, std::uint32_t scheme, std::string user, const std::string& password) {
  choice.scheme = CurlSchemeForPassword(scheme);
  choice.user = std::move(user);
  choice.password = password;
}

}  // namespace

RequestCredentials::~RequestCredentials() { std::fill(password.begin(), password.end(), '\0'); }

CurlAuthChoice::~CurlAuthChoice() { std::fill(password.begin(), password.end(), '\0'); }

bool IsSettableScheme(std::uint32_t scheme) {
  return scheme == kAuthSchemeBasic || scheme == kAuthSchemeNtlm || scheme == kAuthSchemeDigest ||
         scheme == kAuthSchemeNegotiate;
}

// The tests run from strongest to weakest, so a mask with NTLM and Basic gives "NTLM". A mask of
// zero also ends at "Basic".
const char* PackageName(std::uint32_t schemes) {
  if (schemes & kAuthSchemeNegotiate) return "Negotiate";
  if (schemes & kAuthSchemeNtlm) return "NTLM";
  if (schemes & kAuthSchemePassport) return "Passport1.4";
  if (schemes & kAuthSchemeDigest) return "Digest";
  return "Basic";
}

CurlAuthChoice ChooseServerAuth(const RequestCredentials& credentials, AutologonPolicy autologon) {
  CurlAuthChoice choice;
  if (Typed(credentials)) {
    Fill(choice, credentials.scheme, UserNameToSend(credentials.user), credentials.password);
  } else if (AsksNegotiate(credentials) || autologon == AutologonPolicy::kLow) {
    // The logged-on user: Kerberos tickets through GSS-API, never delegated.
    choice.scheme = CURLAUTH_NEGOTIATE;
  }
  return choice;
}

// The autologon policy plays no part here. The proxy setting's user name is sent as it stands,
// without the trimming of a final '@' that typed names get.
CurlAuthChoice ChooseProxyAuth(const RequestCredentials& credentials, const ProxyChoice& proxy) {
  CurlAuthChoice choice;
  if (Typed(credentials)) {
    Fill(choice, credentials.scheme, UserNameToSend(credentials.user), credentials.password);
  } else if (AsksNegotiate(credentials)) {
    choice.scheme = CURLAUTH_NEGOTIATE;
  } else if (credentials.set && !proxy.user.empty()) {
    // The logged-on user's proxy credentials are those of the proxy setting.
    Fill(choice, credentials.scheme, proxy.user, proxy.password);
  }
  return choice;
}

unsigned long CurlAuthMask(const CurlAuthChoice& choice, std::uint32_t offered) {
  if (choice.scheme == CURLAUTH_NONE) return CURLAUTH_NONE;
  // With NTLM chosen and offered, the mask is plain CURLAUTH_NTLM. With nothing offered yet,
  // CURLAUTH_ONLY is added to it and libcurl probes.
  if (offered & SchemeBitOf(choice.scheme)) return choice.scheme;
  return choice.scheme | CURLAUTH_ONLY;
}

void ApplyServerAuth(CURL* easy, const CurlAuthChoice& choice, std::uint32_t offered) {
  curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CurlAuthMask(choice, offered));
  curl_easy_setopt(easy, CURLOPT_GSSAPI_DELEGATION, CURLGSSAPI_DELEGATION_NONE);
  bool any = choice.scheme != CURLAUTH_NONE;
  // Null removes a name left on the handle by an earlier transfer. For Negotiate the string is
  // empty but not null, since libcurl starts authentication only once a user name is set.
  curl_easy_setopt(easy, CURLOPT_USERNAME, any ? choice.user.c_str() : nullptr);
  curl_easy_setopt(easy, CURLOPT_PASSWORD, any ? choice.password.c_str() : nullptr);
}

void ApplyProxyAuth(CURL* easy, const CurlAuthChoice& choice, std::uint32_t offered) {
  curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CurlAuthMask(choice, offered));
  bool any = choice.scheme != CURLAUTH_NONE;
  curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, any ? choice.user.c_str() : nullptr);
  curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, any ? choice.password.c_str() : nullptr);
}

}  // namespace platform::http
