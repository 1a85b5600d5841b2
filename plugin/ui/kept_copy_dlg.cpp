#include "plugin/ui/kept_copy_dlg.h"

#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/util/messages.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

namespace ids = res::kept_copy;

std::u16string HostCaption() {
  host::HostWideText caption;
  host::HostApp::GetCaption(caption.handle());
  return caption.Value();
}

}  // namespace

CKeptCopyDlg::CKeptCopyDlg(std::u16string fileName, std::u16string keptPath,
                           platform::dialogs::WindowId parent)
    : Dialog(res::kDlgKeptCopy, res::ModuleInstance(), parent),
      fileName_(std::move(fileName)),
      keptPath_(std::move(keptPath)) {}

bool CKeptCopyDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgKeptCopy);
  SetCaption(HostCaption());
  SetDlgItemText(ids::kFileNameEdit, fileName_);
  SetDlgItemText(ids::kKeptCopyEdit, keptPath_);
  return true;
}

void CKeptCopyDlg::OnOK() {
  choice = KeptCopyChoice::kOpenKeptCopy;
  EndDialog(platform::dialogs::kIdOk);
}

bool CKeptCopyDlg::OnCommand(const platform::dialogs::ControlEvent& event) {
  if (event.kind == platform::dialogs::ControlEventKind::kClicked &&
      (event.controlId == ids::kOpenServerCopyButton || event.controlId == ids::kKeepBothButton)) {
    choice = event.controlId == ids::kOpenServerCopyButton ? KeptCopyChoice::kOpenServerCopy
                                                           : KeptCopyChoice::kKeepBoth;
    EndDialog(platform::dialogs::kIdOk);
    return true;
  }
  return Dialog::OnCommand(event);
}

KeptCopyChoice AskAboutKeptCopy(const std::u16string& fileName, const std::u16string& keptPath,
                                host::WindowHandle owner) {
  CKeptCopyDlg dialog(fileName, keptPath, reinterpret_cast<platform::dialogs::WindowId>(owner));
  if (dialog.DoModal() != platform::dialogs::kIdOk) return KeptCopyChoice::kCancel;
  return dialog.choice;
}

}  // namespace tarnwick
