// Letters compared without their case, in ASCII only: schemes, header and
// host names, file suffixes and the sorting of list rows are case-blind for
// 'A'..'Z' and nothing else, so that an accented letter or a character of
// another script never matches a different one by a locale's rules.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace platform::system {

// 'A'..'Z' as 'a'..'z'; every other character as it is.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

namespace ascii_case_detail {

template <class Char>
constexpr bool Equal(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Characters as their traits order them (bytes unsigned), a shorter text
// before a longer one it starts.
template <class Char>
constexpr std::weak_ordering Compare(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  using Traits = std::char_traits<Char>;
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const Char x = AsciiLower(a[i]);
    const Char y = AsciiLower(b[i]);
    if (!Traits::eq(x, y)) return Traits::lt(x, y) ? std::weak_ordering::less : std::weak_ordering::greater;
  }
  return a.size() <=> b.size();
}

template <class Char>
std::basic_string<Char> Lowered(std::basic_string_view<Char> text) {
  std::basic_string<Char> lowered(text);
  for (Char& c : lowered) c = AsciiLower(c);
  return lowered;
}

}  // namespace ascii_case_detail

// `a` and `b` the same but for the case of ASCII letters.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return ascii_case_detail::Equal(a, b);
}
constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return ascii_case_detail::Equal(a, b);
}

// `text` begins (ends) with `part` but for the case of ASCII letters.
constexpr bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view part) {
  return text.size() >= part.size() && EqualsIgnoringAsciiCase(text.substr(0, part.size()), part);
}
constexpr bool EndsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view part) {
  return text.size() >= part.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - part.size()), part);
}

// The order of `a` and `b` with ASCII letters folded to lower case: "a" and
// "A" are equivalent, and "B" sorts after "a".
constexpr std::weak_ordering CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return ascii_case_detail::Compare(a, b);
}
constexpr std::weak_ordering CompareIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return ascii_case_detail::Compare(a, b);
}

// A copy of `text` with its ASCII letters in lower case.
inline std::string AsciiLowered(std::string_view text) { return ascii_case_detail::Lowered(text); }
inline std::u16string AsciiLowered(std::u16string_view text) { return ascii_case_detail::Lowered(text); }

}  // namespace platform::system
