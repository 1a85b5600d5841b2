// The SQLite file layer the settings store opens its database with: the
// default one, with every write and sync of the database and its journals
// first asking the local disk's fault seam (platform/system/local_disk.h),
// so that a full or failing disk can be made to meet the settings too.
#pragma once

namespace platform::host {

// Registers the layer on the first call (not as the default) and returns
// its name for sqlite3_open_v2; null when SQLite has no default layer to
// wrap, which opens with SQLite's own choice.
const char* FaultVfsName();

}  // namespace platform::host
