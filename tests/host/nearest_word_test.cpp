// The suggestion for a mistyped command or dialog action.
#include "platform/dialogs/nearest_word.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(NearestWordTest, SuggestsOnlyAClearlyNearestWord) {
  // Two spellings of one menu item: they count as one word, the first.
  constexpr std::array<std::string_view, 11> kWords = {"open",   "save",     "save-as",  "close",
                                                       "reload", "docs",     "activate", "click",
                                                       "check",  "Check In", "checkin"};
  struct Case {
    const char* typed;
    const char* meant;  // "" for no suggestion
  } cases[] = {
      {"opne", "open"},      // two letters swapped
      {"sve", "save"},       // one dropped
      {"savee", "save"},     // one added
      {"clise", "close"},    // one changed
      {"act", "activate"},   // the start of one word only
      {"relaod", "reload"},  // swapped in a longer word
      {"sa", ""},            // the start of save and save-as
      {"chick", ""},         // as near to click as to check
      {"bogus", ""},         // near nothing
      {"open", ""},          // already a word
      {"", ""},
      {"OPEN", "open"},          // another case is no edit
      {"Clsoe", "close"},        // nor in a swap
      {"chekin", "Check In"},    // nor are blanks
      {"check in", "Check In"},  // the item, not the action word
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto meant = platform::dialogs::NearestWord(c.typed, kWords);
    EXPECT_EQ(meant ? std::string(*meant) : std::string(), c.meant);
  }
}

}  // namespace
