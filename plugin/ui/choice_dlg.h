// The questions a document command asks in a dialog of its own (the
// check-out prompts, the kept copy, the overwrite question): each is a
// template of the module, translated, under the host's caption, and most
// are answered by pressing one of a few buttons.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dialogs/dialog.h"

namespace tarnwick {

class QuestionDialog : public platform::dialogs::Dialog {
 public:
  // The dialog of template `templateId` of the module, owned by `parent`.
  QuestionDialog(std::uint32_t templateId, platform::dialogs::WindowId parent);

 protected:
  // Translates the template and gives the dialog the host's caption, then
  // lets the question fill in its own texts.
  bool OnInitDialog() final;
  // The texts this question shows beyond its template's; none by default.
  virtual void FillTexts() {}
};

// A question whose buttons each stand for one `Choice`: pressing one of
// them (OK among them, and Enter where OK is the template's default
// button) records its choice and ends the dialog with OK. Cancel, Esc, the
// close box and the end of input end it with Cancel and record nothing.
template <typename Choice>
class ChoiceDialog : public QuestionDialog {
 public:
  struct Answer {
    std::uint32_t buttonId;
    Choice choice;
  };

  // `unanswered`: the choice until a button is pressed. `answers`: each
  // button and its choice, OK's (platform::dialogs::kIdOk) among them.
  ChoiceDialog(std::uint32_t templateId, platform::dialogs::WindowId parent, Choice unanswered,
               std::vector<Answer> answers)
      : QuestionDialog(templateId, parent), choice(unanswered), answers_(std::move(answers)) {}

  // The choice of the button pressed; `unanswered` until then.
  Choice choice;

  // Runs the question: the choice of the button pressed, or `cancelled`
  // when the dialog ended otherwise.
  Choice Ask(Choice cancelled) { return DoModal() == platform::dialogs::kIdOk ? choice : cancelled; }

 protected:
  void OnOK() override { Answered(platform::dialogs::kIdOk); }

  bool OnCommand(const platform::dialogs::ControlEvent& event) override {
    // OK goes the framework's way, through OnOK.
    if (event.kind == platform::dialogs::ControlEventKind::kClicked &&
        event.controlId != platform::dialogs::kIdOk && Answered(event.controlId)) {
      return true;
    }
    return QuestionDialog::OnCommand(event);
  }

 private:
  // Records the choice of `buttonId` and ends the dialog; false when the
  // button answers nothing.
  bool Answered(std::uint32_t buttonId) {
    for (const Answer& answer : answers_) {
      if (answer.buttonId != buttonId) continue;
      choice = answer.choice;
      EndDialog(platform::dialogs::kIdOk);
      return true;
    }
    return false;
  }

  std::vector<Answer> answers_;
};

}  // namespace tarnwick
