#include "plugin/ui/dialog_document_delegate.h"

#include "plugin/ui/document_dialogs.h"
#include "plugin/ui/kept_copy_dlg.h"
#include "plugin/ui/overwrite_dlg.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

std::uint32_t IconStyle(NoticeIcon icon) {
  switch (icon) {
    case NoticeIcon::kWarning:
      return kMbIconExclamation;
    case NoticeIcon::kInformation:
      return kMbIconInformation;
    case NoticeIcon::kError:
      break;
  }
  return kMbIconError;
}

KeptCopyAnswer ToAnswer(KeptCopyChoice choice) {
  switch (choice) {
    case KeptCopyChoice::kOpenKeptCopy:
      return KeptCopyAnswer::kOpenKeptCopy;
    case KeptCopyChoice::kOpenServerCopy:
      return KeptCopyAnswer::kOpenServerCopy;
    case KeptCopyChoice::kKeepBoth:
      return KeptCopyAnswer::kKeepBoth;
    case KeptCopyChoice::kCancel:
      break;
  }
  return KeptCopyAnswer::kCancel;
}

ServerChangeAnswer ToAnswer(OverwriteChoice choice) {
  switch (choice) {
    case OverwriteChoice::kOverwrite:
      return ServerChangeAnswer::kOverwrite;
    case OverwriteChoice::kKeepBoth:
      return ServerChangeAnswer::kKeepBoth;
    case OverwriteChoice::kDontSave:
      break;
  }
  return ServerChangeAnswer::kDontSave;
}

}  // namespace

void DialogDocumentDelegate::Tell(const DocumentNotice& notice) {
  ShowMessageBox(notice.text, {}, kMbOk | IconStyle(notice.icon), notice.owner);
}

bool DialogDocumentDelegate::ConfirmOpenHeldByOther(const DocumentNotice& question) {
  return ShowMessageBox(question.text, {}, kMbYesNo | kMbIconQuestion, question.owner) == kIdYes;
}

KeptCopyAnswer DialogDocumentDelegate::AskAboutKeptCopy(const std::u16string& fileName,
                                                        const std::u16string& keptPath) {
  return ToAnswer(tarnwick::AskAboutKeptCopy(fileName, keptPath, host::HostApp::GetMainWindow()));
}

ServerChangeAnswer DialogDocumentDelegate::AskAboutServerChange(const std::u16string& fileName,
                                                                const std::u16string& keepBothName) {
  return ToAnswer(AskOverwriteServerVersion(fileName, keepBothName, host::HostApp::GetMainWindow()));
}

std::optional<OpenChoice> DialogDocumentDelegate::AskCheckOutAtOpen(const std::u16string& fileName,
                                                                    const std::u16string& source) {
  const CheckOutPromptAnswer answer = RunCheckOutPrompt(fileName, source, host::HostApp::GetMainWindow());
  if (answer.result != kIdOk) return std::nullopt;
  return answer.openChoice;
}

}  // namespace tarnwick
