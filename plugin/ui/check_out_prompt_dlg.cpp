#include "plugin/ui/check_out_prompt_dlg.h"

#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "sdk/host_api.h"

namespace tarnwick {
namespace {

namespace ids = res::check_out_prompt;

}  // namespace

CCheckOutPromptDlg::CCheckOutPromptDlg(std::u16string fileName, std::u16string source,
                                       platform::dialogs::WindowId parent)
    : ChoiceDialog(res::kDlgCheckOutPrompt, parent, OpenChoice::kOpen,
                   {{platform::dialogs::kIdOk, OpenChoice::kOpen},
                    {ids::kCheckOutAndOpenButton, OpenChoice::kCheckOutAndOpen}}),
      fileName_(std::move(fileName)),
      source_(std::move(source)) {}

void CCheckOutPromptDlg::FillTexts() {
  SetDlgItemText(ids::kFileNameEdit, fileName_);
  SetDlgItemText(ids::kSourceEdit, source_);
  if (host::HostApp::UsesRibbon()) SetDlgItemText(ids::kTipLabel, LoadMessage(res::kStrCheckOutTipRibbon));
}

CCheckOutPromptWhenSaveDlg::CCheckOutPromptWhenSaveDlg(platform::dialogs::WindowId parent)
    : QuestionDialog(res::kDlgCheckOutPromptWhenSave, parent) {}

}  // namespace tarnwick
