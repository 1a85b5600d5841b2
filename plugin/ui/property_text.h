// The texts the property dialogs show for a column's value, and the date
// and number conversions behind them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin/docs/metadata/metadata.h"

namespace tarnwick {

// A DateTime value split into its parts, taken as local time.
struct PropertyMoment {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The years a SharePoint date column takes.
inline constexpr int kFirstPropertyYear = 1900;
inline constexpr int kLastPropertyYear = 8900;

// Splits "YYYY-MM-DDTHH:MM:SSZ" or "YYYY-MM-DD HH:MM:SS" (the time may be
// left out). Nothing for "[Today]", for text that is not a real date and
// time, and for a year outside 1900 to 8900.
std::optional<PropertyMoment> SplitDateValue(const std::u16string& value);

// "03/02/1965 8:05 AM", or "03/02/1965" for a date-only column, in a US
// English or plain C locale; the short form of the user's locale otherwise
// ("02.03.65, 08:05" in German). Empty for
// an empty value and for "[Today]"; a value that cannot be split is shown
// as it is.
std::u16string DateDisplayText(const std::u16string& value, bool dateOnly);

// A version's date in any form a server writes it: ISO ("2024-05-06T10:11:00Z",
// "2024-05-06 10:11:00") or the server's en-US locale ("5/6/2024 10:11 AM",
// "5/6/2024 22:11"), shown as DateDisplayText shows a date and time. A value
// in neither form is shown as it is.
std::u16string VersionDateText(const std::u16string& value);

// A number text multiplied by 100 as text: "5E-01" -> "5E1", "0.25" ->
// "25.000000", "7" -> "700".
std::u16string TimesHundredText(const std::u16string& text);

// Writes a number text for display: exponent forms get their '+' and are
// otherwise left alone; plain numbers are rounded to `decimals` (0 to 9)
// and grouped with ',' and '.', with the currency symbol of locale `lcid`
// in front when it is not 0, and a '-' before everything for a negative
// number (-$1,234.50). Text that is not a number comes back unchanged.
std::u16string FormatNumberForDisplay(const std::u16string& text, std::int32_t decimals, std::int32_t lcid);

// The Value cell of a Number or Currency column holding `value`. Trims
// trailing zeros of `value` itself.
std::u16string NumberDisplayText(const CMetaDataNumCur& column, std::u16string& value);

// The Value cell of any column holding `value` (the column's own or an
// edit of it), by the column's Type. A Note value with lone LF line breaks
// gets CR LF ones in `value` itself, as a number loses trailing zeros.
std::u16string PropertyCellText(const CMetaData& property, std::u16string& value);
// The cell of the column's own value, which it normalizes in place.
std::u16string PropertyCellText(CMetaData& property);

// The choices of a MultiChoice value: ";#A;#B;#" (the server's form) or
// "A; B" (as shown) give A and B.
std::vector<std::u16string> SplitMultiChoiceValue(const std::u16string& value);
// The server's form of several choices: ";#A;#B;#"; empty for none.
std::u16string JoinMultiChoiceValue(const std::vector<std::u16string>& choices);

}  // namespace tarnwick
