// An exclusive lock on the settings folder while a host opens, checks and
// perhaps moves aside its database: a second host starting beside it must
// neither open the file that is about to move nor move the fresh one made
// in its place.
#pragma once

#include <filesystem>

namespace platform::host {

class SettingsFolderLock {
 public:
  // Waits up to `waitMs` for the lock; after that, or where the folder
  // cannot be locked at all, goes on without it, as hosts did before.
  SettingsFolderLock(const std::filesystem::path& directory, int waitMs);
  ~SettingsFolderLock();
  SettingsFolderLock(const SettingsFolderLock&) = delete;
  SettingsFolderLock& operator=(const SettingsFolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform::host
