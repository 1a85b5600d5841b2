// Each process's own folder for its local copies, and the folders that
// ended processes left behind.
//
// A process works in a folder "process-<pid>-XXXXXX" of a private parent
// and holds an exclusive lock (flock) on the folder's file "lock" for as
// long as it runs. The kernel drops the lock when the process ends, however
// it ends, so a folder whose lock can be taken belongs to nobody. A folder
// gets its name only once it is locked, so nobody finds one half made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::system {

inline constexpr char kProcessFolderLockName[] = "lock";

class ProcessFolder {
 public:
  // Makes and locks a new folder in `parent` (a private directory, ending
  // in "/"). Null with `error` set when that fails.
  static std::unique_ptr<ProcessFolder> Create(const std::string& parent, std::uint32_t& error);
  // Releases the lock; the folder is removed when nothing but its lock file
  // is left in it (what is left is found by the next sweep).
  ~ProcessFolder();
  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  // The folder, ending in "/".
  const std::string& path() const { return path_; }

 private:
  ProcessFolder(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

  std::string path_;
  int lockFd_;
};

// An exclusive lock (flock) on a file, for work on shared files that two
// processes must not do at once. Dropped on destruction and when the
// process ends, however it ends.
class FileLock {
 public:
  // Waits for the lock of `path` (created with mode 0600 when missing; a
  // symbolic link is refused). Null with `error` set when it cannot be had.
  static std::unique_ptr<FileLock> Take(const std::string& path, std::uint32_t& error);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

// What a sweep does with an entry `name` of an ended process's `folder`
// (ending in "/"): move it away, delete it, or leave it (then the folder
// stays).
using SalvageEntry = std::function<void(const std::string& folder, const std::string& name)>;

// For every process folder in `parent` whose process has ended: takes its
// lock, calls `salvage` for each entry but the lock file, and removes the
// folder when that left it empty. Folders of running processes, links and
// folders of other owners are not touched.
void SweepEndedProcessFolders(const std::string& parent, const SalvageEntry& salvage);

}  // namespace platform::system
