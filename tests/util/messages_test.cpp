/*
 * Checks message loading, the message boxes built from those texts, placeholder formatting, the
 * edition test and the clock text. Tests on the fixture change the host's caption, title or
 * function table, call the code, and read the recorded boxes back from shown_ in the order they
 * appeared. The formatting and clock cases need no host.
 */
#include "plugin/util/messages.h"

#include <gtest/gtest.h>

#include "platform/system/clock.h"
#include "plugin/util/host_edition.h"
#include "plugin/util/time_text.h"
#include "tests/support/bound_host.h"

namespace tarnwick {
namespace {

class MessagesTest : public BoundHostTest {
 protected:
  void Answer(std::int32_t button) { answers_.push_back(button); }
};

TEST_F(MessagesTest, LoadsTextsExactly) {
  EXPECT_EQ(LoadMessage(1088), u"The specified network resource could not be found on the server.");
  EXPECT_EQ(LoadMessage(1010).substr(0, 29), u" has been checked out by anot");
  EXPECT_NE(LoadMessage(1084).find(u"connection.\r\nAlso"), std::u16string::npos);
  EXPECT_EQ(LoadMessage(4242), u"");
}

TEST_F(MessagesTest, WithoutLanguageServiceTextStaysUnchanged) {
  // With this entry emptied, loading has to leave the caller's string alone instead of clearing
  // it.
  tables_.Set(21, 6, nullptr);
  std::u16string text = u"kept";
  LoadMessage(1088, text);
  EXPECT_EQ(text, u"kept");
}

TEST_F(MessagesTest, MessageBoxStylesCaptionAndFormatting) {
  state().caption = u"Varnex TalvoPDF";
  ShowErrorCode(1119, 12029);
  ShowWarning(1088);
  Answer(kIdYes);
  EXPECT_EQ(AskWithText(1116, u"Docs", false), kIdYes);
  AskWithText(1116, u"Docs", true);
  AskById(1018, kMbOkCancel, kMbIconExclamation);

  ASSERT_EQ(shown_.size(), 5u);
  EXPECT_EQ(shown_[0].style, 0x10u);
  EXPECT_EQ(shown_[0].caption, u"Varnex TalvoPDF");
  const std::u16string& coded = shown_[0].text;
  // The expected sentence is 24 characters long, so this compares the very end of the text.
  EXPECT_EQ(coded.substr(coded.size() - 24), u"The error code is 12029.");
  EXPECT_EQ(shown_[1].style, 0x30u);
  // Yes/No (0x04) plus the question icon (0x20). Passing true swaps in the warning icon (0x30),
  // giving 0x34; OK/Cancel (0x01) with that icon gives 0x31.
  EXPECT_EQ(shown_[2].style, 0x24u);
  EXPECT_EQ(shown_[3].style, 0x34u);
  EXPECT_EQ(shown_[2].text.find(u"%s"), std::u16string::npos);
  EXPECT_EQ(shown_[4].style, 0x31u);
}

TEST(FormatTest, ReplacesOnlyTheFirstPlaceholder) {
  EXPECT_EQ(FormatWithNumber(u"code %d, %d", 404), u"code 404, %d");
  EXPECT_EQ(FormatWithText(u"Connecting to %s.", u"sp.example.com"), u"Connecting to sp.example.com.");
  EXPECT_EQ(FormatWithText(u"no placeholder", u"x"), u"no placeholder");
}

TEST_F(MessagesTest, EditionFollowsTheHostTitle) {
  state().title = "Varnex TalvoPDF";
  EXPECT_TRUE(IsEditorEdition());
  state().title = "Varnex Reader";
  EXPECT_FALSE(IsEditorEdition());
}

TEST(TimeTextTest, SecondsSinceEpochAsDecimal) {
  // This count is above 2147483647, so a signed 32-bit value could not produce the expected text.
  platform::system::SetClockForTesting([] { return std::int64_t{4102444800}; });
  std::u16string text;
  CurrentTimeText(text);
  EXPECT_EQ(text, u"4102444800");
  platform::system::SetClockForTesting({});
}

}  // namespace
}  // namespace tarnwick
