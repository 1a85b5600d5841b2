/*
 * Formats a decimal number purely as text, so long inputs lose no precision. Format splits,
 * rounds, trims zeros and then groups; rounding comes before grouping because a carry can add a
 * digit. Both public functions run this same path and differ only in the currency symbol.
 */
#include "platform/system/number_text.h"

namespace platform::system {
namespace {

struct NumberParts {
  bool negative = false;
  std::u16string integer;   // digits, may be empty
  std::u16string fraction;  // digits, may be empty
};

std::optional<NumberParts> Split(std::u16string_view number) {
  NumberParts parts;
  if (!number.empty() && number.front() == u'-') {
    parts.negative = true;
    number.remove_prefix(1);
  }
  bool inFraction = false;
  for (char16_t c : number) {
    if (c == u'.') {
      if (inFraction) return std::nullopt;
      inFraction = true;
    } else if (c >= u'0' && c <= u'9') {
      (inFraction ? parts.fraction : parts.integer).push_back(c);
    } else {
      return std::nullopt;
    }
  }
  // Digits on one side are enough: "5." and ".5" pass, while "", "-" and "." do not.
  if (parts.integer.empty() && parts.fraction.empty()) return std::nullopt;
  return parts;
}

// Adds one to the last digit of `digits`; true when it carried out of the
// first one.
bool Increment(std::u16string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != u'9') {
      ++*it;
      return false;
    }
    *it = u'0';
  }
  return true;
}

void Round(NumberParts& parts, int digits) {
  const std::size_t keep = digits < 0 ? 0 : static_cast<std::size_t>(digits);
  if (parts.fraction.size() > keep) {
    // The first dropped digit alone decides. The sign is held apart, so this rounds away from zero
    // for negative numbers too.
    const bool up = parts.fraction[keep] >= u'5';
    parts.fraction.resize(keep);
    // "9.996" to two digits: "99" becomes "00" and carries, "9" becomes "0" and carries, and the
    // inserted 1 gives "10.00". With no digits kept, the empty fraction carries at once, so "2.5"
    // gives "3".
    if (up && Increment(parts.fraction) && Increment(parts.integer))
      parts.integer.insert(parts.integer.begin(), u'1');
    if (parts.integer.empty() && up && keep == 0) parts.integer = u"1";
  }
  parts.fraction.resize(keep, u'0');
}

std::u16string Grouped(const std::u16string& integer, const NumberTextFormat& format) {
  if (format.primaryGrouping <= 0 || integer.size() <= static_cast<std::size_t>(format.primaryGrouping))
    return integer;
  const std::size_t secondary = static_cast<std::size_t>(
      format.secondaryGrouping > 0 ? format.secondaryGrouping : format.primaryGrouping);
  std::u16string out;
  std::size_t remaining = integer.size() - static_cast<std::size_t>(format.primaryGrouping);
  const std::u16string tail = integer.substr(remaining);
  std::u16string head = integer.substr(0, remaining);
  // Cuts groups from the right. "1234567" with sizes 3 and 2 has tail "567" and head "1234"; one
  // pass moves ",34" to out and leaves "12", giving "12,34,567".
  while (head.size() > secondary) {
    out.insert(0, format.thousandSeparator + head.substr(head.size() - secondary));
    head.resize(head.size() - secondary);
  }
  return head + out + format.thousandSeparator + tail;
}

std::optional<std::u16string> Format(std::u16string_view number, const NumberTextFormat& format,
                                     bool currency) {
  std::optional<NumberParts> parts = Split(number);
  if (!parts) return std::nullopt;
  Round(*parts, format.fractionalDigits);
  while (parts->integer.size() > 1 && parts->integer.front() == u'0') parts->integer.erase(0, 1);
  // Drops the zero of "0.5" to give ".5", but only when fraction digits remain, so the result is
  // never left without digits.
  if (parts->integer == u"0" && !format.leadingZero && !parts->fraction.empty()) parts->integer.clear();
  if (parts->integer.empty() && (format.leadingZero || parts->fraction.empty())) parts->integer = u"0";
  // Tested after rounding, so "-0.004" to two digits gives "0.00" with no sign or parentheses.
  const bool isZero = parts->integer.find_first_not_of(u'0') == std::u16string::npos &&
                      parts->fraction.find_first_not_of(u'0') == std::u16string::npos;

  std::u16string body = Grouped(parts->integer, format);
  if (!parts->fraction.empty()) body += format.decimalSeparator + parts->fraction;
  if (currency) body = format.currencySymbol + body;
  if (!parts->negative || isZero) return body;
  return format.negativeOrder == 1 ? u"-" + body : u"(" + body + u")";
}

}  // namespace

std::optional<std::u16string> FormatNumberText(std::u16string_view number, const NumberTextFormat& format) {
  return Format(number, format, false);
}

std::optional<std::u16string> FormatCurrencyText(std::u16string_view number, const NumberTextFormat& format) {
  return Format(number, format, true);
}

}  // namespace platform::system
