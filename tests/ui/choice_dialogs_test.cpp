// The questions answered by pressing a button (check-out prompts, kept
// copy, overwrite) driven through the scripted dialog backend: each button
// gives its own choice, every other ending gives the question's "nothing
// chosen", and each shows its texts under the host's caption.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "plugin/ui/check_out_prompt_dlg.h"
#include "plugin/ui/kept_copy_dlg.h"
#include "plugin/ui/overwrite_dlg.h"
#include "plugin/util/utf8_units.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/support/bound_host.h"

namespace tarnwick {
namespace {

namespace pd = platform::dialogs;

// Runs modal questions without a user. A test queues at most one action, calls the function or
// DoModal, and compares what comes back; the backend also keeps a view of each dialog shown, from
// which the last test reads template, caption and control texts. SetUp gives the substitute host
// this caption, so a dialog that shows it must have taken it from the host.
constexpr std::u16string_view kCaption = u"Substitute Host";

class ChoiceDialogs : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    state().caption = std::u16string(kCaption);
  }

  // An empty action queues nothing: the question meets the end of input.
  void Queue(std::string_view action) {
    if (!action.empty()) backend_->QueueActions({action});
  }

  // Needs a dialog to have been shown already; back() on an empty list is undefined.
  const pd::DialogView& LastShown() { return backend_->dialogsShown().back(); }
  std::u16string TextOf(std::uint32_t id) {
    const pd::ControlView* control = LastShown().Find(id);
    return control != nullptr ? control->text : u"(no control)";
  }

  dialogs_test::ScriptedBackendScope backend_;
};

TEST_F(ChoiceDialogs, EachKeptCopyButtonGivesItsChoice) {
  struct Case {
    std::string_view action;
    KeptCopyChoice choice;
  };
  // Enter pressed in the file name control, 1003, gives the same choice as button 1, while a click
  // on it ends nothing, so the question runs out of input and counts as cancelled.
  const Case cases[] = {
      {"click 1", KeptCopyChoice::kOpenKeptCopy}, {"click 1007", KeptCopyChoice::kOpenServerCopy},
      {"click 1008", KeptCopyChoice::kKeepBoth},  {"key 1003 enter", KeptCopyChoice::kOpenKeptCopy},
      {"click 1003", KeptCopyChoice::kCancel},  // the file name answers nothing
      {"cancel", KeptCopyChoice::kCancel},        {"", KeptCopyChoice::kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action));
    Queue(c.action);
    EXPECT_EQ(AskAboutKeptCopy(u"Report.pdf", u"/kept/Report.pdf", nullptr), c.choice);
    // Shows that the action was consumed; one left over would answer the next case's question.
    EXPECT_EQ(backend_->pendingActions(), 0u);
  }
}

TEST_F(ChoiceDialogs, EachOverwriteButtonGivesItsChoice) {
  struct Case {
    std::string_view action;
    OverwriteChoice choice;
  };
  // Button 2, a cancel and the end of input all give kDontSave, so the server's version is
  // replaced only on an explicit press of button 1.
  const Case cases[] = {
      {"click 1", OverwriteChoice::kOverwrite}, {"click 1005", OverwriteChoice::kKeepBoth},
      {"click 2", OverwriteChoice::kDontSave},  {"cancel", OverwriteChoice::kDontSave},
      {"", OverwriteChoice::kDontSave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action));
    Queue(c.action);
    EXPECT_EQ(AskOverwriteServerVersion(u"Report.pdf", u"", nullptr), c.choice);
  }
}

// The prompt's answer keeps kOpen unless the user checks out, also when
// the prompt is cancelled.
TEST_F(ChoiceDialogs, EachCheckOutPromptButtonGivesItsResultAndChoice) {
  struct Case {
    std::string_view action;
    std::int32_t result;
    OpenChoice choice;
  };
  // The choice alone can't tell opening from cancelling: buttons 1 and 2 both leave kOpen, and
  // only the result, kIdOk or kIdCancel, separates them. A caller has to look at the result first.
  const Case cases[] = {
      {"click 1", pd::kIdOk, OpenChoice::kOpen},
      {"click 1005", pd::kIdOk, OpenChoice::kCheckOutAndOpen},
      {"key 1009 enter", pd::kIdOk, OpenChoice::kOpen},
      {"click 2", pd::kIdCancel, OpenChoice::kOpen},
      {"", pd::kIdCancel, OpenChoice::kOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action));
    Queue(c.action);
    // A new dialog for each case, so a choice made in one can't show up in the next.
    CCheckOutPromptDlg dialog(u"Report.pdf", u"http://sp.example.com/Docs", nullptr);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.choice, c.choice);
  }
}

TEST_F(ChoiceDialogs, QuestionsShowTheirTextsUnderTheHostsCaption) {
  // No action is queued in this test, so each question is shown, meets the end of input and
  // returns. The answer is dropped here because only the recorded view matters.
  AskAboutKeptCopy(u"Report.pdf", u"/kept/Report.pdf", nullptr);
  // Asserted before the texts because control numbers are reused between templates: 1005 is the
  // kept copy's path here but a button in the overwrite question.
  ASSERT_EQ(LastShown().templateId, 1133u);
  EXPECT_EQ(LastShown().caption, kCaption);
  EXPECT_EQ(TextOf(1003), u"Report.pdf");
  EXPECT_EQ(TextOf(1005), u"/kept/Report.pdf");

  AskOverwriteServerVersion(u"Report.pdf", u"Report (mine).pdf", nullptr);
  ASSERT_EQ(LastShown().templateId, 1221u);
  EXPECT_EQ(LastShown().caption, kCaption);
  EXPECT_EQ(TextOf(1003), u"Report.pdf");
  // Searched for rather than compared, since the name may stand inside a longer sentence.
  EXPECT_NE(TextOf(1004).find(u"Report (mine).pdf"), std::u16string::npos) << Utf8FromUtf16(TextOf(1004));

  CCheckOutPromptDlg prompt(u"Report.pdf", u"http://sp.example.com/Docs", nullptr);
  prompt.DoModal();
  ASSERT_EQ(LastShown().templateId, 1008u);
  EXPECT_EQ(LastShown().caption, kCaption);
  EXPECT_EQ(TextOf(1009), u"Report.pdf");
  EXPECT_EQ(TextOf(1010), u"http://sp.example.com/Docs");

  CCheckOutPromptWhenSaveDlg whenSave(nullptr);
  // With no input this prompt too must end as cancelled, not as agreed.
  EXPECT_EQ(whenSave.DoModal(), pd::kIdCancel);
  ASSERT_EQ(LastShown().templateId, 1036u);
  EXPECT_EQ(LastShown().caption, kCaption);
}

}  // namespace
}  // namespace tarnwick
