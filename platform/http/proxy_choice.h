// The proxy of a request as libcurl takes it, from the user's proxy
// settings. Pure: no libcurl.
#pragma once

#include <string>
#include <string_view>

#include "platform/http/http_layer.h"

namespace platform::http {

struct ProxyChoice {
  std::string url;  // without user information; empty for direct
  std::string user;
  std::string password;
  ~ProxyChoice();
};

// The proxy for plain or `secure` requests. "scheme://user:password@host:port"
// is split into the address and its percent-decoded credentials, which are
// only used when a proxy asks for them; an "@" after the first "/" of the
// address is no user information.
ProxyChoice ChooseProxy(const ProxySettings& settings, bool secure);

// `list` (entries separated by commas, semicolons or blanks) in libcurl's
// comma-separated form, without "<local>", which has no meaning here.
std::string CurlBypassList(std::string_view list);

}  // namespace platform::http
