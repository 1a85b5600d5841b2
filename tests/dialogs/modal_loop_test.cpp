// The modal loop: Enter and Esc, refusals, the end of input, nested
// dialogs and message boxes, and the owner window's state.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/edit_box.h"
#include "platform/dialogs/window.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/recording_dialog.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
namespace s = sampler;

// The modal loop over each real backend: the same cases, console and windows.
class ModalLoopTest : public ::testing::TestWithParam<BackendKind> {};

TEST_P(ModalLoopTest, KeysPressTheDefaultButtonOrCancel) {
  struct Case {
    std::initializer_list<std::string_view> actions;
    std::int32_t result;
  };
  const Case cases[] = {
      {{"key 11 enter"}, kResultOk},                    // Enter in a single-line edit presses OK
      {{"key 11 esc"}, kResultCancel},                  // Esc anywhere cancels
      {{"key 12 enter", "key 12 esc"}, kResultCancel},  // a multi-line edit keeps Enter
      {{"key 2 enter"}, kResultCancel},                 // Enter on a focused push button presses it
      {{}, kResultCancel},                              // end of input
  };
  for (const Case& c : cases) {
    BackendUnderTest backend(GetParam(), c.actions);
    RecordingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result) << (c.actions.size() == 0 ? "(none)" : *c.actions.begin());
    // Every action was read, and the last one ended the dialog.
    EXPECT_EQ(backend.views().size(), std::max<std::size_t>(1, c.actions.size()));
  }
}

class DefaultDisabledDialog : public RecordingDialog {
 protected:
  bool OnInitDialog() override {
    GetControl(kIdOk)->Enable(false);
    return RecordingDialog::OnInitDialog();
  }
};

TEST_P(ModalLoopTest, EnterWithADisabledDefaultButtonIsRefused) {
  BackendUnderTest backend(GetParam(), {"key 11 enter", "click 1", "click 2"});
  DefaultDisabledDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(backend.refusals(),
            (std::vector<std::string>{"the default button 1 is disabled", "control 1 is disabled"}));
}

// A dialog whose OnCancel refuses to close, like an editor that keeps
// itself open; the end of input must still end it.
class StubbornDialog : public RecordingDialog {
 protected:
  void OnCancel() override {}
};

TEST_P(ModalLoopTest, EndOfInputEndsEvenADialogThatRefusesCancel) {
  BackendUnderTest backend(GetParam(), {"click 2"});
  StubbornDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(backend.views().size(), 2u);
}

// Shows a message box and a nested dialog from its handlers.
class ParentDialog : public RecordingDialog {
 public:
  std::int32_t boxAnswer = 0;
  std::int32_t childResult = 0;

 protected:
  bool OnCommand(const ControlEvent& event) override {
    if (event.controlId == s::kAgree && event.kind == ControlEventKind::kClicked) {
      boxAnswer =
          ShowMessageBox(u"Replace it?", u"Varnex", kMessageBoxYesNo | kMessageBoxIconQuestion, window());
      return true;
    }
    if (event.controlId == s::kRadioB && event.kind == ControlEventKind::kClicked) {
      RecordingDialog child;
      child.SetOwner(window());
      childResult = child.DoModal();
      return true;
    }
    return RecordingDialog::OnCommand(event);
  }
};

TEST_P(ModalLoopTest, NestedDialogsAndBoxesTakeTheirAnswersInOrder) {
  BackendUnderTest backend(GetParam(),
                           {"click 13", "yes", "click 15", "set 11 in the child", "click 1", "click 2"});
  ParentDialog parent;
  EXPECT_EQ(parent.DoModal(), kResultCancel);
  EXPECT_EQ(parent.boxAnswer, kResultYes);
  EXPECT_EQ(parent.childResult, kResultOk);
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  EXPECT_EQ(backend.messageBoxes()[0].text, u"Replace it?");
  ASSERT_EQ(backend.dialogsShown().size(), 2u);
  EXPECT_NE(backend.dialogsShown()[0].instance, backend.dialogsShown()[1].instance);
  ASSERT_EQ(backend.dialogsEnded().size(), 2u);
  EXPECT_EQ(backend.dialogsEnded()[0].second, kResultOk);  // the child ends first
  EXPECT_EQ(backend.dialogsEnded()[0].first.Find(s::kName)->text, u"in the child");
  EXPECT_EQ(backend.dialogsEnded()[1].second, kResultCancel);
}

TEST_P(ModalLoopTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  BackendUnderTest backend(GetParam(), {});
  Window owner;
  ASSERT_TRUE(owner.Create(nullptr, u"main", 0, true));
  class Probe : public RecordingDialog {
   public:
    bool ownerEnabled = true;

   protected:
    bool OnInitDialog() override {
      ownerEnabled = owner()->enabled;
      return RecordingDialog::OnInitDialog();
    }
  } probe;
  probe.SetOwner(owner.window());
  probe.DoModal();
  EXPECT_FALSE(probe.ownerEnabled);
  EXPECT_TRUE(owner.window()->enabled);
  EXPECT_EQ(probe.window(), nullptr);  // the window is gone afterwards
}

TEST(ModalLoopTest, MissingTemplateAndNoBackend) {
  Dialog missing(4242, TestModule());
  EXPECT_EQ(missing.DoModal(), -1);
  RecordingDialog unanswered;  // the built-in backend declines everything
  EXPECT_EQ(unanswered.DoModal(), kResultCancel);
  EXPECT_EQ(ShowMessageBox(u"x", u"c", kMessageBoxYesNo, nullptr), kResultNo);
  EXPECT_EQ(ShowMessageBox(u"x", u"c", kMessageBoxOkCancel, nullptr), kResultCancel);
  EXPECT_EQ(ShowMessageBox(u"x", u"c", kMessageBoxOk, nullptr), kResultOk);
}

TEST_P(ModalLoopTest, AMessageBoxAnswerItDoesNotOfferIsDeclined) {
  BackendUnderTest backend(GetParam(), {"ok"});
  EXPECT_EQ(ShowMessageBox(u"x", u"c", kMessageBoxYesNo, nullptr), kResultNo);
  EXPECT_NE(backend.transcript().find("refused: answer yes/no"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModalLoopTest, ::testing::ValuesIn(kAllBackends),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace dialogs_test
