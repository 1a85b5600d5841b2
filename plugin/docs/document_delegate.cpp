/*
 * Keeps the process's one delegate and builds the notices handed to it. ProcessDocumentDelegate
 * looks up the installed pointer afresh on each call and falls back to a static declining object
 * when it is null, so callers get a usable reference either way. InstallDocumentDelegate swaps
 * that same pointer, so a change shows at the next lookup.
 */
#include "plugin/docs/document_delegate.h"

#include <utility>

#include "plugin/util/message_text.h"

namespace tarnwick {
namespace {

// Stands in until the module installs its own: with nobody to ask, every
// question is declined.
class DecliningDocumentDelegate final : public DocumentDelegate {
 public:
  void Tell(const DocumentNotice&) override {}
  bool ConfirmOpenHeldByOther(const DocumentNotice&) override { return false; }
  KeptCopyAnswer AskAboutKeptCopy(const std::u16string&, const std::u16string&) override {
    return KeptCopyAnswer::kCancel;
  }
  ServerChangeAnswer AskAboutServerChange(const std::u16string&, const std::u16string&) override {
    return ServerChangeAnswer::kDontSave;
  }
  std::optional<OpenChoice> AskCheckOutAtOpen(const std::u16string&, const std::u16string&) override {
    return std::nullopt;
  }
  bool EditProperties(CSPDocInfo&) override { return false; }
  void OpenLocalCopy(CSPDocInfo&) override {}
  void NoteRecentFile(const std::u16string&) override {}
  bool IsWebDavSite(const std::u16string&) override { return false; }
  void MarkWebDavSite(const std::u16string&) override {}
  void TellUnexpectedFailure() noexcept override {}
};

// A function-local static is built on first use, so a delegate can be installed even while other
// files' statics are still being initialised.
std::unique_ptr<DocumentDelegate>& InstalledDelegate() {
  static std::unique_ptr<DocumentDelegate> installed;
  return installed;
}

}  // namespace

DocumentNotice PlainNotice(std::uint32_t messageId, NoticeIcon icon, host::WindowHandle owner) {
  return DocumentNotice{messageId, LoadMessage(messageId), icon, owner};
}

DocumentNotice NoticeWithText(std::uint32_t messageId, const std::u16string& text, NoticeIcon icon,
                              host::WindowHandle owner) {
  return DocumentNotice{messageId, FormatWithText(LoadMessage(messageId), text), icon, owner};
}

// Look the delegate up for each use rather than storing the reference: it dangles once a replaced
// delegate is destroyed.
DocumentDelegate& ProcessDocumentDelegate() {
  static DecliningDocumentDelegate declining;
  std::unique_ptr<DocumentDelegate>& installed = InstalledDelegate();
  return installed ? *installed : static_cast<DocumentDelegate&>(declining);
}

std::unique_ptr<DocumentDelegate> InstallDocumentDelegate(std::unique_ptr<DocumentDelegate> delegate) {
  // Passing null brings the declining delegate back; the former one dies if the caller drops the
  // result.
  return std::exchange(InstalledDelegate(), std::move(delegate));
}

}  // namespace tarnwick
