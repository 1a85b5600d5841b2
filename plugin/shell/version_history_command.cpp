/*
 * Loads a document's versions, lets the user choose one, and opens it in a separate session or
 * restores it on the server. RunVersionHistoryCommand goes through these steps in order and hands
 * the chosen entry to one of two helpers. Leaving the dialog without a choice changes no document.
 */
#include "plugin/shell/version_history_command.h"

#include <memory>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/soap_call.h"
#include "plugin/docs/version_history.h"
#include "plugin/net/http_downloader.h"
#include "plugin/res/string_ids.h"
#include "plugin/shell/message_view.h"
#include "plugin/ui/version_history_dlg.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

// A session of its own for the version: it is never checked out, and its
// saves are refused, so nothing of it reaches the server.
void OpenVersionReadOnly(const CSPDocInfo& document, const VersionEntry& version) {
  if (!EnsureMessageWindow()) return;
  DocInfoList& list = DocInfoList::Process();
  // A version that already has a session is brought to the front instead of being registered
  // twice.
  if (CSPDocInfo* existing = list.FindByUrl(DecodedDocumentUrl(version.url))) {
    existing->ActivateView();
    return;
  }
  auto created = std::make_unique<CSPDocInfo>(version.url, document.GetWebServices().formsSignIn(),
                                              document.GetWebServices().secure());
  CSPDocInfo* session = created.get();
  // Marked before registration and opening, so the session is never listed as an ordinary
  // document. A non-empty label also makes CanShowVersionHistory refuse it.
  session->MarkReadOnlyVersion(version.label);
  session->AdoptWebUrl(document.GetWebUrl());
  list.Register(std::move(created));
  bool opened = false;
  try {
    opened = session->StartOpen(false) >= 0;
  } catch (...) {
    opened = false;
  }
  // A negative result and an exception both count as failure. The list owns the session by now and
  // may have dropped it during the attempt, so membership is checked before removal.
  if (!opened && list.Contains(session)) list.Remove(session);
}

void RestoreVersion(CSPDocInfo& session, const VersionEntry& version) {
  if (version.current) return;
  // Unsaved changes stop the restore before the question is asked; a session with no host document
  // has none to check.
  if (session.GetHostDocument() != nullptr && host::HostDoc::IsModified(session.GetHostDocument())) {
    ShowMessageBox(LoadMessage(res::kStrRestoreNeedsSave), {}, kMbIconExclamation, nullptr);
    return;
  }
  const std::u16string question = FormatWithText(
      FormatWithText(LoadMessage(res::kStrAskRestoreVersion), version.label), session.GetLeafName());
  if (ShowMessageBox(question, {}, kMbYesNo | kMbIconQuestion, nullptr) != kIdYes) return;
  VersionOperations(session).RestoreVersion(version.label);
}

}  // namespace

bool CanShowVersionHistory(const CSPDocInfo& session) {
  const std::int32_t state = session.GetDownloadState();
  // Only a mode known to be off hides the command.
  return session.GetReadOnlyVersion().empty() && state >= kDownloadCompleted &&
         session.GetVersioningMode() != VersioningMode::kOff;
}

void RunVersionHistoryCommand(CSPDocInfo& session) {
  std::vector<VersionEntry> versions;
  bool keepsVersions = false;
  {
    // The block ends the busy cursor before the dialog appears.
    BusyCursor busy;
    if (!VersionOperations(session).LoadVersionList(versions, keepsVersions)) return;
  }
  // This does not end the command: whatever versions were read are still offered.
  if (!keepsVersions) session.NoteVersioningOff();
  const VersionChoice choice = ChooseVersion(versions, host::HostApp::GetMainWindow());
  if (choice.version == nullptr) return;
  if (choice.action == VersionAction::kOpen) {
    // The current version is the document that is open.
    if (choice.version->current) {
      session.ActivateView();
    } else {
      OpenVersionReadOnly(session, *choice.version);
    }
  } else if (choice.action == VersionAction::kRestore) {
    RestoreVersion(session, *choice.version);
  }
}

}  // namespace tarnwick
