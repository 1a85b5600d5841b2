#include "plugin/ui/check_out_prompt_dlg.h"

#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

namespace ids = res::check_out_prompt;

std::u16string HostCaption() {
  host::HostWideText caption;
  host::HostApp::GetCaption(caption.handle());
  return caption.Value();
}

}  // namespace

CCheckOutPromptDlg::CCheckOutPromptDlg(std::u16string fileName, std::u16string source,
                                       platform::dialogs::WindowId parent)
    : Dialog(res::kDlgCheckOutPrompt, res::ModuleInstance(), parent),
      fileName_(std::move(fileName)),
      source_(std::move(source)) {}

bool CCheckOutPromptDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgCheckOutPrompt);
  SetCaption(HostCaption());
  SetDlgItemText(ids::kFileNameEdit, fileName_);
  SetDlgItemText(ids::kSourceEdit, source_);
  if (host::HostApp::UsesRibbon()) SetDlgItemText(ids::kTipLabel, LoadMessage(res::kStrCheckOutTipRibbon));
  return true;
}

// "Open", the default button (also Enter).
void CCheckOutPromptDlg::OnOK() {
  openChoice = OpenChoice::kOpen;
  EndDialog(platform::dialogs::kIdOk);
}

bool CCheckOutPromptDlg::OnCommand(const platform::dialogs::ControlEvent& event) {
  if (event.controlId == ids::kCheckOutAndOpenButton &&
      event.kind == platform::dialogs::ControlEventKind::kClicked) {
    openChoice = OpenChoice::kCheckOutAndOpen;
    EndDialog(platform::dialogs::kIdOk);
    return true;
  }
  return Dialog::OnCommand(event);
}

CCheckOutPromptWhenSaveDlg::CCheckOutPromptWhenSaveDlg(platform::dialogs::WindowId parent)
    : Dialog(res::kDlgCheckOutPromptWhenSave, res::ModuleInstance(), parent) {}

bool CCheckOutPromptWhenSaveDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgCheckOutPromptWhenSave);
  SetCaption(HostCaption());
  return true;
}

}  // namespace tarnwick
