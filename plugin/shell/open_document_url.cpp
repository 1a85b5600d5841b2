/*
 * Starts the open of one address. Sessions are looked up by the decoded address, while a new one
 * is created with the address as given. A new session joins the list before it is prepared, and
 * leaves it again if the open fails.
 */
#include "plugin/shell/open_document_url.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/soap_call.h"
#include "plugin/shell/message_view.h"

namespace tarnwick {

namespace {

// A session registered ahead of its open (Save As's copy) that never got a
// document goes with the failed open.
void DropUnopened(DocInfoList& list, CSPDocInfo* session) {
  if (session != nullptr && session->GetHostDocument() == nullptr && list.Contains(session))
    list.Remove(session);
}

}  // namespace

void OpenDocumentUrl(const std::u16string& address, bool formsAuth) {
  DocInfoList& list = DocInfoList::Process();
  if (!EnsureMessageWindow()) {
    DropUnopened(list, list.FindByUrl(DecodedDocumentUrl(address)));
    return;
  }
  ShowBusyCursor();
  if (CSPDocInfo* existing = list.FindByUrl(DecodedDocumentUrl(address))) {
    // Prepare runs only for a session that has a downloader; one without goes straight to
    // StartOpen.
    if (!existing->HasDownloader() || existing->Prepare()) {
      existing->StartOpen(true);
    } else {
      DropUnopened(list, existing);
    }
  } else {
    auto created = std::make_unique<CSPDocInfo>(address, formsAuth, false);
    CSPDocInfo* session = created.get();
    list.Register(std::move(created));
    bool opened = false;
    try {
      opened = session->Prepare() && session->StartOpen(false) >= 0;
    } catch (...) {
      opened = false;
    }
    // A false Prepare, a negative StartOpen and an exception all end here. The list is asked first
    // because the session may have left it during those calls.
    if (!opened && list.Contains(session)) list.Remove(session);
  }
  ShowNormalCursor();
}

}  // namespace tarnwick
