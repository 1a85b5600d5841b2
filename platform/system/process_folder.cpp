/*
 * Gives a process a locked folder of its own and clears up the folders of ended ones. Create
 * builds the folder under a provisional name, locks the file in it and only then renames it to the
 * form the sweep looks for. The sweep tries each lock without waiting, hands the entries to the
 * salvage callback and removes the folder if only the lock file is left. Both the destructor and
 * the sweep remove first and close the descriptor last, since closing it drops the lock.
 */
#include "platform/system/process_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/system/temp_directory.h"

namespace platform::system {
namespace {

constexpr char kFolderPrefix[] = "process-";
// The sweep skips names with this prefix, so it cannot take a folder that is not locked yet.
constexpr char kUnnamedPrefix[] = ".new-";
constexpr int kCreateAttempts = 5;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Whether `fd` (locked) is still the file named `path`: a lock file removed
// and made again between our open and our lock is not the one we hold.
bool IsStillNamed(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  // Device and inode together identify a file, whatever its name.
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// The lock of an ended process's `folder`, taken; -1 when its process runs
// (or the lock cannot be had).
int TakeAbandonedLock(const std::string& folder) {
  const std::string path = folder + kProcessFolderLockName;
  int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  // No lock file: its process is gone (it locks before the folder is named).
  if (fd < 0 && errno == ENOENT)
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Two sweeps may both find the lock file missing; O_EXCL lets one create it, and the other ends
  // here.
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsStillNamed(fd, path)) {
    close(fd);
    return -1;
  }
  return fd;
}

// lstat looks at a link itself, so a link to a directory is refused. The path must come without a
// trailing slash, which would make lstat follow the link.
bool IsOwnRealDirectory(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

bool HoldsOnlyItsLock(const std::string& folder) {
  for (const std::string& name : DirectoryEntries(folder)) {
    if (name != kProcessFolderLockName) return false;
  }
  return true;
}

// Removes `folder` and its lock file while the lock is held.
void RemoveIfEmpty(const std::string& folder) {
  if (!HoldsOnlyItsLock(folder)) return;
  // The lock file goes first because rmdir refuses a folder with anything in it.
  RemoveFile(folder + kProcessFolderLockName);
  RemoveEmptyDirectory(folder);
}

bool RenameDirectoryWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info {};
  // Plain rename would replace an empty directory of that name, hence the look beforehand.
  return lstat(to.c_str(), &info) != 0 && rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::Take(const std::string& path, std::uint32_t& error) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = ErrorFromErrno(errno);
    return nullptr;
  }
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error = ErrorFromErrno(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(fd));
}

// Closing drops the lock but leaves the file, so waiting and later processes lock the same one.
FileLock::~FileLock() { close(fd_); }

// A failed lock or rename, such as a name already taken, starts again with a new random suffix, up
// to kCreateAttempts times. Failing to make the folder or its lock file ends at once.
std::unique_ptr<ProcessFolder> ProcessFolder::Create(const std::string& parent, std::uint32_t& error) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string tag = std::to_string(getpid()) + "-XXXXXX";
    std::string unnamed = parent + kUnnamedPrefix + tag;
    if (mkdtemp(unnamed.data()) == nullptr) {
      error = ErrorFromErrno(errno);
      return nullptr;
    }
    // sizeof counts the terminator, hence the - 1. With parent "/t/", "/t/.new-42-a1B2c3" is cut
    // after 3 + 5 characters to "42-a1B2c3", and the folder becomes "/t/process-42-a1B2c3".
    const std::string suffix = unnamed.substr(parent.size() + sizeof(kUnnamedPrefix) - 1);
    const std::string lockPath = unnamed + "/" + kProcessFolderLockName;
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = ErrorFromErrno(errno);
      RemoveEmptyDirectory(unnamed);
      return nullptr;
    }
    const std::string named = parent + kFolderPrefix + suffix;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && RenameDirectoryWithoutReplacing(unnamed, named)) {
      return std::unique_ptr<ProcessFolder>(new ProcessFolder(named + "/", fd));
    }
    // Read before the clean-up calls below can change errno.
    error = ErrorFromErrno(errno);
    RemoveFile(lockPath);
    RemoveEmptyDirectory(unnamed);
    close(fd);
  }
  return nullptr;
}

ProcessFolder::~ProcessFolder() {
  RemoveIfEmpty(path_);
  close(lockFd_);
}

void SweepEndedProcessFolders(const std::string& parent, const SalvageEntry& salvage) {
  for (const std::string& name : DirectoryEntries(parent)) {
    if (!StartsWith(name, kFolderPrefix)) continue;
    const std::string folder = parent + name + "/";
    if (!IsOwnRealDirectory(parent + name)) continue;
    const int fd = TakeAbandonedLock(folder);
    if (fd < 0) continue;
    for (const std::string& entry : DirectoryEntries(folder)) {
      if (entry != kProcessFolderLockName) salvage(folder, entry);
    }
    RemoveIfEmpty(folder);
    close(fd);
  }
}

}  // namespace platform::system
