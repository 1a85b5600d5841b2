// The recent SharePoint files, as given to the host's recent-files list.
#pragma once

namespace tarnwick {

// Fills the host's "SharePoint" recent-files group from the settings
// (initialisation).
void LoadRecentFilesIntoHost();

}  // namespace tarnwick
