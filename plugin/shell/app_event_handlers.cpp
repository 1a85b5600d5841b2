#include "plugin/shell/app_event_handlers.h"

#include "plugin/shell/commands.h"

namespace tarnwick {

void OnLanguageChanged(void*) { RelabelCommandUI(); }

// Opening by address arrives with the document session.
void OnCommandLine(void*) {}

void OnRecentFilesChanged(void*) {}

int OpenUrlHandler(const char16_t*) { return 1; }

}  // namespace tarnwick
