// DocumentDelegate: what the document operations ask of the code that
// drives them when they need the user or the module around them. A session
// decides when to ask and what to do with the answer; how the question is
// put (a dialog, a message box, a test's script) lives behind this
// interface, so the document layer itself never shows anything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "plugin/docs/document_choices.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPDocInfo;

// The icon a notice is shown with.
enum class NoticeIcon { kError, kWarning, kInformation };

// One message for the user: the string its text starts from (for who reads
// the notice rather than the text) and the text, ready for display.
struct DocumentNotice {
  std::uint32_t messageId = 0;
  std::u16string text;
  NoticeIcon icon = NoticeIcon::kError;
  host::WindowHandle owner = nullptr;  // null: the host's main window
};

// String `messageId` as it stands, with `icon`.
DocumentNotice PlainNotice(std::uint32_t messageId, NoticeIcon icon = NoticeIcon::kError,
                           host::WindowHandle owner = nullptr);
// String `messageId` with its first "%s" replaced by `text`.
DocumentNotice NoticeWithText(std::uint32_t messageId, const std::u16string& text,
                              NoticeIcon icon = NoticeIcon::kError, host::WindowHandle owner = nullptr);

// The answer about a kept local copy found at open.
enum class KeptCopyAnswer { kOpenKeptCopy, kOpenServerCopy, kKeepBoth, kCancel };

// The answer when the server's copy changed while the user edited it.
enum class ServerChangeAnswer { kOverwrite, kKeepBoth, kDontSave };

class DocumentDelegate {
 public:
  virtual ~DocumentDelegate() = default;

  // Tells the user `notice`; returns when the user has seen it.
  virtual void Tell(const DocumentNotice& notice) = 0;

  // Asks whether to open a document another user holds checked out (as a
  // copy that is not checked out); `question` names the document and,
  // when known, the holder. True for yes.
  virtual bool ConfirmOpenHeldByOther(const DocumentNotice& question) = 0;

  // Asks what to do with the kept copy at `keptPath` of `fileName`.
  virtual KeptCopyAnswer AskAboutKeptCopy(const std::u16string& fileName, const std::u16string& keptPath) = 0;

  // Asks whether to overwrite the server's changed version of `fileName`,
  // keep both (`keepBothName`: the file that makes, empty when unknown) or
  // save nothing.
  virtual ServerChangeAnswer AskAboutServerChange(const std::u16string& fileName,
                                                  const std::u16string& keepBothName) = 0;

  // The prompt at open of a document that may be checked out, read from
  // `source`; nothing when the user cancelled.
  virtual std::optional<OpenChoice> AskCheckOutAtOpen(const std::u16string& fileName,
                                                      const std::u16string& source) = 0;

  // Lets the user fill in the session's properties; true when the user
  // confirmed them.
  virtual bool EditProperties(CSPDocInfo& session) = 0;

  // Has the session's local copy opened in the host once the current host
  // call has returned.
  virtual void OpenLocalCopy(CSPDocInfo& session) = 0;

  // Records `address` as the newest file the user worked on.
  virtual void NoteRecentFile(const std::u16string& address) = 0;

  // Whether the known site of `authorityUrl` was marked as WebDAV only,
  // and marking it so (nothing when the site is not known).
  virtual bool IsWebDavSite(const std::u16string& authorityUrl) = 0;
  virtual void MarkWebDavSite(const std::u16string& authorityUrl) = 0;

  // A call from the host failed unexpectedly; the user is told in short.
  // Never throws.
  virtual void TellUnexpectedFailure() noexcept = 0;
};

// The delegate sessions use. Until one is installed nothing is told, every
// question is declined (no, cancel, save nothing) and nothing is opened.
DocumentDelegate& ProcessDocumentDelegate();

// Installs `delegate` as the process delegate; returns the previously
// installed one (null for the built-in one).
std::unique_ptr<DocumentDelegate> InstallDocumentDelegate(std::unique_ptr<DocumentDelegate> delegate);

}  // namespace tarnwick
