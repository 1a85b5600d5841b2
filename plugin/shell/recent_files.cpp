/*
 * Passes the initial fill on to the process's one RecentFileStore.
 */
#include "plugin/shell/recent_files.h"

#include "plugin/shell/recent_file_store.h"

namespace tarnwick {

void LoadRecentFilesIntoHost() { RecentFileStore::Process().Refresh(); }

}  // namespace tarnwick
