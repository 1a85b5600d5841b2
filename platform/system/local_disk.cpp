/*
 * Runs the disk's write, fsync, close and rename calls, each after asking the one armed fault of
 * the process whether it must fail. TakeDiskFault counts the calls of the armed step and gives out
 * the errno once; the wrappers then set errno and return -1. Both rename functions count toward
 * the same step.
 */
#include "platform/system/local_disk.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace platform::system {
namespace {

struct ArmedFault {
  DiskFault fault;
  std::uint64_t seen = 0;  // calls of the fault's step so far
  bool fired = false;
};

ArmedFault& Armed() {
  static ArmedFault armed;
  return armed;
}

const char* StepName(DiskStep step) {
  switch (step) {
    case DiskStep::kWrite:
      return "write";
    case DiskStep::kSync:
      return "fsync";
    case DiskStep::kClose:
      return "close";
    case DiskStep::kRename:
      return "rename";
  }
  return "?";
}

}  // namespace

// Replaces the whole record, so the count and the fired mark start afresh.
void ArmDiskFault(const DiskFault& fault) { Armed() = ArmedFault{fault, 0, false}; }

bool DiskFaultFired() { return Armed().fired; }

std::string DiskFaultDescription() {
  const ArmedFault& armed = Armed();
  if (!armed.fired) return {};
  return std::string(StepName(armed.fault.step)) + " #" + std::to_string(armed.fault.nth);
}

// With nth 3 the first two calls of the step return 0, the third returns the errno, and later ones
// return 0 because the fault has fired. Calls of other steps are not counted.
int TakeDiskFault(DiskStep step) {
  ArmedFault& armed = Armed();
  if (armed.fault.nth == 0 || armed.fired || armed.fault.step != step) return 0;
  if (++armed.seen != armed.fault.nth) return 0;
  armed.fired = true;
  return armed.fault.errnoValue;
}

// A fault counts once per buffer, however many write(2) calls the loop needs. A length of 0
// returns 0 without a system call.
ssize_t DiskWriteAll(int fd, const void* data, std::size_t length) {
  if (const int injected = TakeDiskFault(DiskStep::kWrite)) {
    errno = injected;
    return -1;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t wrote = ::write(fd, bytes + done, length - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // write(2) answers 0 only when the device takes nothing more.
    if (wrote == 0) {
      errno = ENOSPC;
      return -1;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return static_cast<ssize_t>(done);
}

int DiskSync(int fd) {
  if (const int injected = TakeDiskFault(DiskStep::kSync)) {
    errno = injected;
    return -1;
  }
  return ::fsync(fd);
}

int DiskClose(int fd) {
  if (const int injected = TakeDiskFault(DiskStep::kClose)) {
    ::close(fd);
    // Set after the real close, which may change errno itself.
    errno = injected;
    return -1;
  }
  return ::close(fd);
}

int DiskRename(const char* from, const char* to) {
  if (const int injected = TakeDiskFault(DiskStep::kRename)) {
    errno = injected;
    return -1;
  }
  return ::rename(from, to);
}

int DiskRenameNoReplace(const char* from, const char* to) {
  if (const int injected = TakeDiskFault(DiskStep::kRename)) {
    errno = injected;
    return -1;
  }
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors lead to the fallback; others, such as EEXIST for a taken name, go to the
  // caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link fails when the name is
  // taken, and only one of two movers can remove the old name.
  if (::link(from, to) != 0) return -1;
  if (::unlink(from) == 0) return 0;
  // Removing the new link may change errno, and the caller needs the reason the old name could not
  // be removed.
  const int saved = errno;
  ::unlink(to);
  errno = saved;
  return -1;
}

}  // namespace platform::system
