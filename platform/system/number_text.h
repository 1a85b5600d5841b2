// Number and currency text in an explicit format: our stand-in for the
// system's GetNumberFormat and GetCurrencyFormat, which write a plain
// number string with the digits, separators and symbol a caller gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

struct NumberTextFormat {
  int fractionalDigits = 0;   // rounded half away from zero, padded with zeros
  bool leadingZero = true;    // "0.5" rather than ".5"
  int primaryGrouping = 3;    // digits in the group next to the separator; 0 for no grouping
  int secondaryGrouping = 3;  // digits in each further group
  std::u16string decimalSeparator = u".";
  std::u16string thousandSeparator = u",";
  // Currency only: the symbol, written before the number.
  std::u16string currencySymbol;
  // 0: a negative number in parentheses, "(1.5)" or "($1.5)"; 1: with a
  // leading minus, "-1.5" or "-$1.5".
  int negativeOrder = 0;
};

// Formats `number`: an optional leading '-', decimal digits and at most one
// '.', with at least one digit. Nothing for any other text.
std::optional<std::u16string> FormatNumberText(std::u16string_view number, const NumberTextFormat& format);
// As FormatNumberText, with the currency symbol in front of the digits.
std::optional<std::u16string> FormatCurrencyText(std::u16string_view number, const NumberTextFormat& format);

}  // namespace platform::system
