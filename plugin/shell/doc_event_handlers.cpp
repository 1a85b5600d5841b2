#include "plugin/shell/doc_event_handlers.h"

namespace tarnwick {

// Documents become SharePoint documents with the document session; until
// then every document is local and every event passes through.
void OnDocumentOpened(void*, host::DocumentHandle) {}
void OnDocumentSaved(void*, host::DocumentHandle, std::int32_t) {}
void OnBeforeClose(void*, host::DocumentHandle) {}
void OnFileClosed(void*, const char16_t*) {}
int OnBeforeSave(void*, host::DocumentHandle) { return 1; }
void OnWillReload(void*, host::DocumentHandle) {}

}  // namespace tarnwick
