#include "plugin/docs/metadata/metadata_conversions.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::size_t npos = std::u16string::npos;
constexpr double kTolerance = 1e-7;

double Scale(const CMetaDataNumCur& column) { return column.percentage ? 100.0 : 1.0; }

std::string Printed(const char* format, double x) {
  char buffer[400];  // "%.14f" of the largest double fits
  const int length = std::snprintf(buffer, sizeof buffer, format, x);
  if (length <= 0) return {};
  // snprintf returns the full length even when it had to cut the text, so the length is capped at
  // what the buffer holds before its terminator.
  return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer ? length : sizeof buffer - 1);
}

std::u16string WithoutFractionZeros(const std::string& printed) {
  std::u16string text = Utf16FromUtf8(printed);
  TrimFractionZeros(text);
  return text;
}

// "%.14f" without trailing zeros, or fewer decimals when they already read
// back as `x`: 1234567.89 is not "1234567.88999999989755".
std::u16string FixedText(double x) {
  constexpr int kMostDecimals = 14;
  for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
    const char format[] = {
        '%', '.', static_cast<char>('0' + decimals / 10), static_cast<char>('0' + decimals % 10), 'f', '\0'};
    const std::string text = Printed(format, x);
    if (std::strtod(text.c_str(), nullptr) == x) return WithoutFractionZeros(text);
  }
  return WithoutFractionZeros(Printed("%.14f", x));
}

}  // namespace

void TrimFractionZeros(std::u16string& text) {
  if (text.find(u'.') == npos || text.find(u'E') != npos) return;
  while (!text.empty() && text.back() == u'0') text.pop_back();
  while (!text.empty() && text.back() == u'.') text.pop_back();
}

std::u16string LookupDisplayText(const std::u16string& value) {
  constexpr std::u16string_view kSeparator = u";#";
  std::u16string_view rest(value);
  while (!rest.empty() && (rest.back() == u';' || rest.back() == u'#')) rest.remove_suffix(1);
  if (rest.find(kSeparator) == npos) return std::u16string(rest);
  // Each round takes "id;#text;#" off the front.
  std::u16string result;
  for (;;) {
    const std::size_t first = rest.find(kSeparator);
    if (first == npos) {
      result.append(rest);
      return result;
    }
    rest.remove_prefix(first + kSeparator.size());
    const std::size_t second = rest.find(kSeparator);
    // The last text has no separator after it, so it is taken whole and gets no "; ". With
    // "1;#Alice;#2;#Bob" the first round appends "Alice; " and leaves "2;#Bob", and the second
    // appends "Bob".
    if (second == npos) {
      result.append(rest);
      return result;
    }
    result.append(rest.substr(0, second));
    result.append(u"; ");
    rest.remove_prefix(second + kSeparator.size());
  }
}

std::u16string TaxonomyDisplayText(const std::u16string& value) {
  std::u16string_view rest(value);
  if (rest.find(u'|') == npos) return value;
  std::u16string result;
  for (;;) {
    const std::size_t bar = rest.find(u'|');
    if (bar == npos) {
      result.append(rest);
      return result;
    }
    result.append(rest.substr(0, bar));
    // The search starts at the bar, so a ';' inside a label stays in the label; only the one after
    // the id ends the entry.
    const std::size_t semicolon = rest.find(u';', bar);
    if (semicolon == npos) return result;
    result.append(u"; ");
    rest.remove_prefix(semicolon + 1);
  }
}

std::u16string TaxonomyLabel(const std::u16string& text) { return text.substr(0, text.find(u'|')); }

// The depth keeps equal labels on different levels apart: "A|1" and "A|2".
std::u16string TermKey(const std::u16string& label, std::int32_t depth) {
  return label + u"|" + Utf16FromUtf8(std::to_string(depth));
}

std::u16string RangeText(const CMetaDataNumCur& column, RangeBound bound) {
  const double limit = bound == RangeBound::kMinimum ? column.minimum : column.maximum;
  const int decimals = column.decimals < 0 ? 0 : (column.decimals > 9 ? 9 : column.decimals);
  const char format[] = {'%', '.', static_cast<char>('0' + decimals), 'f', '\0'};
  const std::string text = Printed(format, Scale(column) * limit);
  return column.decimalsAbsent ? WithoutFractionZeros(text) : Utf16FromUtf8(text);
}

// Checks characters and their places, not that a number is there: an empty text, "-" and "." pass
// as well.
bool IsValidNumberText(const std::u16string& text) {
  int dots = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'.') {
      if (++dots > 1) return false;
    } else if (c == u'-') {
      if (i != 0) return false;
    } else if (c < u'0' || c > u'9') {
      return false;
    }
  }
  return true;
}

// The tolerance absorbs rounding from the scaling: 0.07 * 100 comes out slightly above 7, and an
// entered 7 must still meet a minimum of 0.07.
bool BelowMinimum(const CMetaDataNumCur& column, double x) {
  return column.hasMinimum && Scale(column) * column.minimum - x > kTolerance;
}

bool AboveMaximum(const CMetaDataNumCur& column, double x) {
  return column.hasMaximum && x - Scale(column) * column.maximum > kTolerance;
}

std::u16string NumberValueText(double x, bool percentage) {
  if (percentage) x /= 100.0;
  if (x <= 1e21) return FixedText(x);
  const std::string printed = Printed("%.14e", x);
  const std::size_t e = printed.find('e');
  // Zeros of the exponent are digits, not padding.
  const std::string exponent = e == std::string::npos ? std::string() : "E" + printed.substr(e + 1);
  return WithoutFractionZeros(printed.substr(0, e)) + Utf16FromUtf8(exponent);
}

bool SplitTermSource(const std::u16string& termSource, TermSourceParts& parts) {
  std::size_t languageStart = 0;
  parts.pathMode = false;
  if (termSource.starts_with(u"Term")) {
    languageStart = 4;
  } else {
    const std::size_t path = termSource.find(u"Path");
    if (path == npos) return false;
    languageStart = path + 4;
    parts.pathMode = true;
  }
  constexpr std::u16string_view kStore = u"SspId";
  constexpr std::u16string_view kTermSet = u"TermSetId";
  const std::size_t store = termSource.find(kStore, languageStart);
  if (store == npos) return false;
  // Each search starts behind the previous match, so "SspId" has to come before "TermSetId". In
  // "Term1033SspIdabTermSetIdcd" the marks are at 8 and 15, which gives lcid "1033", sspId "ab"
  // (15 - 8 - 5 = 2 characters) and termSetId "cd".
  const std::size_t termSet = termSource.find(kTermSet, store + kStore.size());
  if (termSet == npos) return false;
  parts.lcid = termSource.substr(languageStart, store - languageStart);
  parts.sspId = termSource.substr(store + kStore.size(), termSet - store - kStore.size());
  parts.termSetId = termSource.substr(termSet + kTermSet.size());
  return true;
}

}  // namespace tarnwick
