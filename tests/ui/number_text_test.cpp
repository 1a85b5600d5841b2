/*
 * Checks the formatting of decimal numbers held as text, plain and as currency, and the lookup of
 * currency settings by locale identifier. The number cases go through tables that set digits and
 * group sizes on a fresh format, while the currency case changes one format step by step. Input
 * that is not a plain decimal number, or an identifier without a locale, has to come back as an
 * empty optional.
 */
#include "platform/system/number_text.h"

#include <gtest/gtest.h>

#include "platform/system/locale_currency.h"

namespace platform::system {
namespace {

TEST(NumberText, RoundsGroupsAndRefusesWhatIsNotANumber) {
  struct Case {
    const char16_t* number;
    int digits;
    int primary;
    int secondary;
    const char16_t* expected;  // null: refused
  };
  // In the 3, 2 case the group next to the decimal point has three digits and the ones before it
  // two: 1234567 splits into 567, then 34, then 12. The order of negatives is left at its default,
  // which is why -7 comes out in parentheses.
  const Case cases[] = {
      {u"1250.5", 2, 3, 3, u"1,250.50"},
      {u"1234567.891", 2, 3, 3, u"1,234,567.89"},
      {u"999.995", 2, 3, 3, u"1,000.00"},  // the carry runs into a new group
      {u"0.5", 0, 3, 3, u"1"},             // half away from zero
      {u".25", 1, 3, 3, u"0.3"},
      {u"0012", 0, 3, 3, u"12"},
      {u"1234567", 0, 3, 2, u"12,34,567"},
      {u"123", 0, 3, 3, u"123"},
      {u"-7", 1, 3, 3, u"(7.0)"},
      {u"-0.001", 2, 3, 3, u"0.00"},  // rounds to zero: no sign
      {u"1e5", 0, 3, 3, nullptr},
      {u"1.2.3", 0, 3, 3, nullptr},
      {u"", 0, 3, 3, nullptr},
      {u"-", 0, 3, 3, nullptr},
      {u"1-2", 0, 3, 3, nullptr},
  };
  for (const Case& c : cases) {
    NumberTextFormat format;
    format.fractionalDigits = c.digits;
    format.primaryGrouping = c.primary;
    format.secondaryGrouping = c.secondary;
    const auto got = FormatNumberText(c.number, format);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got.has_value());
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.expected);
    }
  }
}

TEST(NumberText, CurrencyPutsTheSymbolFirst) {
  NumberTextFormat format;
  format.fractionalDigits = 2;
  format.currencySymbol = u"$";
  EXPECT_EQ(FormatCurrencyText(u"1234.5", format), u"$1,234.50");
  EXPECT_EQ(FormatCurrencyText(u"-1234.5", format), u"($1,234.50)");
  // Order 1 replaces the parentheses with a minus sign, which goes before the symbol and not
  // between symbol and digits.
  format.negativeOrder = 1;
  EXPECT_EQ(FormatCurrencyText(u"-1234.5", format), u"-$1,234.50");
}

TEST(LocaleCurrency, SymbolsAndGroupingComeFromTheLocale) {
  struct Case {
    std::uint32_t lcid;
    const char16_t* symbol;
    int secondary;
  };
  const Case cases[] = {
      {1033, u"$", 3},       // English (United States)
      {2057, u"\u00a3", 3},  // English (United Kingdom)
      {1031, u"\u20ac", 3},  // German (Germany)
      {1081, u"\u20b9", 2},  // Hindi (India): 12,34,567
  };
  for (const Case& c : cases) {
    const auto currency = CurrencyOfLocale(c.lcid);
    // The optional is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(currency.has_value()) << c.lcid;
    EXPECT_EQ(currency->symbol, c.symbol) << c.lcid;
    EXPECT_EQ(currency->primaryGrouping, 3) << c.lcid;
    EXPECT_EQ(currency->secondaryGrouping, c.secondary) << c.lcid;
  }
  EXPECT_FALSE(CurrencyOfLocale(0).has_value());
  EXPECT_FALSE(CurrencyOfLocale(0x7FFF1234).has_value());
}

}  // namespace
}  // namespace platform::system
