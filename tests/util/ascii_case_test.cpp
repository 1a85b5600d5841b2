#include "platform/system/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/util/utf8_units.h"

namespace platform::system {
namespace {

int Sign(std::weak_ordering order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

// The neighbours of the letters ('@' '[' '`' '{') and letters outside ASCII
// that differ from their capitals by the same 0x20 must never fold.
TEST(AsciiCase, WideTextsCompareWithOnlyAsciiLettersFolded) {
  struct Case {
    std::u16string_view a;
    std::u16string_view b;
    int order;  // of a against b
  };
  const Case cases[] = {
      {u"", u"", 0},
      {u"https", u"HTTPS", 0},
      {u"Shared Documents", u"shared documents", 0},
      {u"@", u"`", -1},
      {u"[", u"{", -1},
      {u"\u00C9", u"\u00E9", -1},  // É, é
      {u"\u0414", u"\u0434", -1},  // Д, д
      {u"a", u"B", -1},            // not as the code units order them
      {u"_", u"A", -1},            // folded to lower case, not to upper
      {u"abc", u"ABCD", -1},
      {u"b", u"Abcd", 1},
      {u"z", u"\u00E0", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tarnwick::Utf8FromUtf16(std::u16string(c.a)) + " / " +
                 tarnwick::Utf8FromUtf16(std::u16string(c.b)));
    EXPECT_EQ(Sign(CompareIgnoringAsciiCase(c.a, c.b)), c.order);
    EXPECT_EQ(Sign(CompareIgnoringAsciiCase(c.b, c.a)), -c.order);
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.order == 0);
  }
}

// Bytes order as unsigned: a UTF-8 lead byte sorts after every ASCII one.
TEST(AsciiCase, ByteTextsCompareWithOnlyAsciiLettersFolded) {
  struct Case {
    std::string_view a;
    std::string_view b;
    int order;
  };
  const Case cases[] = {
      {"Content-Length", "content-length", 0},
      {"NTLM", "ntlm", 0},
      {"\xC9", "\xE9", -1},  // Latin-1 É, é: no locale folds them here
      {"z", "\xC3\xA9", -1},
      {"Basic", "Digest", -1},
      {"host", "HOST.", -1},
      {"@", "`", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(Sign(CompareIgnoringAsciiCase(c.a, c.b)), c.order);
    EXPECT_EQ(Sign(CompareIgnoringAsciiCase(c.b, c.a)), -c.order);
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.order == 0);
  }
}

TEST(AsciiCase, PrefixesAndSuffixes) {
  struct Case {
    std::u16string_view text;
    std::u16string_view part;
    bool starts;
    bool ends;
  };
  const Case cases[] = {
      {u"HTTPS://sp.example.com", u"https://", true, false},
      {u"http:", u"http://", false, false},  // shorter than the part
      {u"Report.PDF", u".pdf", false, true},
      {u"pdf", u".pdf", false, false},
      {u"a.pdf ", u".pdf", false, false},
      {u".pdf", u".PDF", true, true},
      {u"anything", u"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tarnwick::Utf8FromUtf16(std::u16string(c.text)));
    EXPECT_EQ(StartsWithIgnoringAsciiCase(c.text, c.part), c.starts);
    EXPECT_EQ(EndsWithIgnoringAsciiCase(c.text, c.part), c.ends);
  }
}

TEST(AsciiCase, LoweredCopiesChangeOnlyAsciiCapitals) {
  EXPECT_EQ(AsciiLowered(u"\u00C0BC[@]Z\u0414"), u"\u00C0bc[@]z\u0414");
  EXPECT_EQ(AsciiLowered(std::string_view("Host.EXAMPLE:\xC9")), "host.example:\xC9");
  EXPECT_EQ(AsciiLowered(u""), u"");
}

}  // namespace
}  // namespace platform::system
