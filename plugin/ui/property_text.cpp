#include "plugin/ui/property_text.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system/locale_currency.h"
#include "platform/system/locale_dates.h"
#include "platform/system/number_text.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::size_t npos = std::u16string::npos;

// By this rule 2000 is a leap year and 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table; SplitDateValue tests that before it calls.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The decimal numbers of `text` between any of `separators`; nothing when a
// part is empty or not a number.
std::optional<std::vector<int>> NumbersBetween(std::u16string_view text, std::u16string_view separators) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == npos) end = text.size();
    const std::u16string_view part = text.substr(start, end - start);
    // Four digits at most keep the value below 10000, so the int cannot overflow. The empty test
    // rejects doubled and trailing separators such as "12:".
    if (part.empty() || part.size() > 4) return std::nullopt;
    int value = 0;
    for (char16_t c : part) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c - u'0');
    }
    numbers.push_back(value);
    if (end == text.size()) return numbers;
    start = end + 1;
  }
}

std::u16string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return Utf16FromUtf8(buffer);
}

std::u16string Decimal(long long value) { return Utf16FromUtf8(std::to_string(value)); }

void TrimTrailing(std::u16string& text, std::u16string_view characters) {
  while (!text.empty() && characters.find(text.back()) != std::u16string_view::npos) text.pop_back();
}

void TrimLeading(std::u16string& text, std::u16string_view characters) {
  std::size_t count = 0;
  while (count < text.size() && characters.find(text[count]) != std::u16string_view::npos) ++count;
  text.erase(0, count);
}

// Reads as far as the text is numeric and gives 0 when it does not start with a number.
double ParseDouble(const std::u16string& text) { return std::strtod(Utf8FromUtf16(text).c_str(), nullptr); }

std::u16string NoteWithCrLf(const std::u16string& value) {
  // Text that already has a CR LF is returned as it is, so a value converted once does not gain a
  // second CR when its cell is drawn again.
  if (value.find(u"\r\n") != npos) return value;
  std::u16string out;
  for (char16_t c : value) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

// Trims the two characters in any order at both ends, then blanks the inner "#": ";#Red;#Blue;#"
// becomes "Red;#Blue" and then "Red; Blue".
std::u16string MultiChoiceDisplay(const std::u16string& value) {
  std::u16string text = value;
  TrimLeading(text, u";#");
  TrimTrailing(text, u";#");
  for (char16_t& c : text) {
    if (c == u'#') c = u' ';
  }
  return text;
}

}  // namespace

namespace {

// The three numbers of a date joined by `dateSeparator`, then after a space
// an optional time of two or three numbers joined by ":" (missing ones 0).
std::optional<std::pair<std::vector<int>, std::vector<int>>> DateAndTimeParts(
    const std::u16string& text, std::u16string_view dateSeparator) {
  const std::size_t space = text.find(u' ');
  const auto date = NumbersBetween(std::u16string_view(text).substr(0, space), dateSeparator);
  if (!date || date->size() != 3) return std::nullopt;
  std::vector<int> time = {0, 0, 0};
  if (space != npos) {
    const auto parts = NumbersBetween(std::u16string_view(text).substr(space + 1), u":");
    if (!parts || parts->size() < 2 || parts->size() > 3) return std::nullopt;
    for (std::size_t i = 0; i < parts->size(); ++i) time[i] = (*parts)[i];
  }
  return std::pair{*date, time};
}

}  // namespace

std::optional<PropertyMoment> SplitDateValue(const std::u16string& value) {
  if (value == u"[Today]") return std::nullopt;
  std::u16string text = value;
  for (char16_t& c : text) {
    if (c == u'T') c = u' ';
  }
  if (const std::size_t zone = text.find(u'Z'); zone != npos) text.erase(zone);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  const auto parts = DateAndTimeParts(text, u"-");
  if (!parts) return std::nullopt;
  const auto& [date, time] = *parts;
  PropertyMoment moment{date[0], date[1], date[2], time[0], time[1], time[2]};
  if (moment.year < kFirstPropertyYear || moment.year > kLastPropertyYear) return std::nullopt;
  if (moment.month < 1 || moment.month > 12 || moment.day < 1 ||
      moment.day > DaysInMonth(moment.year, moment.month))
    return std::nullopt;
  if (moment.hour > 23 || moment.minute > 59 || moment.second > 59) return std::nullopt;
  return moment;
}

