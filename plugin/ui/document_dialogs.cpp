#include "plugin/ui/document_dialogs.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/check_in_dlg.h"
#include "plugin/ui/check_out_prompt_dlg.h"
#include "plugin/ui/doc_property_dlg.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

platform::dialogs::WindowId AsWindow(host::WindowHandle window) {
  return reinterpret_cast<platform::dialogs::WindowId>(window);
}

}  // namespace

CheckInAnswer RunCheckInDialog(std::int32_t major, std::int32_t minor, host::WindowHandle owner,
                               VersioningMode versioningMode) {
  CCheckInDlg dialog(major, minor, AsWindow(owner), versioningMode);
  CheckInAnswer answer;
  answer.result = dialog.DoModal();
  // After any result but OK the answer keeps its defaults: a major check-in, no comment, not kept
  // checked out.
  if (answer.result == platform::dialogs::kIdOk) {
    answer.checkInType = dialog.checkInType;
    answer.comment = dialog.comment;
    answer.keepCheckedOut = dialog.keepCheckedOut;
  }
  return answer;
}

CheckOutPromptAnswer RunCheckOutPrompt(const std::u16string& fileName, const std::u16string& source,
                                       host::WindowHandle owner) {
  CCheckOutPromptDlg dialog(fileName, source, AsWindow(owner));
  CheckOutPromptAnswer answer;
  answer.result = dialog.DoModal();
  answer.openChoice = dialog.choice;
  return answer;
}

std::int32_t RunCheckOutPromptWhenSave(host::WindowHandle owner) {
  CCheckOutPromptWhenSaveDlg dialog(AsWindow(owner));
  return dialog.DoModal();
}

std::int32_t RunDocumentPropertiesDialog(CSPDocInfo& session, bool applyDefaults, host::WindowHandle owner) {
  CDocPropertyDlg dialog(session, AsWindow(owner), applyDefaults);
  dialog.SetProperties(session.GetMetadata());
  return dialog.DoModal();
}

std::int32_t RunPropertiesBeforeUpload(CSPDocInfo& session, host::WindowHandle owner, bool applyDefaults) {
  // Defaults only the first time: a later round must not overwrite what
  // the user entered in the rounds before.
  for (;;) {
    if (RunDocumentPropertiesDialog(session, applyDefaults, owner) != platform::dialogs::kIdOk) {
      return platform::dialogs::kIdCancel;
    }
    // The dialog edits the session's property objects in place, so nothing has to be copied back
    // before this check.
    if (!session.IsRequiredMetadataMissing()) return platform::dialogs::kIdOk;
    ShowError(res::kStrRequiredPropertiesMissing);
    applyDefaults = false;
  }
}

}  // namespace tarnwick
