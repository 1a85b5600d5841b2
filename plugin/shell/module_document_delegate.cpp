/*
 * Serves the document layer's requests from the shell: it opens local copies by posting to the
 * message window and keeps recent files and site kinds in the process's stores. It holds no state
 * of its own, so each call looks up the application or store afresh.
 */
#include "plugin/shell/module_document_delegate.h"

#include "plugin/shell/document_commands.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/message_view.h"
#include "plugin/shell/recent_file_store.h"
#include "plugin/shell/site_store.h"
#include "plugin/shell/tarnwick_app.h"
#include "plugin/ui/dialog_document_delegate.h"

namespace tarnwick {
namespace {

class ModuleDocumentDelegate final : public DialogDocumentDelegate {
 public:
  bool EditProperties(CSPDocInfo& session) override { return EditDocumentProperties(session) == 1; }

  void OpenLocalCopy(CSPDocInfo& session) override {
    // Only posts the pointer, so this returns before the file is opened; OnOpenLocalCopy checks it
    // against the session list before using it. With no message window, nothing is posted.
    CTarnwickApp& app = TheApp();
    if (app.messageView) app.messageView->PostOpenLocalCopy(&session);
  }

  void NoteRecentFile(const std::u16string& address) override {
    RecentFileStore::Process().Add(address, false);
  }

  bool IsWebDavSite(const std::u16string& authorityUrl) override {
    const SiteStore& sites = SiteStore::Process();
    const std::u16string site = sites.SiteFor(authorityUrl);
    return !site.empty() && sites.IsWebDavSite(site);
  }

  void MarkWebDavSite(const std::u16string& authorityUrl) override {
    SiteStore& sites = SiteStore::Process();
    const std::u16string site = sites.SiteFor(authorityUrl);
    // When SiteFor gives no site, nothing is marked, just as IsWebDavSite answers false.
    if (!site.empty()) sites.MarkWebDavSite(site, true);
  }

  void TellUnexpectedFailure() noexcept override { ReportFailedHostEntry(HostEntryKind::kUserAction); }
};

}  // namespace

std::unique_ptr<DocumentDelegate> MakeModuleDocumentDelegate() {
  return std::make_unique<ModuleDocumentDelegate>();
}

}  // namespace tarnwick
