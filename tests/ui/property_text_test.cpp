/*
 * Checks both directions of property text: how a column's stored value becomes what a cell shows,
 * and how a typed number becomes the value that is stored. The cases are mostly rows of local
 * tables run in a loop, with the input streamed into the failure message so that a failing row can
 * be told from its neighbours. Showing a value may also rewrite it in the column, so two of the
 * tables state what the column holds afterwards. Number input and range messages build their
 * columns through one helper, and stored numbers are read back to prove that the text kept the
 * value.
 */
#include "plugin/ui/property_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/ui/base_edit_prop_dlg.h"
#include "plugin/ui/edit_property_dlg.h"
#include "plugin/util/utf8_units.h"
#include "tests/support/bound_host.h"

namespace tarnwick {
namespace {

// Both sides of a comparison go through UTF-8 because a std::u16string cannot be streamed into a
// failure message, while a std::string can.
std::string Narrow(const std::u16string& text) { return Utf8FromUtf16(text); }

// Servers write a version's date in ISO form or in their locale's; both
// show alike.
TEST(PropertyCells, VersionDatesShowAlikeInEitherForm) {
  // A time without AM or PM is read on the 24-hour clock, so 22:11 shows as 10:11 PM. A text that
  // is no real date or time, such as 2/30, comes back exactly as written, without padding. The Z
  // causes no shift of the hour, and seconds are dropped.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"2024-05-06T10:11:00Z", u"05/06/2024 10:11 AM"},
      {u"2024-05-06 22:11:05", u"05/06/2024 10:11 PM"},
      {u"5/6/2024 10:11 AM", u"05/06/2024 10:11 AM"},
      {u"5/6/2024 12:05 AM", u"05/06/2024 12:05 AM"},
      {u"12/31/2024 12:59 PM", u"12/31/2024 12:59 PM"},
      {u"5/6/2024 22:11", u"05/06/2024 10:11 PM"},
      {u"5/6/2024 13:11 PM", u"5/6/2024 13:11 PM"},  // no such hour
      {u"2/30/2024 10:11 AM", u"2/30/2024 10:11 AM"},
      {u"yesterday", u"yesterday"},
      {u"", u""},
  };
  for (const auto& [value, shown] : cases)
    EXPECT_EQ(Narrow(VersionDateText(value)), Narrow(shown)) << Narrow(value);
}

// A user whose locale is not US English reads dates in its own form.
TEST(PropertyCells, DatesFollowTheUsersLocale) {
  // The text is copied at once because setenv may change or free the storage getenv points into.
  // From then on the pointer is used just to tell whether the variable was set.
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved != nullptr ? saved : "";
  // One moment in four locales: German has a two-digit year, British puts the day first on a
  // 24-hour clock, and C falls back to the US form.
  const std::pair<const char*, const char16_t*> cases[] = {
      {"de_DE.UTF-8", u"06.05.24, 10:11"},
      {"en_GB.UTF-8", u"06/05/2024, 10:11"},
      {"C", u"05/06/2024 10:11 AM"},
      {"en_US.UTF-8", u"05/06/2024 10:11 AM"},
  };
  // LC_ALL changes between calls within one process, so the locale has to be looked up afresh. A
  // form remembered from the German row would fail the rows after it.
  for (const auto& [locale, shown] : cases) {
    ::setenv("LC_ALL", locale, 1);
    EXPECT_EQ(Narrow(VersionDateText(u"5/6/2024 10:11 AM")), Narrow(shown)) << locale;
    // Version dates and column dates must agree in every locale listed; with false the time of day
    // is shown as well.
    EXPECT_EQ(Narrow(DateDisplayText(u"2024-05-06T10:11:00Z", false)), Narrow(shown)) << locale;
  }
  // Later tests in the process see the same environment. A variable that was unset is removed
  // again, since set to an empty text is a different state.
  if (saved != nullptr) {
    ::setenv("LC_ALL", before.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

TEST(PropertyCells, DatesShowTheirRealYearAndClock) {
  struct Case {
    const char16_t* value;
    bool dateOnly;
    const char16_t* shown;
  };
  // The edges are midnight (12:00 AM), half past noon (12:30 PM) and 23:59:59, which loses its
  // seconds instead of rounding into the next day. The first day of 1900 is accepted and the day
  // before it is not. February 29 is a date in 2016 but not in 2015, so the latter is shown as
  // written.
  const Case cases[] = {
      {u"1965-03-02T08:05:00Z", false, u"03/02/1965 8:05 AM"},  // before 1970: the real year
      {u"1965-03-02T08:05:00Z", true, u"03/02/1965"},
      {u"1900-01-01T00:00:00Z", false, u"01/01/1900 12:00 AM"},
      {u"2014-05-06 15:07:00", false, u"05/06/2014 3:07 PM"},
      {u"2014-05-06T12:30:00Z", false, u"05/06/2014 12:30 PM"},
      {u"2014-05-06T23:59:59Z", false, u"05/06/2014 11:59 PM"},
      {u"2016-02-29T10:00:00Z", true, u"02/29/2016"},
      {u"[Today]", false, u""},
      {u"", false, u""},
      // Values that do not read as a date the server takes are shown as they are.
      {u"1899-12-31T00:00:00Z", false, u"1899-12-31T00:00:00Z"},
      {u"2015-02-29T00:00:00Z", false, u"2015-02-29T00:00:00Z"},
      {u"2014-05-06T25:00:00Z", false, u"2014-05-06T25:00:00Z"},
      {u"soon", false, u"soon"},
  };
  for (const Case& c : cases) {
    CMetaDataDateTime column;
    column.Type = u"DateTime";
    // Format alone decides here whether the time is shown; Type is the same for both kinds of row.
    column.Format = c.dateOnly ? u"DateOnly" : u"DateTime";
    column.value = c.value;
    EXPECT_EQ(Narrow(PropertyCellText(column)), Narrow(c.shown)) << Narrow(c.value);
  }
}

TEST(PropertyCells, TextKindsByType) {
  struct Case {
    const char16_t* type;
    const char16_t* value;
    const char16_t* shown;
    const char16_t* storedAfter;  // the column's value after showing it
  };
  // Lookup and user values are pairs of id and text joined by ";#", and the ids are dropped:
  // "1;#Finance;#3;#Sales" shows as "Finance; Sales". With no text after it, as in "7;#", the id
  // itself is shown. A Boolean knows just 1 and 0, so "true" shows nothing yet stays stored. A
  // note's bare line feeds become CR LF, in the column too, but a note that already holds one CR
  // LF is left entirely alone.
  const Case cases[] = {
      {u"Boolean", u"1", u"Yes", u"1"},
      {u"Boolean", u"0", u"No", u"0"},
      {u"Boolean", u"true", u"", u"true"},
      {u"Lookup", u"1;#Finance", u"Finance", u"1;#Finance"},
      {u"LookupMulti", u"1;#Finance;#3;#Sales", u"Finance; Sales", u"1;#Finance;#3;#Sales"},
      {u"UserMulti", u"7;#Alice;#12;#Bob;#", u"Alice; Bob", u"7;#Alice;#12;#Bob;#"},
      {u"User", u"7;#", u"7", u"7;#"},
      {u"TaxonomyFieldTypeMulti", u"France|id1;Canada|id2", u"France; Canada", u"France|id1;Canada|id2"},
      {u"TaxonomyFieldType", u"Europe|id1", u"Europe", u"Europe|id1"},
      // The server's form stays in the column: that is what goes back to it.
      {u"MultiChoice", u";#Red;#Blue;#", u"Red; Blue", u";#Red;#Blue;#"},
      {u"URL", u"http://example.com/, ", u"http://example.com/", u"http://example.com/, "},
      {u"Note", u"one\ntwo", u"one\r\ntwo", u"one\r\ntwo"},
      {u"Note", u"one\r\ntwo\nthree", u"one\r\ntwo\nthree", u"one\r\ntwo\nthree"},
      {u"Choice", u"Draft", u"Draft", u"Draft"},
      {u"Text", u"  as is ", u"  as is ", u"  as is "},
  };
  for (const Case& c : cases) {
    // The object's class follows from the kind, so each row runs the display code of its own type.
    // Type is set as well because the kind is derived from the text and not the reverse.
    std::unique_ptr<CMetaData> column(CreateMetaData(KindOfType(c.type)));
    column->Type = c.type;
    column->value = c.value;
    EXPECT_EQ(Narrow(PropertyCellText(*column)), Narrow(c.shown)) << Narrow(c.type) << " " << Narrow(c.value);
    // This has to come after PropertyCellText, since that call is what may rewrite the value, as
    // with the first note row.
    EXPECT_EQ(Narrow(column->value), Narrow(c.storedAfter)) << Narrow(c.type);
  }
}

TEST(PropertyCells, NumbersPercentagesAndCurrencies) {
  struct Case {
    const char16_t* type;
    const char16_t* value;
    bool percentage;
    int decimals;  // -1: the schema gives none (automatic)
    int lcid;
    const char16_t* shown;
    const char16_t* storedAfter;
  };
  // A percentage moves the point two places: 0.25 shows as 25%. In exponent form the exponent
  // moves instead, so 5E-01 becomes 5E+1%. Trailing zeros go from the stored value too
  // (1234567.5000 is kept as 1234567.5), while zeros added for display, as in 7.00, are not
  // stored. For currencies the minus stands before the symbol. The euro row still has a comma for
  // thousands and a point for decimals, while 1081 changes the grouping to 12,34,567.
  const Case cases[] = {
      {u"Number", u"0.25", true, -1, 0, u"25%", u"0.25"},
      {u"Number", u"0.5", true, 0, 0, u"50%", u"0.5"},
      {u"Number", u"5E-01", true, -1, 0, u"5E+1%", u"5E-01"},
      {u"Number", u"1234567.5000", false, -1, 0, u"1,234,567.5", u"1234567.5"},
      {u"Number", u"7", false, 2, 0, u"7.00", u"7"},
      {u"Number", u"-12.5", false, 1, 0, u"-12.5", u"-12.5"},
      {u"Number", u"1.5E21", false, -1, 0, u"1.5E+21", u"1.5E21"},
      {u"Number", u"", false, 2, 0, u"", u""},
      {u"Currency", u"1250.5", false, 2, 1033, u"$1,250.50", u"1250.5"},
      {u"Currency", u"-1234.5", false, 2, 1033, u"-$1,234.50", u"-1234.5"},
      {u"Currency", u"1250.5", false, 2, 2057, u"\u00a31,250.50", u"1250.5"},
      {u"Currency", u"1250.5", false, 2, 1031, u"\u20ac1,250.50", u"1250.5"},
      {u"Currency", u"1234567", false, 0, 1081, u"\u20b912,34,567", u"1234567"},
      {u"Currency", u"-3", false, 2, 1031, u"-\u20ac3.00", u"-3"},
      // An identifier no locale has: the number without a symbol.
      {u"Currency", u"12.5", false, 2, 0x7FFF1234, u"12.50", u"12.5"},
      {u"Currency", u"n/a", false, 2, 1033, u"n/a", u"n/a"},
  };
  for (const Case& c : cases) {
    CMetaDataNumCur column;
    column.Type = c.type;
    column.value = c.value;
    column.percentage = c.percentage;
    column.decimalsAbsent = c.decimals < 0;
    // The 6 accompanies the absent flag and must not be applied: if it were, 0.25 would show with
    // six decimals instead of as 25%.
    column.decimals = c.decimals < 0 ? 6 : c.decimals;
    column.LCID = c.lcid;
    EXPECT_EQ(Narrow(PropertyCellText(column)), Narrow(c.shown)) << Narrow(c.value) << " " << c.lcid;
    EXPECT_EQ(Narrow(column.value), Narrow(c.storedAfter));
  }
}

TEST(MultiChoiceValues, SplitBothFormsAndJoinTheServersForm) {
  using V = std::vector<std::u16string>;
  // The separators at both ends of the server's form yield no empty entries.
  EXPECT_EQ(SplitMultiChoiceValue(u";#Red;#Dark Red;#"), (V{u"Red", u"Dark Red"}));
  EXPECT_EQ(SplitMultiChoiceValue(u"Red; Blue"), (V{u"Red", u"Blue"}));
  EXPECT_EQ(SplitMultiChoiceValue(u"Red"), (V{u"Red"}));
  // Empty text and the empty list belong together in both directions: no list with one empty
  // value, and no lone ";#" from joining nothing.
  EXPECT_EQ(SplitMultiChoiceValue(u""), V{});
  EXPECT_EQ(JoinMultiChoiceValue({u"A", u"B"}), u";#A;#B;#");
  EXPECT_EQ(JoinMultiChoiceValue({}), u"");
}

TEST(ExponentTexts, AreWrittenOutInPlainDigits) {
  struct Case {
    const char16_t* text;
    std::u16string plain;
  };
  // The point moves by the exponent and zeros fill the gap: 1.23E+25 uses two places for the
  // digits 23 and needs 23 zeros more. Zeros already in the mantissa count towards those places.
  const Case cases[] = {
      {u"1.23E+25", u"123" + std::u16string(23, u'0')},
      {u"2.00000000000000E+21", u"2" + std::u16string(21, u'0')},
      {u"1.5E-05", u"0.000015"},
      {u"1.2345E+2", u"123.45"},
      {u"-4E3", u"-4000"},
      {u"12.5", u"12.5"},
      {u"1E+999999", u"1E+999999"},  // beyond any double: left alone, no loop
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(PlainDigitsOfExponentText(c.text)), Narrow(c.plain));
}

// Bounds are optional and a negative decimals means that the schema gives none. Rows fill this by
// position, as in {true, 0.1, 0.9}, so reordering the members would silently change what the rows
// mean.
struct NumberColumn {
  bool percentage = false;
  std::optional<double> minimum;
  std::optional<double> maximum;
  int decimals = -1;
};

void Configure(CMetaDataNumCur& column, const NumberColumn& shape) {
  column.Type = u"Number";
  column.percentage = shape.percentage;
  column.hasMinimum = shape.minimum.has_value();
  column.hasMaximum = shape.maximum.has_value();
  // Missing bounds get 1.0 and 0.0, a crossed pair no number can lie between. A column without
  // limits therefore accepts 7 only if absent bounds are not applied.
  column.minimum = shape.minimum.value_or(1.0);
  column.maximum = shape.maximum.value_or(0.0);
  column.decimalsAbsent = shape.decimals < 0;
  column.decimals = shape.decimals < 0 ? 6 : shape.decimals;
}

TEST(NumberInput, AcceptsAndRefuses) {
  struct Case {
    const char16_t* typed;
    NumberColumn column;
    const char16_t* stored;  // null: refused with `code`
    int code;
  };
  const NumberColumn plain;
  // Bounds are held as fractions although the user types percents, so 95 becomes 0.95 and is
  // refused against 0.9.
  const NumberColumn percentTenToNinety{true, 0.1, 0.9};
  const NumberColumn percentZeroToOne{true, 0.0, 1.0};
  const NumberColumn upToTen{false, std::nullopt, 10.0};
  // Outer blanks, leading zeros, commas and trailing zeros are removed: " 0012,345.50  " is stored
  // as 12345.5. Blank input is accepted and stores an empty value. Exponents are refused when
  // typed, even though large numbers are stored in that form. The bound of 10 lets 10.00000001
  // pass, being over by 1e-8, but not 10.001.
  const Case cases[] = {
      {u" 0012,345.50  ", plain, u"12345.5", 0},
      {u"-5", plain, u"-5", 0},
      {u"0", plain, u"0", 0},
      {u"7", plain, u"7", 0},
      {u"", plain, u"", 0},
      {u"   ", plain, u"", 0},
      {u"1e5", plain, nullptr, kEditErrorInvalidNumber},
      {u"1-2", plain, nullptr, kEditErrorInvalidNumber},
      {u"1.2.3", plain, nullptr, kEditErrorInvalidNumber},
      {u"12 34", plain, nullptr, kEditErrorInvalidNumber},
      {u"50", percentTenToNinety, u"0.5", 0},
      {u"95", percentTenToNinety, nullptr, kEditErrorOutOfRange},
      {u"5", percentTenToNinety, nullptr, kEditErrorOutOfRange},
      {u"100", percentZeroToOne, u"1", 0},
      {u"100.5", percentZeroToOne, nullptr, kEditErrorOutOfRange},
      {u"10.00000001", upToTen, u"10.00000001", 0},  // within the 1e-7 tolerance
      {u"10.001", upToTen, nullptr, kEditErrorOutOfRange},
      // Above 1e21 only the mantissa loses its zeros; the exponent keeps them.
      {u"2000000000000000000000", plain, u"2E+21", 0},
      {u"1000000000000000000000000000000", plain, u"1E+30", 0},
      {u"50000000000000000000000000000000000000000", plain, u"5E+40", 0},
      {u"-0.000001", plain, u"-0.000001", 0},
  };
  for (const Case& c : cases) {
    CMetaDataNumCur column;
    Configure(column, c.column);
    if (c.stored != nullptr) {
      EXPECT_EQ(Narrow(NumberValueOfInput(c.typed, column)), Narrow(c.stored)) << Narrow(c.typed);
      continue;
    }
    try {
      NumberValueOfInput(c.typed, column);
      // Reached when nothing was thrown; without it, wrongly accepted input would pass unnoticed.
      ADD_FAILURE() << "accepted " << Narrow(c.typed);
    } catch (const EditpropException& refusal) {
      EXPECT_EQ(refusal.editorErrorCode, c.code) << Narrow(c.typed);
    }
  }
}

// What the number editor stores must read back as the same number.
TEST(NumberValueText, ExponentFormKeepsItsExponentDigits) {
  struct Case {
    double x;
    bool percentage;
    const char16_t* stored;
  };
  // The division by 100 comes before the choice of form: 1e22 as a percentage is 1e20 and gets
  // plain digits. Exactly 1e21 is still plain, while 1.5e22 takes an exponent.
  const Case cases[] = {
      {1e30, false, u"1E+30"},
      {5e40, false, u"5E+40"},
      {1.23e100, false, u"1.23E+100"},
      {1.5e22, false, u"1.5E+22"},
      {1e22, true, u"100000000000000000000"},
      {2.5e25, true, u"2.5E+23"},
      {1e21, false, u"1000000000000000000000"},
      {-0.000001, false, u"-0.000001"},
      {12.5, true, u"0.125"},
      {1234567.89, false, u"1234567.89"},  // not the binary fraction's digits
      {33, true, u"0.33"},
      {0.1 + 0.2, false, u"0.3"},  // needs more than 14 decimals: "%.14f" as it is
  };
  for (const Case& c : cases) {
    const std::u16string stored = NumberValueText(c.x, c.percentage);
    EXPECT_EQ(Narrow(stored), Narrow(c.stored)) << c.x;
    const double back = std::strtod(Narrow(stored).c_str(), nullptr);
    // The comparison allows a few units in the last place, which the last row needs: 0.1 + 0.2 is
    // slightly more than the 0.3 it is stored as.
    EXPECT_DOUBLE_EQ(back, c.percentage ? c.x / 100.0 : c.x) << c.x;
  }
}

class RangeMessages : public BoundHostTest {};

TEST_F(RangeMessages, NameTheBoundsAsTheUserSeesThem) {
  struct Case {
    NumberColumn column;
    const char* message;
  };
  // Percent bounds are scaled as typed, so 0.1 reads as 10. A single bound gets its own wording.
  // Fixed decimals apply to the bounds too (0.00 and 2.50), and thousands are not grouped.
  const Case cases[] = {
      {{true, 0.1, 0.9}, "The value must be between 10 and 90."},
      {{false, 1.5, std::nullopt}, "The value must be greater than or equal to 1.5."},
      {{false, std::nullopt, 10000.0, 0}, "The value must be less than or equal to 10000."},
      {{false, 0.0, 2.5, 2}, "The value must be between 0.00 and 2.50."},
  };
  for (const Case& c : cases) {
    CMetaDataNumCur column;
    Configure(column, c.column);
    EXPECT_EQ(Narrow(RangeMessage(column)), c.message);
  }
}

}  // namespace
}  // namespace tarnwick
