#include "platform/dialogs/dialog_backend.h"

#include <utility>

namespace platform::dialogs {
namespace {

// Answers for a process where nobody can answer.
class DecliningBackend final : public DialogBackend {
 public:
  std::optional<DialogAction> NextDialogAction(const DialogView&) override { return std::nullopt; }
  void RefuseDialogAction(const DialogView&, std::string_view) override {}
  void DialogEnded(const DialogView&, std::int32_t) override {}
  std::int32_t ShowMessageBox(const MessageBoxView& box) override { return MessageBoxDeclined(box.style); }
  CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView&) override { return {}; }
};

std::unique_ptr<DialogBackend>& Installed() {
  // A local static is built on first use, so installing works even during other files' static
  // initialisation.
  static std::unique_ptr<DialogBackend> backend;
  return backend;
}

}  // namespace

// The reference lasts only as long as the installed backend: keep none across
// InstallDialogBackend, whose caller then owns the old one.
DialogBackend& CurrentDialogBackend() {
  static DecliningBackend declining;
  std::unique_ptr<DialogBackend>& installed = Installed();
  if (installed) return *installed;
  return declining;
}

std::unique_ptr<DialogBackend> InstallDialogBackend(std::unique_ptr<DialogBackend> backend) {
  return std::exchange(Installed(), std::move(backend));
}

std::int32_t ShowMessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style,
                            WindowId owner) {
  MessageBoxView box;
  box.text = std::u16string(text);
  box.caption = std::u16string(caption);
  box.style = style;
  box.owner = owner;
  const std::int32_t result = CurrentDialogBackend().ShowMessageBox(box);
  // An answer the box does not offer becomes the declined one: 2 (Cancel) to a Yes/No box returns
  // 7 (No).
  return MessageBoxOffers(style, result) ? result : MessageBoxDeclined(style);
}

CredentialPromptAnswer ShowCredentialPrompt(const CredentialPromptView& prompt) {
  return CurrentDialogBackend().ShowCredentialPrompt(prompt);
}

}  // namespace platform::dialogs
