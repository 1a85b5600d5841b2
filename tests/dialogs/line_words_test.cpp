// How every console line is split: words, quoted words holding blanks, the
// escapes, and the TEXT at the end of a line, as the commands and the
// dialog actions read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/dialog_action.h"

namespace dialogs_test {
namespace {

using platform::dialogs::LineWords;

// Reads each line with two separate LineWords, because taking a word moves the reader on. Quotes
// leave the text only when one quoted word is all of it: `x "a" and "b"` gives the words a, and,
// b, yet its text keeps all four quote marks.
TEST(LineWordsTest, WordsAndTheTextAfterTheFirstWord) {
  struct Case {
    std::string_view line;
    std::vector<std::string> words;  // Next() until the end
    std::string text;                // RestText() after the first word
  };
  // Outside quotes `\"` and `\\` are still escapes, but the `\t` in `C:\temp` stays two
  // characters; inside quotes `\n` becomes a line break. A quote that is never closed is an
  // ordinary character, so the blank after `"unclosed` still splits.
  const Case cases[] = {
      {"edit title My edit", {"edit", "title", "My", "edit"}, "title My edit"},
      {"set 3 \"My edit\"", {"set", "3", "My edit"}, "3 \"My edit\""},
      {"x \"  padded  \"", {"x", "  padded  "}, "  padded  "},
      {"x Say \"hi\" twice", {"x", "Say", "hi", "twice"}, "Say \"hi\" twice"},
      {"x \"a\" and \"b\"", {"x", "a", "and", "b"}, "\"a\" and \"b\""},
      {"x \"\\\"quoted\\\"\"", {"x", "\"quoted\""}, "\"quoted\""},
      {"x \\\"half", {"x", "\"half"}, "\"half"},
      {"x back\\\\slash C:\\temp", {"x", "back\\slash", "C:\\temp"}, "back\\slash C:\\temp"},
      {"x \"two\\nlines\"", {"x", "two\nlines"}, "two\nlines"},
      {"x SharePoint>\"Check In\"", {"x", "SharePoint>Check In"}, "SharePoint>\"Check In\""},
      {"x \"unclosed text", {"x", "\"unclosed", "text"}, "\"unclosed text"},
      {"  x \t y  ", {"x", "y"}, "y"},
      {"x \"\"", {"x", ""}, ""},
      {"x", {"x"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    LineWords words(c.line);
    std::vector<std::string> got;
    // Bounded: every call takes at least one character.
    for (std::size_t i = 0; i <= c.line.size() && !words.AtEnd(); ++i) got.push_back(words.Next());
    EXPECT_EQ(got, c.words);
    // The loop has used up the first reader, so the text needs a fresh one.
    LineWords rest(c.line);
    rest.Next();
    EXPECT_EQ(rest.RestText(), c.text);
    // RestText() must also take trailing blanks, as in `  x \t y  `, where the text is just y.
    EXPECT_TRUE(rest.AtEnd());
  }
}

TEST(LineWordsTest, ARowIsNamedByOneQuotedWordOnly) {
  struct Case {
    std::string_view line;
    bool byText;
    std::string text;
    std::vector<int> rows;
  };
  // The first number is the control id, so `select 7 1 3` means rows 1 and 3 of control 7.
  const Case cases[] = {
      {"select 7 \"Row two\"", true, "Row two", {}},
      {"select 7 \"say \\\"hi\\\"\"", true, "say \"hi\"", {}},
      {"select 7 1 3", false, "", {1, 3}},
      {"dblclick 7", false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    std::string error;
    const auto action = platform::dialogs::ParseDialogAction(c.line, error);
    ASSERT_TRUE(action.has_value()) << error;
    EXPECT_EQ(action->byText, c.byText);
    EXPECT_EQ(action->text, c.text);
    EXPECT_EQ(action->rows, c.rows);
  }
  std::string error;
  // Two quoted words no longer name a row by text; they are read as row numbers, and the first
  // one, a, fails.
  EXPECT_FALSE(platform::dialogs::ParseDialogAction("select 7 \"a\" \"b\"", error));
  EXPECT_NE(error.find("not a row number: a"), std::string::npos) << error;
}

}  // namespace
}  // namespace dialogs_test
