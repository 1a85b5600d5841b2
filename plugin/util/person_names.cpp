#include "plugin/util/person_names.h"

#include "platform/system/ascii_case.h"

namespace tarnwick {
namespace {

// A claim's head: identity marker, ":", the claim type, the value type
// and the issuer type characters, then "|" (e.g. "i:0#.w|", "c:0+.w|").
constexpr std::size_t kClaimHeadLength = 7;

bool IsClaimHead(std::u16string_view login) {
  if (login.size() <= kClaimHeadLength || login[1] != u':' || login[kClaimHeadLength - 1] != u'|')
    return false;
  return login[0] == u'i' || login[0] == u'c';
}

}  // namespace

std::u16string AccountOfLogin(std::u16string_view login) {
  if (!IsClaimHead(login)) return std::u16string(login);
  std::u16string_view rest = login.substr(kClaimHeadLength);
  // Issuers other than Windows put their provider's name first
  // ("membership|bob@example.test"); a Windows account holds no "|".
  const char16_t issuer = login[kClaimHeadLength - 2];
  if (issuer != u'w') {
    const std::size_t bar = rest.find(u'|');
    if (bar != std::u16string_view::npos && bar + 1 < rest.size()) rest.remove_prefix(bar + 1);
  }
  return rest.empty() ? std::u16string(login) : std::u16string(rest);
}

bool SameLogin(std::u16string_view a, std::u16string_view b) {
  return platform::system::EqualsIgnoringAsciiCase(AccountOfLogin(a), AccountOfLogin(b));
}

}  // namespace tarnwick
