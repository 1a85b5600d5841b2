/*
 * Follows a document through the host's open, save, reload and close events and hands each to the
 * server session behind it. Opening ties the session to the host document by local path; later
 * events find it by that document, except the final close, which brings only a path. OnWillReload
 * leaves a mark that OnFileClosed takes.
 */
#include "plugin/shell/doc_event_handlers.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/webdav_session.h"
#include "plugin/shell/document_commands.h"
#include "plugin/shell/kept_copies_command.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

CSPDocInfo* SessionOf(host::DocumentHandle document) {
  return DocInfoList::Process().FindByHostDocument(document);
}

}  // namespace

void OnDocumentOpened(void*, host::DocumentHandle document) {
  host::HostWideText path;
  host::HostDoc::GetFilePath(document, path.handle());
  if (CSPDocInfo* session = DocInfoList::Process().FindByLocalPath(path.Value()))
    session->BindHostDocument(document);
}

void OnDocumentSaved(void*, host::DocumentHandle document, std::int32_t flag) {
  CSPDocInfo* session = SessionOf(document);
  if (session == nullptr) return;
  if (flag == 0) {
    session->NoteHostSave();
    SaveToServer(*session);
  } else {
    // This removes the session from the list, so it must not be used afterwards.
    DetachFromServer(*session);
  }
}

void OnBeforeClose(void*, host::DocumentHandle document) {
  if (CSPDocInfo* session = SessionOf(document)) OfferCheckInOnClose(*session);
}

void OnFileClosed(void*, const char16_t* path) {
  if (path == nullptr) return;
  CSPDocInfo* session = DocInfoList::Process().FindByLocalPath(path);
  if (session == nullptr) return;
  // Taking the mark also clears it: the session survives the close of a reload, and the next one
  // ends it.
  if (session->TakeKeepOnClose()) return;
  // Nobody else could edit the file until the lock ran out.
  if (session->IsWebDav()) WebDavLock(*session).Unlock(false);
  DocInfoList::Process().Remove(session);
}

int OnBeforeSave(void*, host::DocumentHandle document) {
  CSPDocInfo* session = SessionOf(document);
  // Once the save is refused, CheckOutBeforeSave is not called and no check-out is offered. It
  // accepts a null session and allows that save.
  const bool refused = RefuseSaveOfKeptCopy(document) || (session != nullptr && session->RefuseOfflineSave());
  const int allowed = refused ? 0 : CheckOutBeforeSave(session);
  // The host goes no further with a save stopped here: nothing is uploaded.
  if (allowed == 0 && document != nullptr)
    host::HostDoc::SetUploadOutcome(document, host::upload_outcome::kNothingSent);
  return allowed;
}

void OnWillReload(void*, host::DocumentHandle document) {
  if (CSPDocInfo* session = SessionOf(document)) session->KeepOnNextClose();
}

}  // namespace tarnwick
