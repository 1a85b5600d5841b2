// Handlers of the application-event record and the plug-in manager.
#pragma once

namespace tarnwick {

// The host's UI language changed: relabel the commands.
void OnLanguageChanged(void* clientData);

// The host's command line is ready (or a second instance forwarded one).
void OnCommandLine(void* clientData);

// The host's recent-files list changed.
void OnRecentFilesChanged(void* clientData);

// Opens a SharePoint file by its address; a null address does nothing.
// Always answers 1.
int OpenUrlHandler(const char16_t* address);

}  // namespace tarnwick
