#include "plugin/shell/message_view.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/soap_call.h"
#include "plugin/shell/current_location.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/recent_file_store.h"
#include "plugin/shell/tarnwick_app.h"

namespace tarnwick {

bool CMessageView::CreateView() {
  auto parent = reinterpret_cast<platform::dialogs::WindowId>(host::HostApp::GetMainWindow());
  return Create(parent, u"MessageWnd", 0, false);
}

bool CMessageView::PostOpenLocalCopy(CSPDocInfo* session) {
  return Post(kOpenLocalCopyMessage, reinterpret_cast<std::uintptr_t>(session), 0);
}

// Called from the window layer's message pump, inside a host command.
void CMessageView::HandleMessage(const platform::dialogs::WindowMessage& message) {
  if (message.message != kOpenLocalCopyMessage) return;
  RunHostEntry(HostEntryKind::kUserAction,
               [&] { OnOpenLocalCopy(reinterpret_cast<CSPDocInfo*>(message.first)); });
}

bool EnsureMessageWindow() {
  CTarnwickApp& app = TheApp();
  if (app.messageView) return true;
  // Stored in the application only after the window was created, so a failure leaves messageView
  // empty and the next call tries again.
  auto view = std::make_unique<CMessageView>();
  if (!view->CreateView()) return false;
  app.messageView = std::move(view);
  return true;
}

void OnOpenLocalCopy(CSPDocInfo* session) {
  if (session != nullptr && DocInfoList::Process().Contains(session)) {
    const std::u16string path = session->GetLocalPath();
    host::DocumentHandle document = host::HostDoc::OpenFile(path.c_str(), u"", 1, 0);
    if (document != nullptr) {
      session->BindHostDocument(document);
      // The address as requested: a decoded one would not name the same
      // file when opened again ("#", "%").
      // A version looked at is no document to come back to.
      if (session->GetReadOnlyVersion().empty()) {
        CurrentLocation::Process().Record(session->GetRequestUrl());
        RecentFileStore::Process().Add(session->GetRequestUrl(), false);
      }
    } else {
      session->MarkDiscardOnRegister();
      DocInfoList::Process().Remove(session);
    }
  }
  ShowNormalCursor();
}

}  // namespace tarnwick
