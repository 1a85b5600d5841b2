/*
 * Provides the user's private temporary folder, small path and file helpers, and buffered
 * sequential writing and reading. Most failed system calls become the platform's error numbers
 * through ErrorFromErrno. OutputFile collects bytes in a buffer, sends them through the local disk
 * calls and keeps its first error, which stops further writes; a caller writes, syncs if the data
 * must be on disk, and learns the final outcome from Close. InputFile refills its buffer from the
 * descriptor whenever Read has used it up.
 */
#include "platform/system/temp_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/local_disk.h"

namespace platform::system {

namespace {

// Large enough that a 1024-byte block costs a memcpy, not a system call.
// Writes of 1 MiB made the kernel look for large free blocks, which a
// virtual machine that hands free memory back to its host has to fetch
// back first: every other 1 GiB download then took two to four times as
// long. 256 KiB writes run steadily at about twice curl's speed.
constexpr std::size_t kFileBufferSize = 256 * 1024;
// Read-ahead of a file read in small blocks. An upload spends most of its
// time in read and send calls; 256 KiB per read (against 64 KiB) took a
// tenth off a loopback upload whose server was not the bottleneck. Small
// files get a buffer of their own size.
constexpr std::size_t kInputBufferMax = 256 * 1024;
constexpr std::size_t kInputBufferMin = 4 * 1024;

// A 10-byte file gets 4,096 bytes, a 100,000-byte file exactly its size, and a 1 GiB file 262,144
// bytes.
std::size_t InputBufferSize(std::uint64_t fileSize) {
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(fileSize, kInputBufferMin, kInputBufferMax));
}

std::string TempBase() {
  const char* fromEnvironment = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored, as it would depend on the current directory.
  std::string base = fromEnvironment != nullptr && fromEnvironment[0] == '/' ? fromEnvironment : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

void SetError(std::uint32_t* out, std::uint32_t value) {
  if (out != nullptr) *out = value;
}

// Opens `directory` without following a link and checks that it is ours.
bool CheckOwnDirectory(const std::string& directory, std::uint32_t* error) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // With these open flags, ELOOP or ENOTDIR means that a link or something other than a
    // directory has the name.
    SetError(error, errno == ELOOP || errno == ENOTDIR ? kErrorUnsafeFolder : ErrorFromErrno(errno));
    return false;
  }
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
  // The mask selects the rights of group and others: 0755 leaves 055 and is narrowed to 0700,
  // while 0700 leaves 0. Working on the descriptor means the folder checked is the folder changed.
  if (ok && (info.st_mode & 077) != 0) ok = fchmod(fd, 0700) == 0;
  close(fd);
  if (!ok) SetError(error, kErrorUnsafeFolder);
  return ok;
}

// A trailing slash would make the kernel follow a link at the end of the path despite O_NOFOLLOW.
// The root "/" is kept.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// Errors not listed count as write faults, so the reading code sets kErrorReadFault itself.
std::uint32_t ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kErrorFileNotFound;
    case EACCES:
    case EPERM:
    case ELOOP:
    case EISDIR:
    case EROFS:
      return kErrorAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case ENAMETOOLONG:
      return kErrorNameTooLong;
    default:
      return kErrorWriteFault;
  }
}

// Only builds the name; nothing is created. The effective user id keeps users who share a base
// directory apart.
std::string UserTempDirectoryPath() { return TempBase() + "/tarnwick-" + std::to_string(geteuid()) + "/"; }

std::string UserTempDirectory(std::uint32_t* error) {
  const std::string directory = UserTempDirectoryPath();
  return MakePrivateDirectory(directory, error) ? directory : std::string();
}

bool MakePrivateDirectory(const std::string& path, std::uint32_t* error) {
  const std::string directory = WithoutTrailingSlash(path);
  // An existing name is no failure yet: the check below decides whether it is a directory of ours.
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, ErrorFromErrno(errno));
    return false;
  }
  return CheckOwnDirectory(directory, error);
}

// A link counts as existing even when its target is missing.
bool PathExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RemoveEmptyDirectory(const std::string& path) { return rmdir(WithoutTrailingSlash(path).c_str()) == 0; }

// An unreadable folder gives an empty list, just like an empty one. The names are collected before
// returning, so callers may remove entries while they go through them.
std::vector<std::string> DirectoryEntries(const std::string& path) {
  std::vector<std::string> names;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* directory = fdopendir(fd);
  if (directory == nullptr) {
    close(fd);
    return names;
  }
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Also closes fd, which the stream has owned since fdopendir succeeded.
  closedir(directory);
  return names;
}

bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  return DiskRenameNoReplace(from.c_str(), to.c_str()) == 0;
}

namespace {

// Returns true only when all count bytes were read; otherwise out holds what came before the end
// or the error.
bool ReadAt(int fd, std::uint64_t offset, std::size_t count, std::string& out) {
  out.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd, out.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return got == count;
}

}  // namespace

