// Control characters of server texts as the console writes them and as a
// window shows them.
#include "platform/dialogs/visible_text.h"

#include <gtest/gtest.h>

namespace dialogs_test {
namespace {

using platform::dialogs::ShownText;
using platform::dialogs::TitleText;
using platform::dialogs::VisibleText;

struct EscapeCase {
  std::u16string text;
  std::string written;
};

// One row per class of character; what is not a control stays byte for byte.
const EscapeCase kEscapeCases[] = {
    {u"\x1b]0;pwned\x07", "\\e]0;pwned\\a"},
    {u"\x1b[2J\x1b[31mred", "\\e[2J\\e[31mred"},
    {u"a\bb\tc\nd\re", "a\\bb\\tc\\nd\\re"},
    {std::u16string(u"\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1F\\x7F"},
    {u"\u0080\u0085\u009b\u009f", "\\u0080\\u0085\\u009B\\u009F"},
    {u"Invoice\u202efdp.exe", "Invoice\\u202Efdp.exe"},
    {u"\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069\u200e\u200f\u061c",
     "\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069\\u200E\\u200F\\u061C"},
    // Logins carry backslashes; they are not doubled, nor is a written escape.
    {u"TARNWICK\\bob", "TARNWICK\\bob"},
    {u"C:\\new\\x41 \\e", "C:\\new\\x41 \\e"},
    // Neighbours of the ranges, accents, Hebrew and CJK are plain text.
    {u"\u00a0\u00e9\u200b\u200d\u2029\u202f\u2065\u206a\u061b",
     "\u00a0\u00e9\u200b\u200d\u2029\u202f\u2065\u206a\u061b"},
    {u"R\u00e9sum\u00e9 \u05e9\u05dc\u05d5\u05dd \u4e2d\u6587",
     "R\u00e9sum\u00e9 \u05e9\u05dc\u05d5\u05dd \u4e2d\u6587"},
    {u"\U0001F600 \U00020000", "\U0001F600 \U00020000"},
    // An unpaired surrogate is shown, not turned into U+FFFD.
    {u"a\xd800"
     u"b",
     "a\\uD800b"},
    {u"\xdc00"
     u"\xd83d",
     "\\uDC00\\uD83D"},
    {u"", ""},
};

TEST(VisibleTextTest, ControlsAreWrittenAsEscapesInBothEncodings) {
  for (const EscapeCase& c : kEscapeCases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(VisibleText(std::u16string_view(c.text)), c.written);
  }
  // The UTF-8 form of the same texts, where they are valid UTF-8.
  const std::pair<std::string, std::string> utf8Cases[] = {
      {"\x1b]0;pwned\x07", "\\e]0;pwned\\a"},
      {std::string("\0\x7f", 2), "\\x00\\x7F"},
      {"\xc2\x85\xc2\x9b", "\\u0085\\u009B"},
      {"Invoice\xe2\x80\xaetxt", "Invoice\\u202Etxt"},
      {"\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c", "\\u2066\\u2069\\u200F\\u061C"},
      {"TARNWICK\\bob", "TARNWICK\\bob"},
      {"R\xc3\xa9sum\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80",
       "R\xc3\xa9sum\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80"},
  };
  for (const auto& [text, written] : utf8Cases) {
    SCOPED_TRACE(written);
    EXPECT_EQ(VisibleText(std::string_view(text)), written);
  }
}

// A stray C1 byte is CSI to an 8-bit terminal: malformed UTF-8 never passes
// through raw.
TEST(VisibleTextTest, MalformedUtf8IsWrittenByteByByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\x9b"
       "2Jb",
       "a\\x9B2Jb"},
      {"\xc2", "\\xC2"},
      {"\xe2\x80", "\\xE2\\x80"},
      {"\xc0\x9b", "\\xC0\\x9B"},           // an overlong form of ESC [
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xc3\xa9\x85", "\xc3\xa9\\x85"},
  };
  for (const auto& [text, written] : cases) {
    SCOPED_TRACE(written);
    EXPECT_EQ(VisibleText(std::string_view(text)), written);
  }
}

TEST(VisibleTextTest, WindowTitlesDropControlsAndWidgetsShowAReplacement) {
  struct Case {
    std::u16string text;
    std::u16string title;
    std::u16string shown;
  } cases[] = {
      {u"\x1b]0;pwned\x07Report", u"]0;pwnedReport", u"\ufffd]0;pwned\ufffdReport"},
      {u"Invoice\u202efdp.exe", u"Invoicefdp.exe", u"Invoice\ufffdfdp.exe"},
      {u"a\u0085b\x7f", u"ab", u"a\ufffdb\ufffd"},
      // Line breaks and tabs lay out a label; a title has no room for them.
      {u"first\r\nsecond\tthird", u"firstsecondthird", u"first\r\nsecond\tthird"},
      {u"TARNWICK\\bob R\u00e9sum\u00e9 \u4e2d \U0001F600",
       u"TARNWICK\\bob R\u00e9sum\u00e9 \u4e2d \U0001F600",
       u"TARNWICK\\bob R\u00e9sum\u00e9 \u4e2d \U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VisibleText(std::u16string_view(c.text)));
    EXPECT_EQ(TitleText(c.text), c.title);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

}  // namespace
}  // namespace dialogs_test
