#include "plugin/ui/overwrite_dlg.h"

#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

namespace ids = res::overwrite;

std::u16string HostCaption() {
  host::HostWideText caption;
  host::HostApp::GetCaption(caption.handle());
  return caption.Value();
}

}  // namespace

COverwriteDlg::COverwriteDlg(std::u16string fileName, std::u16string keepBothName,
                             platform::dialogs::WindowId parent)
    : Dialog(res::kDlgOverwrite, res::ModuleInstance(), parent),
      fileName_(std::move(fileName)),
      keepBothName_(std::move(keepBothName)) {}

bool COverwriteDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgOverwrite);
  SetCaption(HostCaption());
  // The texts come from the string table, so that a translation of 1013
  // reaches the dialog too.
  SetDlgItemText(ids::kQuestionLabel, LoadMessage(res::kStrAskOverwriteServerVersion));
  SetDlgItemText(ids::kChoicesLabel,
                 keepBothName_.empty()
                     ? LoadMessage(res::kStrOverwriteChoices)
                     : FormatWithText(LoadMessage(res::kStrOverwriteChoicesNamed), keepBothName_));
  SetDlgItemText(ids::kFileNameEdit, fileName_);
  return true;
}

void COverwriteDlg::OnOK() {
  choice = OverwriteChoice::kOverwrite;
  EndDialog(platform::dialogs::kIdOk);
}

bool COverwriteDlg::OnCommand(const platform::dialogs::ControlEvent& event) {
  if (event.kind == platform::dialogs::ControlEventKind::kClicked &&
      event.controlId == ids::kKeepBothButton) {
    choice = OverwriteChoice::kKeepBoth;
    EndDialog(platform::dialogs::kIdOk);
    return true;
  }
  return Dialog::OnCommand(event);
}

OverwriteChoice AskOverwriteServerVersion(const std::u16string& fileName, const std::u16string& keepBothName,
                                          host::WindowHandle owner) {
  COverwriteDlg dialog(fileName, keepBothName, reinterpret_cast<platform::dialogs::WindowId>(owner));
  if (dialog.DoModal() != platform::dialogs::kIdOk) return OverwriteChoice::kDontSave;
  return dialog.choice;
}

}  // namespace tarnwick
