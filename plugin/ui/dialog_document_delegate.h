// The dialog half of the module's DocumentDelegate: the host's message
// boxes, the kept copy and overwrite questions and the check-out prompt.
// What reaches the module's shell (the properties command, the message
// view, the stores) is the shell's to add.
#pragma once

#include "plugin/docs/document_delegate.h"

namespace tarnwick {

class DialogDocumentDelegate : public DocumentDelegate {
 public:
  // The notice's text in the host's message box, OK only.
  void Tell(const DocumentNotice& notice) override;
  // A Yes/No message box with the question icon.
  bool ConfirmOpenHeldByOther(const DocumentNotice& question) override;
  // The kept copy dialog, owned by the main window.
  KeptCopyAnswer AskAboutKeptCopy(const std::u16string& fileName, const std::u16string& keptPath) override;
  // The overwrite dialog, owned by the main window.
  ServerChangeAnswer AskAboutServerChange(const std::u16string& fileName,
                                          const std::u16string& keepBothName) override;
  // The check-out prompt, owned by the main window.
  std::optional<OpenChoice> AskCheckOutAtOpen(const std::u16string& fileName,
                                              const std::u16string& source) override;
};

}  // namespace tarnwick