std::u16string DateDisplayText(const std::u16string& value, bool dateOnly) {
  if (value.empty() || value == u"[Today]") return {};
  const std::optional<PropertyMoment> moment = SplitDateValue(value);
  if (!moment) return value;
  // The user's locale writes it where that is not US English.
  if (std::optional<std::u16string> local = platform::system::UserLocaleDateText(
          {moment->year, moment->month, moment->day, moment->hour, moment->minute}, dateOnly))
    return *local;
  std::u16string text =
      TwoDigits(moment->month) + u"/" + TwoDigits(moment->day) + u"/" + Decimal(moment->year);
  if (dateOnly) return text;
  const int hour = moment->hour % 12 == 0 ? 12 : moment->hour % 12;
  text += u" " + Decimal(hour) + (moment->minute > 9 ? u":" : u":0") + Decimal(moment->minute);
  text += moment->hour < 12 ? u" AM" : u" PM";
  return text;
}

namespace {

// "M/D/YYYY h:mm[:ss] AM|PM" or "M/D/YYYY H:mm[:ss]", as the ISO form
// SplitDateValue takes.
std::optional<std::u16string> IsoFormOfLocaleDate(const std::u16string& value) {
  std::u16string text = value;
  bool afternoon = false;
  bool twelveHour = false;
  for (const std::u16string_view mark : {u" AM", u" PM", u" am", u" pm"}) {
    if (text.size() > mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0) {
      afternoon = mark[1] == u'P' || mark[1] == u'p';
      twelveHour = true;
      text.erase(text.size() - mark.size());
      break;
    }
  }
  auto parts = DateAndTimeParts(text, u"/");
  if (!parts) return std::nullopt;
  auto& [date, time] = *parts;
  if (twelveHour) {
    if (time[0] < 1 || time[0] > 12) return std::nullopt;
    time[0] = time[0] % 12 + (afternoon ? 12 : 0);
  }
  auto two = [](int n) { return TwoDigits(n); };
  return Decimal(date[2]) + u"-" + two(date[0]) + u"-" + two(date[1]) + u" " + two(time[0]) + u":" +
         two(time[1]) + u":" + two(time[2]);
}

}  // namespace

std::u16string VersionDateText(const std::u16string& value) {
  if (SplitDateValue(value)) return DateDisplayText(value, false);
  const std::optional<std::u16string> iso = IsoFormOfLocaleDate(value);
  if (iso && SplitDateValue(*iso)) return DateDisplayText(*iso, false);
  return value;
}

// Multiplies by 100 according to the notation: "1.5E-05" becomes "1.5E-3", "0.25" becomes
// "25.000000" and "3" becomes "300". Whole numbers are extended as text, so long ones lose no
// digits to a double.
std::u16string TimesHundredText(const std::u16string& text) {
  if (const std::size_t e = text.find(u'E'); e != npos) {
    const long exponent = std::strtol(Utf8FromUtf16(text.substr(e + 1)).c_str(), nullptr, 10);
    return text.substr(0, e + 1) + Decimal(exponent + 2);
  }
  if (text.find(u'.') != npos) {
    // Large enough for "%f" of the largest double, which has 309 digits before the point.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", ParseDouble(text) * 100.0);
    return Utf16FromUtf8(buffer);
  }
  return text + u"00";
}

