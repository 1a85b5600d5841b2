// Logins as servers write them, and as people read them. A claims-based
// server names a person by an encoded claim ("i:0#.w|tarnwick\bob" for a
// Windows account, "i:0#.f|membership|bob@example.test" for a forms
// account); others by the account itself ("TARNWICK\bob").
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// The account a login names: the login without a claim's encoding, or the
// login itself when it is no claim. Never empty for a non-empty login.
std::u16string AccountOfLogin(std::u16string_view login);

// Whether two logins name the same person, whichever of the two forms
// each is in (account names compare without regard to case, as Windows
// and SharePoint do).
bool SameLogin(std::u16string_view a, std::u16string_view b);

}  // namespace tarnwick
