// Logins in the forms servers write them, and character references in
// FrontPage values.
#include <gtest/gtest.h>

#include "plugin/util/character_references.h"
#include "plugin/util/person_names.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

TEST(PersonNames, AClaimShowsItsAccountAndOtherLoginsStayAsTheyAre) {
  // The account is what follows the last bar, so a provider name in the middle is dropped along
  // with the head. A domain before the backslash is kept. The head must start with i or c:
  // "x:0#.w|bob" is no claim and stays whole.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"i:0#.w|tarnwick\\bob", u"tarnwick\\bob"},
      {u"i:0#.f|membership|bob@example.test", u"bob@example.test"},
      {u"i:0\u01f5.t|adfs|bob@example.test", u"bob@example.test"},
      {u"c:0+.w|s-1-5-21-1", u"s-1-5-21-1"},
      {u"TARNWICK\\bob", u"TARNWICK\\bob"},
      {u"bob@example.test", u"bob@example.test"},
      {u"i:0#.w|", u"i:0#.w|"},  // a head without an account names nothing shorter
      {u"x:0#.w|bob", u"x:0#.w|bob"},
      {u"", u""},
  };
  for (const auto& [login, account] : cases)
    EXPECT_EQ(AccountOfLogin(login), account) << Utf8FromUtf16(std::u16string(login));
}

TEST(PersonNames, OnePersonInEitherForm) {
  // Logins are compared by their accounts, ignoring case, so a claim equals the plain form of the
  // same account.
  EXPECT_TRUE(SameLogin(u"i:0#.w|tarnwick\\alice", u"TARNWICK\\alice"));
  EXPECT_TRUE(SameLogin(u"TARNWICK\\Alice", u"tarnwick\\alice"));
  EXPECT_TRUE(SameLogin(u"i:0#.f|membership|bob@example.test", u"bob@example.test"));
  EXPECT_FALSE(SameLogin(u"i:0#.w|tarnwick\\alice", u"TARNWICK\\bob"));
  // The whole account has to match; a common beginning is not enough.
  EXPECT_FALSE(SameLogin(u"TARNWICK\\alice", u"TARNWICK\\alice2"));
}

TEST(CharacterReferences, EachFormDecodesAndWhatNamesNoCharacterStays) {
  // Decimal and hexadecimal references decode, with x and the hex digits in either case, as do the
  // five names XML predefines; nbsp is not one of them. Zero, surrogates and numbers past 0x10FFFF
  // stay as text, as does a reference without its semicolon. A tab counts as a control character,
  // while 32 and 160 decode. In "&&#92;" the first ampersand stays and reading resumes at the
  // second.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"&#123;6F2B&#125;", u"{6F2B}"},
      {u"TARNWICK&#92;bob", u"TARNWICK\\bob"},
      {u"&#x5C;&#X5c;", u"\\\\"},
      {u"a&amp;b&lt;c&gt;&quot;&apos;", u"a&b<c>\"'"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&#0;&#xD800;&#x110000;&#99999999999;", u"&#0;&#xD800;&#x110000;&#99999999999;"},
      // Control characters would break a one-line value.
      {u"a&#10;b&#x0D;c&#27;&#127;&#x85;", u"a&#10;b&#x0D;c&#27;&#127;&#x85;"},
      {u"&#9;&#32;&#160;", u"&#9; \u00A0"},
      {u"&#92 no end", u"&#92 no end"},
      {u"&nbsp; &; &#; &#x;", u"&nbsp; &; &#; &#x;"},
      {u"&&#92;", u"&\\"},
      {u"", u""},
  };
  for (const auto& [text, decoded] : cases)
    EXPECT_EQ(DecodeCharacterReferences(text), decoded) << Utf8FromUtf16(std::u16string(text));
}

}  // namespace
}  // namespace tarnwick
