/*
 * Runs the percent encoders, both decoders and the RPC escaper over tables of input and expected
 * text. The decoders differ in purpose: the display one turns back only chosen ASCII escapes,
 * while the single-pass one decodes everything except what would change the meaning of a path.
 * Both keep malformed or incomplete sequences as written. The last test ties the segment encoder
 * to the single-pass decoder by a round trip.
 */
#include "plugin/util/percent_codec.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

TEST(HexEscapeTest, UpperCaseTwoDigits) {
  EXPECT_EQ(HexEscape(0x0A), u"%0A");
  EXPECT_EQ(HexEscape(0xE9), u"%E9");
}

struct EncodeCase {
  const char16_t* input;
  bool spaceAsPlus;
  bool encodeReserved;
  const char16_t* expected;
};

// The reserved flag decides only about characters such as &, = and ?; the slash and the dot are
// escaped even when it is false. A percent sign is escaped too, so encoding twice changes the
// text: "%20" becomes "%2520". A surrogate pair is joined first and gives four bytes, not two
// groups of three.
TEST(PercentEncodeTest, Cases) {
  const EncodeCase cases[] = {
      {u"a b/c.pdf", true, false, u"a+b%2Fc%2Epdf"},
      {u"a b", false, false, u"a%20b"},
      {u"%20", false, false, u"%2520"},
      {u"a&b=c?", false, false, u"a&b=c?"},
      {u"a&b=c?", false, true, u"a%26b%3Dc%3F"},
      {u"<x>#{|}\\^~[]`\"", false, false, u"%3Cx%3E%23%7B%7C%7D%5C%5E%7E%5B%5D%60%22"},
      {u"-._:", false, false, u"%2D%2E%5F%3A"},
      {u"R\u00e9sum\u00e9", false, false, u"R%C3%A9sum%C3%A9"},
      {u"\u4e2d", false, false, u"%E4%B8%AD"},
      {u"\U0001F4C4", false, false, u"%F0%9F%93%84"},
      {u"a\tb\x7f", false, false, u"a%09b%7F"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Narrow(PercentEncode(c.input, c.spaceAsPlus, c.encodeReserved)), Narrow(c.expected))
        << Narrow(c.input);
  }
  // The explicit length 3 keeps the null inside the string; a plain literal would end at "a". The
  // encoder drops the null and goes on to "b".
  EXPECT_EQ(PercentEncode(std::u16string(u"a\0b", 3), false, false), u"ab");
}

struct DecodeCase {
  const char16_t* input;
  const char16_t* expected;
};

// Spaces, reserved, unsafe and control characters are shown as themselves, while %2F, %41 and %25
// stay. Since %25 stays, the result gains no bare percent sign that could form a new escape with
// the digits after it.
TEST(PercentDecodeForDisplayTest, Cases) {
  const DecodeCase cases[] = {
      {u"My%20File.pdf", u"My File.pdf"},
      {u"%C3%A9", u"\u00e9"},
      {u"%c3%a9", u"\u00e9"},
      {u"%E4%B8%AD.pdf", u"\u4e2d.pdf"},  // three-byte character
      {u"%F0%9F%93%84", u"\U0001F4C4"},   // four-byte character, one surrogate pair
      {u"%2F%41", u"%2F%41"},             // other ASCII escapes stay
      {u"a%2Fb", u"a%2Fb"},
      {u"%26%3D%3F%40", u"&=?@"},  // reserved
      {u"%22%3C%7E", u"\"<~"},     // unsafe
      {u"%09%7F", u"\t\x7f"},      // controls
      {u"100%", u"100%"},
      {u"%4", u"%4"},
      {u"%ZZ", u"%ZZ"},
      {u"%E4%B8", u"%E4%B8"},  // incomplete sequence stays
      {u"%25", u"%25"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Narrow(PercentDecodeForDisplay(c.input)), Narrow(c.expected)) << Narrow(c.input);
  }
}

