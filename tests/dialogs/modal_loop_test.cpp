// The modal loop: Enter and Esc, refusals, the end of input, nested
// dialogs and message boxes, and the owner window's state.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/edit_box.h"
#include "platform/dialogs/window.h"
#include "tests/dialogs/backend_scope.h"
#include "tests/dialogs/recording_dialog.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
namespace s = sampler;

TEST(ModalLoopTest, KeysPressTheDefaultButtonOrCancel) {
  struct Case {
    std::vector<std::string_view> actions;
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
    ScriptedBackendScope backend;
    for (std::string_view action : c.actions) backend->QueueActions({action});
    RecordingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result) << (c.actions.empty() ? "(none)" : c.actions.front());
    EXPECT_EQ(backend->pendingActions(), 0u);
  }
}

class DefaultDisabledDialog : public RecordingDialog {
 protected:
  bool OnInitDialog() override {
    GetControl(kIdOk)->Enable(false);
    return RecordingDialog::OnInitDialog();
  }
};

TEST(ModalLoopTest, EnterWithADisabledDefaultButtonIsRefused) {
  ScriptedBackendScope backend;
  backend->QueueActions({"key 11 enter", "click 1", "click 2"});
  DefaultDisabledDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(backend->refusals(),
            (std::vector<std::string>{"the default button 1 is disabled", "control 1 is disabled"}));
}

// A dialog whose OnCancel refuses to close, like an editor that keeps
// itself open; the end of input must still end it.
class StubbornDialog : public RecordingDialog {
 protected:
  void OnCancel() override {}
};

TEST(ModalLoopTest, EndOfInputEndsEvenADialogThatRefusesCancel) {
  ScriptedBackendScope backend;
  backend->QueueActions({"click 2"});
  StubbornDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(backend->views().size(), 2u);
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

TEST(ModalLoopTest, NestedDialogsAndBoxesTakeTheirAnswersInOrder) {
  ScriptedBackendScope backend;
  backend->QueueMessageBoxAnswer(kResultYes);
  backend->QueueActions({"click 13", "click 15", "set 11 in the child", "click 1", "click 2"});
  ParentDialog parent;
  EXPECT_EQ(parent.DoModal(), kResultCancel);
  EXPECT_EQ(parent.boxAnswer, kResultYes);
  EXPECT_EQ(parent.childResult, kResultOk);
  ASSERT_EQ(backend->messageBoxes().size(), 1u);
  EXPECT_EQ(backend->messageBoxes()[0].text, u"Replace it?");
  ASSERT_EQ(backend->dialogsShown().size(), 2u);
  EXPECT_NE(backend->dialogsShown()[0].instance, backend->dialogsShown()[1].instance);
  ASSERT_EQ(backend->dialogsEnded().size(), 2u);
  EXPECT_EQ(backend->dialogsEnded()[0].second, kResultOk);  // the child ends first
  EXPECT_EQ(backend->dialogsEnded()[0].first.Find(s::kName)->text, u"in the child");
  EXPECT_EQ(backend->dialogsEnded()[1].second, kResultCancel);
}

TEST(ModalLoopTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  ScriptedBackendScope backend;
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

TEST(ModalLoopTest, AMessageBoxAnswerItDoesNotOfferIsDeclined) {
  ScriptedBackendScope backend;
  backend->QueueMessageBoxAnswer(kResultOk);
  EXPECT_EQ(ShowMessageBox(u"x", u"c", kMessageBoxYesNo, nullptr), kResultNo);
}

}  // namespace
}  // namespace dialogs_test
