// The two check-out prompts: at open, and before saving a document that
// is not checked out.
#pragma once

#include <string>

#include "plugin/docs/document_choices.h"
#include "plugin/ui/choice_dlg.h"

namespace tarnwick {

// "Check Out and Open", "Open" (the default button, also Enter) or Cancel;
// `choice` stays kOpen unless the user checks out.
class CCheckOutPromptDlg : public ChoiceDialog<OpenChoice> {
 public:
  CCheckOutPromptDlg(std::u16string fileName, std::u16string source, platform::dialogs::WindowId parent);

 protected:
  void FillTexts() override;

 private:
  std::u16string fileName_;
  std::u16string source_;
};

// OK or Cancel.
class CCheckOutPromptWhenSaveDlg : public QuestionDialog {
 public:
  explicit CCheckOutPromptWhenSaveDlg(platform::dialogs::WindowId parent);
};

}  // namespace tarnwick
