#include "plugin/shell/open_document_url.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/soap_call.h"
#include "plugin/shell/message_view.h"

namespace tarnwick {

void OpenDocumentUrl(const std::u16string& address, bool formsAuth) {
  if (!EnsureMessageWindow()) return;
  ShowBusyCursor();
  DocInfoList& list = DocInfoList::Process();
  if (CSPDocInfo* existing = list.FindByUrl(DecodedDocumentUrl(address))) {
    if (!existing->downloader || existing->Prepare()) existing->StartOpen(true);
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
    if (!opened && list.Contains(session)) list.Remove(session);
  }
  ShowNormalCursor();
}

}  // namespace tarnwick
