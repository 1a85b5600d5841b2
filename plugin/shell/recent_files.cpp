#include "plugin/shell/recent_files.h"

namespace tarnwick {

// The recent-file store arrives with the settings stores.
void LoadRecentFilesIntoHost() {}

}  // namespace tarnwick
