// What libcurl is told to authenticate with, for the server and for a
// proxy: our scheme bits mapped to CURLAUTH masks, the identity to send, and
// whether libcurl probes first or answers at once.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>

#include "platform/http/http_layer.h"
#include "platform/http/proxy_choice.h"

namespace platform::http {

// Credentials given to a request for one target (SetCredentials). An empty
// user and password stand for the logged-on user.
struct RequestCredentials {
  bool set = false;
  std::uint32_t scheme = 0;  // one kAuthScheme bit
  std::string user;
  std::string password;
  ~RequestCredentials();
};

// One target's choice: the CURLAUTH scheme (CURLAUTH_NONE: none) and the
// identity sent with it.
struct CurlAuthChoice {
  unsigned long scheme = CURLAUTH_NONE;
  std::string user;
  std::string password;
  ~CurlAuthChoice();
};

// Whether `scheme` is one scheme bit that credentials can be set for.
bool IsSettableScheme(std::uint32_t scheme);

// The name of the package answering the strongest of `schemes`
// ("Negotiate", "NTLM", "Passport1.4", "Digest", "Basic").
const char* PackageName(std::uint32_t schemes);

// For the server: typed credentials with their scheme (Negotiate falls back
// to NTLM: no Kerberos ticket can be made from a password here); otherwise
// the logged-on user through Negotiate, when asked for or when `autologon`
// allows it for any server.
CurlAuthChoice ChooseServerAuth(const RequestCredentials& credentials, AutologonPolicy autologon);

// For the proxy: typed credentials, Negotiate for the logged-on user, or,
// for the logged-on user of another scheme, the identity of the proxy
// setting.
CurlAuthChoice ChooseProxyAuth(const RequestCredentials& credentials, const ProxyChoice& proxy);

// The CURLAUTH mask for `choice`: a scheme the peer already offered
// (`offered`, kAuthScheme bits) is used at once; otherwise libcurl first
// asks without credentials and answers only a challenge offering it.
unsigned long CurlAuthMask(const CurlAuthChoice& choice, std::uint32_t offered);

// Sets the server's or the proxy's authentication options of `easy`.
// libcurl copies the strings.
void ApplyServerAuth(CURL* easy, const CurlAuthChoice& choice, std::uint32_t offered);
void ApplyProxyAuth(CURL* easy, const CurlAuthChoice& choice, std::uint32_t offered);

}  // namespace platform::http
