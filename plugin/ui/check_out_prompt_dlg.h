// The two check-out prompts: at open, and before saving a document that
// is not checked out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/dialog.h"
#include "plugin/docs/document_choices.h"

namespace tarnwick {

class CCheckOutPromptDlg : public platform::dialogs::Dialog {
 public:
  CCheckOutPromptDlg(std::u16string fileName, std::u16string source, platform::dialogs::WindowId parent);

  // Valid after OK.
  OpenChoice openChoice = OpenChoice::kOpen;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;

 private:
  std::u16string fileName_;
  std::u16string source_;
};

class CCheckOutPromptWhenSaveDlg : public platform::dialogs::Dialog {
 public:
  explicit CCheckOutPromptWhenSaveDlg(platform::dialogs::WindowId parent);

 protected:
  bool OnInitDialog() override;
};

}  // namespace tarnwick
