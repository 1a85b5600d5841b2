// The console transcript: a dialog drawn and driven by script lines, a
// message box line and its answer, the end of input.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/dialogs/console.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/data_exchange.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_backend.h"
#include "tests/dialogs/test_module.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

// A console on strings with the console backend installed.
class TranscriptTest : public ::testing::Test {
 protected:
  // Replaces the script text, points the console at the fixture's two streams and installs a
  // backend that reads through that console. With interactive false the exact transcripts below
  // contain no prompts; true gives the terminal behaviour, with prompts and Enter as an answer.
  void Start(const std::string& script, bool interactive = false) {
    input.str(script);
    console.Configure(&input, &output, interactive);
    // The call returns the backend it displaces, and previous takes ownership of it. The new
    // backend works on console, so it must not be used once the fixture is gone.
    previous = InstallDialogBackend(std::make_unique<ConsoleDialogBackend>(console));
  }
  void TearDown() override { InstallDialogBackend(std::move(previous)); }

  // The console is given the addresses of both streams, so they are declared ahead of it and
  // outlive it.
  std::istringstream input;
  std::ostringstream output;
  Console console;
  std::unique_ptr<DialogBackend> previous;
};

// Changes two controls before the dialog is first drawn and binds one edit, 1011, to comment. The
// first drawing shows both changes: 1020 is listed as checked, and 1022, being hidden, is not
// listed.
class CommentDialog : public Dialog {
 public:
  CommentDialog() : Dialog(kCheckInTemplate, TestModule()) {}
  std::u16string comment;

 protected:
  bool OnInitDialog() override {
    CheckDlgButton(1020, true);
    GetControl(1022)->Show(false);
    return Dialog::OnInitDialog();
  }
  // One function serves both directions: the exchange object decides whether comment fills the
  // edit or is read back from it.
  void DoDataExchange(DataExchange& exchange) override { ExchangeText(exchange, 1011, comment); }
};

TEST_F(TranscriptTest, ADialogIsDrawnThenRedrawnWhereItChanges) {
  // Mixes accepted, refused and skipped lines. The doubled backslash puts a literal \n sequence
  // into the script, which the dialog turns into a line break, so one script line can carry two
  // lines of text.
  Start(
      "set 1011 first\\nsecond \"quoted\"\n"
      "bogus\n"
      "\n"
      "# comments and empty lines are skipped\n"
      "click 1019\n"
      "check 1012\n"
      "click 1\n"
      "after\n");
  CommentDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultOk);
  EXPECT_EQ(dialog.comment, u"first\r\nsecond \"quoted\"");
  // The dialog is drawn in full once; later drawings list just the rows that differ. After the
  // set, 1020 reappears because it lost the focus and 1011 because it gained both text and focus.
  // The two refusals cause no redraw, nor does the closing click on 1.
  EXPECT_EQ(output.str(),
            "dialog 1009 \"Check In\"\n"
            "  1019 label \"Version Type\"\n"
            "  1014 separator\n"
            "  1023 label \"What kind of version would you like to check in?\"\n"
            "  1020 radio \"minor\" checked focused\n"
            "  1021 radio \"major\" unchecked\n"
            "  1010 label \"Version Comments\"\n"
            "  1013 separator\n"
            "  1011 edit \"\" multiline\n"
            "  1012 checkbox \"&Keep the document checked out\" unchecked\n"
            "  1 button \"OK\" default\n"
            "  2 button \"Cancel\"\n"
            "dialog 1009 \"Check In\"\n"
            "  1020 radio \"minor\" checked\n"
            "  1011 edit \"first\\nsecond \\\"quoted\\\"\" multiline focused\n"
            "refused: not a dialog action: bogus (help lists the actions)\n"
            "refused: control 1019 (label) does not take clicks (no notify style)\n"
            "dialog 1009 \"Check In\"\n"
            "  1011 edit \"first\\nsecond \\\"quoted\\\"\" multiline\n"
            "  1012 checkbox \"&Keep the document checked out\" checked focused\n");
  // What follows the dialog's end is left for the host.
  EXPECT_EQ(console.ReadLine(""), "after");
}

TEST_F(TranscriptTest, TheEndOfInputCancelsAWaitingDialog) {
  Start("set 1011 unfinished\n");
  CommentDialog dialog;
  // The set line did reach the edit, but a cancelled dialog does not copy its controls back, so
  // comment stays empty.
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(dialog.comment, u"");
}

