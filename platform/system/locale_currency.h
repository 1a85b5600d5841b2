// The currency conventions of a Windows locale identifier (LCID), from the
// system's locale data (ICU on this platform).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::system {

struct LocaleCurrency {
  std::u16string symbol;      // the locale's currency symbol, at most 7 units; empty when it has none
  int primaryGrouping = 3;    // digits in the group next to the decimal separator
  int secondaryGrouping = 3;  // digits in each further group
};

// The conventions of locale `lcid` (1033 English (United States), 1031
// German (Germany), 1041 Japanese, ...). Nothing when the identifier names
// no locale the system knows.
std::optional<LocaleCurrency> CurrencyOfLocale(std::uint32_t lcid);

}  // namespace platform::system
