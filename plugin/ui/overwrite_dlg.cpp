/*
 * Asks whether to overwrite a changed server version, keep both files or save nothing, by mapping
 * the dialog's buttons to OverwriteChoice values and filling its labels from the string table.
 */
#include "plugin/ui/overwrite_dlg.h"

#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

namespace ids = res::overwrite;

}  // namespace

// Just two buttons are mapped to an answer; kDontSave is passed separately because it stands for
// every other way out.
COverwriteDlg::COverwriteDlg(std::u16string fileName, std::u16string keepBothName,
                             platform::dialogs::WindowId parent)
    : ChoiceDialog(res::kDlgOverwrite, parent, OverwriteChoice::kDontSave,
                   {{platform::dialogs::kIdOk, OverwriteChoice::kOverwrite},
                    {ids::kKeepBothButton, OverwriteChoice::kKeepBoth}}),
      fileName_(std::move(fileName)),
      keepBothName_(std::move(keepBothName)) {}

// The texts come from the string table, so that a translation of 1013
// reaches the dialog too.
void COverwriteDlg::FillTexts() {
  SetDlgItemText(ids::kQuestionLabel, LoadMessage(res::kStrAskOverwriteServerVersion));
  // With a known name the text says which file Keep Both creates; an empty name selects the
  // wording that has no place for one.
  SetDlgItemText(ids::kChoicesLabel,
                 keepBothName_.empty()
                     ? LoadMessage(res::kStrOverwriteChoices)
                     : FormatWithText(LoadMessage(res::kStrOverwriteChoicesNamed), keepBothName_));
  SetDlgItemText(ids::kFileNameEdit, fileName_);
}

OverwriteChoice AskOverwriteServerVersion(const std::u16string& fileName, const std::u16string& keepBothName,
                                          host::WindowHandle owner) {
  COverwriteDlg dialog(fileName, keepBothName, reinterpret_cast<platform::dialogs::WindowId>(owner));
  return dialog.Ask(OverwriteChoice::kDontSave);
}

}  // namespace tarnwick