std::u16string FormatNumberForDisplay(const std::u16string& text, std::int32_t decimals, std::int32_t lcid) {
  if (const std::size_t e = text.find(u'E'); e != npos) {
    std::u16string out = text;
    // Exponent notation gets only an explicit sign, "1.5E5" becoming "1.5E+5"; the decimals and
    // the locale are not applied to it.
    if (e + 1 >= out.size() || (out[e + 1] != u'+' && out[e + 1] != u'-')) out.insert(e + 1, u"+");
    return out;
  }
  std::u16string digits = text;
  const bool negative = !digits.empty() && digits.front() == u'-';
  // The formatters receive the digits without the sign, which is put back in front of the whole
  // result, before any currency symbol.
  TrimLeading(digits, u"-");

  platform::system::NumberTextFormat format;
  format.fractionalDigits = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
  std::optional<std::u16string> formatted;
  // With `lcid` 0, or a locale that yields no currency, the text is formatted as a plain number.
  const auto currency = lcid != 0 ? platform::system::CurrencyOfLocale(static_cast<std::uint32_t>(lcid))
                                  : std::optional<platform::system::LocaleCurrency>{};
  if (currency) {
    format.currencySymbol = currency->symbol;
    format.primaryGrouping = currency->primaryGrouping;
    format.secondaryGrouping = currency->secondaryGrouping;
    formatted = platform::system::FormatCurrencyText(digits, format);
  } else {
    formatted = platform::system::FormatNumberText(digits, format);
  }
  // Text that is not a number keeps its sign and everything else.
  if (!formatted) return text;
  return negative ? u"-" + *formatted : *formatted;
}

std::u16string NumberDisplayText(const CMetaDataNumCur& column, std::u16string& value) {
  if (value.empty()) return {};
  TrimFractionZeros(value);
  std::u16string text = value;
  if (column.percentage) text = TimesHundredText(text);
  text = FormatNumberForDisplay(text, column.decimals, column.LCID);
  if (column.decimalsAbsent) TrimFractionZeros(text);
  if (column.percentage) text += u"%";
  return text;
}

std::u16string PropertyCellText(CMetaData& property) { return PropertyCellText(property, property.value); }

std::u16string PropertyCellText(const CMetaData& property, std::u16string& value) {
  const std::u16string& type = property.Type;
  if (type == u"Note") {
    value = NoteWithCrLf(value);
    return value;
  }
  if (type == u"DateTime") {
    const auto* date = dynamic_cast<const CMetaDataDateTime*>(&property);
    return DateDisplayText(value, date != nullptr && date->Format == u"DateOnly");
  }
  if (type == u"Boolean") {
    if (value == u"1") return u"Yes";
    if (value == u"0") return u"No";
    return {};
  }
  if (type == u"Lookup" || type == u"LookupMulti" || type == u"User" || type == u"UserMulti") {
    return LookupDisplayText(value);
  }
  if (type == u"TaxonomyFieldType" || type == u"TaxonomyFieldTypeMulti") {
    return TaxonomyDisplayText(LookupDisplayText(value));
  }
  if (type == u"Number" || type == u"Currency") {
    if (const auto* number = dynamic_cast<const CMetaDataNumCur*>(&property))
      return NumberDisplayText(*number, value);
    return value;
  }
  if (type == u"MultiChoice") return MultiChoiceDisplay(value);
  if (type == u"URL") {
    std::u16string text = value;
    TrimTrailing(text, u", ");
    return text;
  }
  return value;
}

std::vector<std::u16string> SplitMultiChoiceValue(const std::u16string& value) {
  std::vector<std::u16string> choices;
  // One ";#" anywhere selects the server's form; otherwise "; " separates the choices.
  const bool serverForm = value.find(u";#") != npos;
  const std::u16string_view separator = serverForm ? u";#" : u"; ";
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(separator, start);
    if (end == npos) end = value.size();
    std::u16string choice = value.substr(start, end - start);
    // Empty pieces are dropped, so ";#Red;#Blue;#" gives just "Red" and "Blue" although it starts
    // and ends with a separator.
    if (!choice.empty()) choices.push_back(std::move(choice));
    // After the last piece this lies beyond the size, which ends the loop.
    start = end + separator.size();
  }
  return choices;
}

// Puts ";#" around every choice, and gives an empty string for no choices instead of a lone
// separator. SplitMultiChoiceValue restores the list provided no choice is empty or contains ";#".
std::u16string JoinMultiChoiceValue(const std::vector<std::u16string>& choices) {
  if (choices.empty()) return {};
  std::u16string value = u";#";
  for (const std::u16string& choice : choices) value += choice + u";#";
  return value;
}

}  // namespace tarnwick
