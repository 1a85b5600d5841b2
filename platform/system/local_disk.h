// The local disk's write calls, behind one seam: every path that writes a
// file the user's work lives in (the host's safe write of a document, the
// downloader's writes, the kept-copy moves, the settings store) calls these
// instead of write(2), fsync(2), close(2) and rename(2), so that a test can
// make the Nth of them fail as a full or broken disk does.
//
// Each call behaves as its system call: -1 (or false) with errno set on
// failure. An armed fault makes the Nth call of its step fail with its errno
// without doing anything (a write then writes nothing; a close still
// releases the descriptor, as close(2) does on every error).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::system {

enum class DiskStep { kWrite, kSync, kClose, kRename };

// The Nth call (from 1) of `step` fails with `errnoValue`; nth 0: no fault.
struct DiskFault {
  DiskStep step = DiskStep::kWrite;
  std::uint64_t nth = 0;
  int errnoValue = 0;
};

// Arms `fault` for the calls that follow (and restarts the count); a fault
// with nth 0 disarms. For tests; process-wide, not thread-safe.
void ArmDiskFault(const DiskFault& fault);
// Whether the armed fault has fired, and at which call ("write #3").
bool DiskFaultFired();
std::string DiskFaultDescription();

// write(2) of the whole buffer: loops over short writes; -1 with errno on
// the first failure (ENOSPC when the disk took nothing more).
ssize_t DiskWriteAll(int fd, const void* data, std::size_t length);
int DiskSync(int fd);
int DiskClose(int fd);
int DiskRename(const char* from, const char* to);
// renameat2 with RENAME_NOREPLACE (link and unlink where the file system
// lacks it).
int DiskRenameNoReplace(const char* from, const char* to);

// The armed fault's errno for the next call of `step`, or 0 (the call goes
// on): for writers that cannot route through the calls above, such as
// SQLite's file layer.
int TakeDiskFault(DiskStep step);

}  // namespace platform::system
