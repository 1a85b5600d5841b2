// The question at open when a kept local copy of the document exists:
// open the kept copy, open the server's copy (removing the kept one), or
// open the server's copy and keep both.
#pragma once

#include <string>

#include "plugin/ui/choice_dlg.h"
#include "sdk/host_api.h"

namespace tarnwick {

enum class KeptCopyChoice { kOpenKeptCopy, kOpenServerCopy, kKeepBoth, kCancel };

// "Open My Kept Copy" is the default button (also Enter).
class CKeptCopyDlg : public ChoiceDialog<KeptCopyChoice> {
 public:
  CKeptCopyDlg(std::u16string fileName, std::u16string keptPath, platform::dialogs::WindowId parent);

 protected:
  void FillTexts() override;

 private:
  std::u16string fileName_;
  std::u16string keptPath_;
};

// Runs the question for the document `fileName` and its kept copy at
// `keptPath`; the end of input or the close box answer kCancel.
KeptCopyChoice AskAboutKeptCopy(const std::u16string& fileName, const std::u16string& keptPath,
                                host::WindowHandle owner);

}  // namespace tarnwick