bool ReadFileEnds(const std::string& path, std::size_t count, std::string& head, std::string& tail,
                  std::uint64_t& length) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    length = static_cast<std::uint64_t>(info.st_size);
    // For count 8 and a file of 100 bytes the tail starts at 92. A file of 5 bytes is returned
    // whole as both head and tail.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, length));
    ok = ReadAt(fd, 0, take, head) && ReadAt(fd, length - take, take, tail);
  }
  close(fd);
  return ok;
}

// Follows links, unlike PathExists, and gives nothing for anything but a regular file.
std::optional<std::uint64_t> FileLength(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return DiskRename(from.c_str(), to.c_str()) == 0;
}

// A rename or a new name is sure to survive a crash only once its directory is synced too.
bool SyncDirectory(const std::string& path) {
  const int fd = open(WithoutTrailingSlash(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = DiskSync(fd) == 0;
  close(fd);
  return synced;
}

// A link's own time in whole seconds, or 0 when the path cannot be examined.
std::int64_t ModifiedTime(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

bool SetFileMode(const std::string& path, unsigned mode) {
  // O_NONBLOCK matters for special files such as a device, whose open could otherwise wait.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  close(fd);
  return ok;
}

// --- OutputFile ---------------------------------------------------------

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path, std::uint32_t& error) {
  // The mode applies only to a new file; an existing one is emptied and keeps its mode.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = ErrorFromErrno(errno);
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(fd));
}

OutputFile::OutputFile(int fd) : fd_(fd), buffer_(new std::uint8_t[kFileBufferSize]) {}

// Does not flush: bytes still in the buffer are lost unless Close or Sync ran before.
OutputFile::~OutputFile() {
  if (!closed_) close(fd_);
}

bool OutputFile::Flush() {
  if (used_ > 0 && DiskWriteAll(fd_, buffer_.get(), used_) < 0) {
    // Part of the buffer may already be in the file, so sending it again could repeat bytes. The
    // error kept here makes later calls refuse.
    error_ = ErrorFromErrno(errno);
    return false;
  }
  used_ = 0;
  return true;
}

bool OutputFile::Write(const void* data, std::size_t length) {
  if (closed_ || error_ != 0) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    // A full buffer is sent only when more bytes arrive. With 262,000 bytes used, a write of 1,000
    // copies 144, flushes, and copies the other 856.
    if (used_ == kFileBufferSize && !Flush()) return false;
    const std::size_t take = std::min(length, kFileBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes, take);
    used_ += take;
    bytes += take;
    length -= take;
  }
  return true;
}

bool OutputFile::Sync() {
  // fsync covers only what the kernel has, so the buffer must go out first.
  if (closed_ || error_ != 0 || !Flush()) return false;
  if (DiskSync(fd_) == 0) return true;
  error_ = ErrorFromErrno(errno);
  return false;
}

// May be called again; it then repeats the first outcome.
bool OutputFile::Close() {
  if (closed_) return error_ == 0;
  if (error_ == 0) Flush();
  // Runs even after an error, to release the descriptor. Its own failure is recorded only if no
  // earlier one was, so the first cause is kept.
  if (DiskClose(fd_) != 0 && error_ == 0) error_ = ErrorFromErrno(errno);
  closed_ = true;
  return error_ == 0;
}

// --- InputFile ----------------------------------------------------------

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::uint32_t& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrorFromErrno(errno);
    return nullptr;
  }
  struct stat info {};
  // Opening a directory for reading succeeds, so it has to be turned away here.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = kErrorAccessDenied;
    close(fd);
    return nullptr;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::unique_ptr<InputFile>(new InputFile(fd, static_cast<std::uint64_t>(info.st_size)));
}

InputFile::InputFile(int fd, std::uint64_t size)
    : fd_(fd),
      size_(size),
      bufferSize_(InputBufferSize(size)),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize_)) {}

InputFile::~InputFile() { close(fd_); }

// Keeps refilling until capacity is reached, so true with got below capacity means the end of the
// file. On a read error, got still tells how many bytes were copied before it.
bool InputFile::Read(void* data, std::size_t capacity, std::size_t& got) {
  got = 0;
  auto* out = static_cast<std::uint8_t*>(data);
  while (got < capacity) {
    if (begin_ == end_) {
      const ssize_t n = read(fd_, buffer_.get(), bufferSize_);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error_ = kErrorReadFault;
        return false;
      }
      if (n == 0) break;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t take = std::min(capacity - got, end_ - begin_);
    std::memcpy(out + got, buffer_.get() + begin_, take);
    begin_ += take;
    got += take;
  }
  return true;
}

bool InputFile::Rewind() {
  // Without dropping the buffered bytes, the next Read would continue from the old position.
  begin_ = end_ = 0;
  if (lseek(fd_, 0, SEEK_SET) == 0) return true;
  error_ = kErrorReadFault;
  return false;
}

}  // namespace platform::system
