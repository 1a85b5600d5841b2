#include "plugin/shell/app_event_handlers.h"

#include "plugin/shell/commands.h"
#include "plugin/shell/recent_file_store.h"

namespace tarnwick {

void OnLanguageChanged(void*) { RelabelCommandUI(); }

// Opening by address arrives with the document session.
void OnCommandLine(void*) {}

void OnRecentFilesChanged(void*) { RecentFileStore::Process().OnRecentFilesChanged(); }

int OpenUrlHandler(const char16_t*) { return 1; }

}  // namespace tarnwick
