#include "platform/host/xml/xml_number.h"

#include <cfloat>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

namespace platform::host::xml {
namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimXmlSpace(const char* text) {
  std::string_view view(text, std::strlen(text));
  while (!view.empty() && IsXmlSpace(view.front())) view.remove_prefix(1);
  while (!view.empty() && IsXmlSpace(view.back())) view.remove_suffix(1);
  return view;
}

// Removes a leading sign; returns whether it was a minus.
bool TakeSign(std::string_view& view) {
  if (view.empty() || (view.front() != '+' && view.front() != '-')) return false;
  const bool negative = view.front() == '-';
  view.remove_prefix(1);
  return negative;
}

// For a decimal text that double cannot hold: whether it is too large
// (rather than too small), judged from the position of its first
// significant digit and its exponent.
bool MagnitudeTooLarge(std::string_view digits) {
  long long decimal_exponent = 0;
  bool seen_point = false;
  bool seen_significant = false;
  std::size_t i = 0;
  for (; i < digits.size() && digits[i] != 'e' && digits[i] != 'E'; ++i) {
    if (digits[i] == '.') {
      seen_point = true;
    } else if (digits[i] != '0' || seen_significant) {
      seen_significant = true;
      if (!seen_point) ++decimal_exponent;
    } else if (seen_point) {
      --decimal_exponent;
    }
  }
  long long exponent = 0;
  if (i < digits.size()) {
    std::string_view tail = digits.substr(i + 1);
    const bool negative = TakeSign(tail);
    for (char c : tail) {
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return decimal_exponent + exponent > 0;
}

}  // namespace

bool ParseDecimalInt32(const char* text, std::int32_t& out) {
  std::string_view view = TrimXmlSpace(text);
  const bool negative = TakeSign(view);
  if (view.empty()) return false;
  std::int64_t magnitude = 0;
  for (char c : view) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > std::int64_t{INT32_MAX} + 1) return false;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool ParseDecimalDouble(const char* text, double& out) {
  std::string_view view = TrimXmlSpace(text);
  const bool negative = TakeSign(view);
  // A digit or point must come first: this refuses a second sign as well
  // as the "inf" and "nan" words that from_chars would take.
  if (view.empty() || (!IsDigit(view.front()) && view.front() != '.')) return false;
  double value = 0;
  const char* end = view.data() + view.size();
  const auto [stop, error] = std::from_chars(view.data(), end, value, std::chars_format::general);
  if (stop != end) return false;
  if (error == std::errc::result_out_of_range) {
    value = MagnitudeTooLarge(view) ? DBL_MAX : 0.0;
  } else if (error != std::errc()) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

}  // namespace platform::host::xml
