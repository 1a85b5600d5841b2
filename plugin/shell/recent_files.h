// The recent SharePoint files, as given to the host's recent-files list.
#pragma once

namespace tarnwick {

void LoadRecentFilesIntoHost();

}  // namespace tarnwick
