#include "plugin/ui/choice_dlg.h"

#include <string>

#include "plugin/res/module_instance.h"
#include "plugin/util/messages.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

std::u16string HostCaption() {
  host::HostWideText caption;
  host::HostApp::GetCaption(caption.handle());
  return caption.Value();
}

}  // namespace

QuestionDialog::QuestionDialog(std::uint32_t templateId, platform::dialogs::WindowId parent)
    : Dialog(templateId, res::ModuleInstance(), parent) {}

bool QuestionDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), static_cast<std::uint16_t>(templateId()));
  SetCaption(HostCaption());
  FillTexts();
  return true;
}

}  // namespace tarnwick
