// The question at open when a kept local copy of the document exists:
// open the kept copy, open the server's copy (removing the kept one), or
// open the server's copy and keep both.
#pragma once

#include <string>

#include "platform/dialogs/dialog.h"
#include "sdk/host_api.h"

namespace tarnwick {

enum class KeptCopyChoice { kOpenKeptCopy, kOpenServerCopy, kKeepBoth, kCancel };

class CKeptCopyDlg : public platform::dialogs::Dialog {
 public:
  CKeptCopyDlg(std::u16string fileName, std::u16string keptPath, platform::dialogs::WindowId parent);

  KeptCopyChoice choice = KeptCopyChoice::kCancel;

 protected:
  bool OnInitDialog() override;
  // "Open My Kept Copy", the default button (also Enter).
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;

 private:
  std::u16string fileName_;
  std::u16string keptPath_;
};

// Runs the question for the document `fileName` and its kept copy at
// `keptPath`; the end of input or the close box answer kCancel.
KeptCopyChoice AskAboutKeptCopy(const std::u16string& fileName, const std::u16string& keptPath,
                                host::WindowHandle owner);

}  // namespace tarnwick
