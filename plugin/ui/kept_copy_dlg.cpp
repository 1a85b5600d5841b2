#include "plugin/ui/kept_copy_dlg.h"

#include "plugin/res/resource_ids.h"

namespace tarnwick {
namespace {

namespace ids = res::kept_copy;

}  // namespace

CKeptCopyDlg::CKeptCopyDlg(std::u16string fileName, std::u16string keptPath,
                           platform::dialogs::WindowId parent)
    : ChoiceDialog(res::kDlgKeptCopy, parent, KeptCopyChoice::kCancel,
                   {{platform::dialogs::kIdOk, KeptCopyChoice::kOpenKeptCopy},
                    {ids::kOpenServerCopyButton, KeptCopyChoice::kOpenServerCopy},
                    {ids::kKeepBothButton, KeptCopyChoice::kKeepBoth}}),
      fileName_(std::move(fileName)),
      keptPath_(std::move(keptPath)) {}

void CKeptCopyDlg::FillTexts() {
  SetDlgItemText(ids::kFileNameEdit, fileName_);
  SetDlgItemText(ids::kKeptCopyEdit, keptPath_);
}

KeptCopyChoice AskAboutKeptCopy(const std::u16string& fileName, const std::u16string& keptPath,
                                host::WindowHandle owner) {
  CKeptCopyDlg dialog(fileName, keptPath, reinterpret_cast<platform::dialogs::WindowId>(owner));
  return dialog.Ask(KeptCopyChoice::kCancel);
}

}  // namespace tarnwick