// Output is not scanned again, so "%2541" ends as "%41". An escaped dot stays only where its whole
// segment would become "." or "..": "%2E%2E" and ".%2E" are kept, but "%2E%2E%2E" becomes "...".
// In "%C3%28" the first byte lacks its continuation and stays, while the second decodes to "(".
TEST(PercentDecodeOnceTest, Cases) {
  const DecodeCase cases[] = {
      {u"100%25%20Plan%20%232.pdf", u"100% Plan #2.pdf"},  // never decoded a second time
      {u"%2541", u"%41"},
      {u"50%2541%2520x", u"50%41%20x"},
      {u"%3F%26%3D%2B%23", u"?&=+#"},  // reserved characters become themselves
      {u"R%C3%A9sum%C3%A9", u"R\u00e9sum\u00e9"},
      {u"r%c3%a9", u"r\u00e9"},
      {u"%E4%B8%AD%E6%96%87", u"\u4e2d\u6587"},
      {u"%F0%9F%93%84", u"\U0001F4C4"},
      // Escapes that would change what the path names stay as written.
      {u"..%2F..%2F..%2Fevil.pdf", u"..%2F..%2F..%2Fevil.pdf"},
      {u"a%2fb%5Cc", u"a%2fb%5Cc"},
      {u"a%00b%0D%0A%09%7F", u"a%00b%0D%0A%09%7F"},
      {u"/x/%2E%2E/y/%2e/z", u"/x/%2E%2E/y/%2e/z"},
      {u"/x/%2E%2E%2E/.%2E/", u"/x/.../.%2E/"},
      {u"/x/../y", u"/x/../y"},  // literal dot segments are the caller's
      // Escapes that spell no character stay as written.
      {u"%FF", u"%FF"},
      {u"%C3%28", u"%C3("},
      {u"%E4%B8", u"%E4%B8"},
      {u"%ED%A0%80", u"%ED%A0%80"},  // a surrogate
      {u"%C0%AF", u"%C0%AF"},        // an overlong "/"
      {u"100%", u"100%"},
      {u"%4", u"%4"},
      {u"%ZZ%", u"%ZZ%"},
      {u"", u""},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Narrow(PercentDecodeOnce(c.input)), Narrow(c.expected)) << Narrow(c.input);
  }
}

// Works in place, putting a backslash before each of =, [, ] and ;.
TEST(EscapeRpcValueTest, EscapesSeparators) {
  std::u16string text = u"a=b[c];d\\e";
  EscapeRpcValue(text);
  EXPECT_EQ(text, u"a\\=b\\[c\\]\\;d\\e");
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// A name typed into the Save As box goes on the wire as one segment and
// comes back whole from the one decoder.
TEST(PercentEncodePathSegmentTest, RoundTripsNamesServersAllow) {
  struct Case {
    const char16_t* name;
    const char16_t* encoded;
  };
  // Unlike PercentEncode, the segment encoder leaves dots and parentheses bare, so ordinary file
  // names stay readable.
  const Case cases[] = {
      {u"Report.pdf", u"Report.pdf"},   {u"100% Plan #2.pdf", u"100%25%20Plan%20%232.pdf"},
      {u"50%41.pdf", u"50%2541.pdf"},   {u"R\u00e9sum\u00e9 (v2).pdf", u"R%C3%A9sum%C3%A9%20(v2).pdf"},
      {u"a/b?c.pdf", u"a%2Fb%3Fc.pdf"}, {u"\U0001F600.pdf", u"%F0%9F%98%80.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(PercentEncodePathSegment(c.name), c.encoded);
    // The decoder keeps %2F as written, so a name with a slash cannot come back whole and is
    // checked for encoding only.
    if (std::u16string(c.name).find(u'/') == std::u16string::npos) {
      EXPECT_EQ(PercentDecodeOnce(PercentEncodePathSegment(c.name)), c.name);
    }
  }
}

}  // namespace
}  // namespace tarnwick
