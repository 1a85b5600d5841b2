/*
 * Holds a folder's flock from construction to destruction, polling for it until a deadline and
 * keeping fd_ at -1 when it gives up.
 */
#include "platform/host/settings/settings_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::host {

SettingsFolderLock::SettingsFolderLock(const std::filesystem::path& directory, int waitMs) {
  fd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Only a held lock or an interrupting signal is worth another try; with waitMs 0 the lock is
    // tried once.
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      close(fd_);
      fd_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Closing the descriptor releases the lock.
SettingsFolderLock::~SettingsFolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace platform::host