TEST_F(TranscriptTest, AMessageBoxStartsOnItsOwnLineAndWaitsForAnOfferedAnswer) {
  // The first box refuses "maybe" and also "ok", which is a valid word but not one of its buttons,
  // then takes "yes" with the blanks around it ignored. The last "ok" answers the second box, and
  // the remaining two find no input.
  Start("maybe\nok\n  yes  \nok\n");
  EXPECT_EQ(ShowMessageBox(u"Do you want to check in the file?\r\nChanges were uploaded.", u"Varnex Reader",
                           kMessageBoxYesNo | kMessageBoxIconQuestion, nullptr),
            kResultYes);
  EXPECT_EQ(ShowMessageBox(u"Saved.", u"Varnex Reader", kMessageBoxOk | kMessageBoxIconInformation, nullptr),
            kResultOk);
  EXPECT_EQ(
      ShowMessageBox(u"Retry?", u"Varnex Reader", kMessageBoxOkCancel | kMessageBoxIconWarning, nullptr),
      kResultCancel);  // end of input
  // At the end of input a box without a Cancel button still has to return something, so this one
  // yields OK where the box before it yielded Cancel.
  EXPECT_EQ(ShowMessageBox(u"Failed.", u"Varnex Reader", kMessageBoxOk | kMessageBoxIconError, nullptr),
            kResultOk);
  EXPECT_EQ(output.str(),
            "[question yes/no] Do you want to check in the file?\n"
            "  Changes were uploaded.\n"
            "refused: answer yes/no\n"
            "refused: answer yes/no\n"
            "[information ok] Saved.\n"
            "[warning ok/cancel] Retry?\n"
            "[error ok] Failed.\n");
}

TEST_F(TranscriptTest, ErrorsGoToTheirOwnStreamAndErrorBoxesCount) {
  Start("maybe\nok\n");
  std::ostringstream errors;
  // Configuring again keeps the same input and output but adds a separate stream for refusals.
  console.Configure(&input, &output, false, &errors);
  EXPECT_EQ(ShowMessageBox(u"Failed.\r\n\r\nTry again later.\n", u"Varnex Reader",
                           kMessageBoxOk | kMessageBoxIconError, nullptr),
            kResultOk);
  // Each line after the first is indented by two spaces, blank ones included. The text splits into
  // four lines, the last being the empty one after its final line break.
  EXPECT_EQ(output.str(), "[error ok] Failed.\n  \n  Try again later.\n  \n");
  EXPECT_EQ(errors.str(), "refused: answer ok\n");
  // One for the refused "maybe" and one for showing an error box.
  EXPECT_EQ(console.failures(), 2);
}

TEST_F(TranscriptTest, OnATerminalHelpAnswersAndEnterPressesTheOnlyButton) {
  // Rows: the box, what is typed, the answer.
  struct Case {
    std::uint32_t style;
    const char* typed;
    std::int32_t answer;
  } cases[] = {
      {kMessageBoxOk, "\n", kResultOk},
      {kMessageBoxOk | kMessageBoxIconInformation, "help\n\n", kResultOk},
      {kMessageBoxYesNo, "\n?\nno\n", kResultNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied for each case, so the checks after the loop see the output of the last one, the
    // yes/no box.
    output.str("");
    Start(c.typed, true);
    EXPECT_EQ(ShowMessageBox(u"Done.", u"Varnex Reader", c.style, nullptr), c.answer);
  }
  EXPECT_NE(output.str().find("answer yes/no\n"), std::string::npos) << output.str();
  EXPECT_NE(output.str().find("refused: answer yes/no\n"), std::string::npos) << output.str();
}

TEST_F(TranscriptTest, HelpInADialogListsTheActionsAndTheControls) {
  // The input is not interactive here, so help inside a dialog does not depend on a terminal.
  Start("?\nclik 2\nclick 2\n");
  CommentDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  const std::string text = output.str();
  EXPECT_NE(text.find("\nactions (ID is a control's number"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  toggle ID ROW "), std::string::npos) << text;
  EXPECT_NE(text.find("\ncontrols of dialog 1009:\n  1019 label \"Version Type\"\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("refused: not a dialog action: clik 2; did you mean click? (help lists the actions)\n"),
            std::string::npos)
      << text;
}

// A server's text may carry terminal controls: a dialog's values, a box's
// text and an error line show them escaped, in the grammar's own quoting.
TEST_F(TranscriptTest, ControlsInServerTextsAreWrittenVisibly) {
  Start("click 1\nok\n");
  std::ostringstream errors;
  console.Configure(&input, &output, false, &errors);
  CommentDialog dialog;
  dialog.comment = u"\x1b]0;pwned\x07\x1b[2J \u202eTARNWICK\\bob\tend";
  EXPECT_EQ(dialog.DoModal(), kResultOk);
  EXPECT_NE(
      output.str().find("  1011 edit \"\\e]0;pwned\\a\\e[2J \\u202ETARNWICK\\\\bob\\tend\" multiline\n"),
      std::string::npos)
      << output.str();
  output.str("");
  EXPECT_EQ(ShowMessageBox(u"Checked out by TARNWICK\\bob\x1b[31m\u0085\r\nin \u202eRep\x07ort",
                           u"Varnex Reader", kMessageBoxOk | kMessageBoxIconWarning, nullptr),
            kResultOk);
  EXPECT_EQ(output.str(), "[warning ok] Checked out by TARNWICK\\bob\\e[31m\\u0085\n  in \\u202ERep\\aort\n");
  console.WriteError("could not open \x1b]0;pwned\x07.pdf");
  EXPECT_EQ(errors.str(), "could not open \\e]0;pwned\\a.pdf\n");
}

TEST_F(TranscriptTest, InteractivePromptsNameTheDialog) {
  Start("click 2\n", true);
  CommentDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_NE(output.str().find("dialog 1009> "), std::string::npos);
}

}  // namespace
}  // namespace dialogs_test
