// A web page's form in the transcript, and the actions that reach it.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_transcript.h"

namespace {

using namespace platform::dialogs;

// Only items that can be acted on get a number: the text line has none, so the button, fourth in
// the list, is number 3. The password's text is in the view on purpose, to show that it is drawn
// as empty quotes.
TEST(PageItems, DrawnNumberedWithoutAPasswordsText) {
  DialogView view;
  view.templateId = 1054;
  view.caption = u"http://sp.example.com/_login/default.aspx";
  ControlView page;
  page.id = 59648;
  page.kind = ControlKind::kBrowser;
  page.visible = true;
  page.pageItems = {{PageItemView::Kind::kText, u"", u"", u"Sign in, \"please\""},
                    {PageItemView::Kind::kInput, u"email", u"user", u"alice@example.com"},
                    {PageItemView::Kind::kInput, u"password", u"pw", u"leaked-if-shown"},
                    {PageItemView::Kind::kButton, u"submit", u"", u"Sign In"}};
  // The vector takes a copy, so the page has to be complete by now.
  view.controls.push_back(page);
  EXPECT_EQ(DialogHeaderLine(view), "dialog 1054 \"http://sp.example.com/_login/default.aspx\"");
  const auto blocks = DialogControlBlocks(view);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0],
            (std::vector<std::string>{"  text \"Sign in, \\\"please\\\"\"",
                                      "  1 input email \"user\" \"alice@example.com\"",
                                      "  2 input password \"pw\" \"\"", "  3 button \"Sign In\""}));
}

// The word stands alone: a number after it makes the parse fail, with an error that mentions
// "cancel".
TEST(PageItems, CancelIsAnActionWithoutAnId) {
  std::string error;
  auto cancel = ParseDialogAction("cancel", error);
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->kind, ActionKind::kCancel);
  EXPECT_FALSE(ParseDialogAction("cancel 3", error));
  EXPECT_NE(error.find("cancel"), std::string::npos);
}

}  // namespace
