#include "plugin/ui/document_dialogs.h"

#include "plugin/ui/check_in_dlg.h"
#include "plugin/ui/check_out_prompt_dlg.h"

namespace tarnwick {
namespace {

platform::dialogs::WindowId AsWindow(host::WindowHandle window) {
  return reinterpret_cast<platform::dialogs::WindowId>(window);
}

}  // namespace

CheckInAnswer RunCheckInDialog(std::int32_t major, std::int32_t minor, host::WindowHandle owner,
                               std::int32_t versioningMode) {
  CCheckInDlg dialog(major, minor, AsWindow(owner), versioningMode);
  CheckInAnswer answer;
  answer.result = dialog.DoModal();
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
  answer.openChoice = dialog.openChoice;
  return answer;
}

std::int32_t RunCheckOutPromptWhenSave(host::WindowHandle owner) {
  CCheckOutPromptWhenSaveDlg dialog(AsWindow(owner));
  return dialog.DoModal();
}

// The properties dialog comes with the property editors; until then the
// command loads the properties and ends.
std::int32_t RunDocumentPropertiesDialog(CSPDocInfo&, bool, host::WindowHandle) { return platform::dialogs::kIdCancel; }

}  // namespace tarnwick
