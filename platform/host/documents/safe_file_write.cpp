#include "platform/host/documents/safe_file_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/system/local_disk.h"

namespace platform::host {
namespace {

namespace disk = platform::system;

// Large enough that qpdf's small pieces cost a memcpy, not a system call.
constexpr std::size_t kBufferSize = 256 * 1024;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  disk::DiskSync(fd);
  ::close(fd);
}

}  // namespace

std::string DiskFailureText(int errnoValue, const std::filesystem::path& folder, const char* doing) {
  if (errnoValue == ENOSPC || errnoValue == EDQUOT) return "the disk holding " + folder.string() + " is full";
  return std::generic_category().message(errnoValue) + " (" + doing + " in " + folder.string() + ")";
}

std::unique_ptr<SafeFileWrite> SafeFileWrite::Begin(const std::filesystem::path& target, std::string& error) {
  const std::filesystem::path folder = FolderOf(target);
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = DiskFailureText(errno, folder, "creating a file");
    return nullptr;
  }
  return std::unique_ptr<SafeFileWrite>(new SafeFileWrite(target, pattern, fd));
}

SafeFileWrite::SafeFileWrite(std::filesystem::path target, std::filesystem::path temporary, int fd)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd),
      buffer_(std::make_unique<unsigned char[]>(kBufferSize)) {}

SafeFileWrite::~SafeFileWrite() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void SafeFileWrite::Fail(int errnoValue, const char* doing) {
  if (failure_.empty()) failure_ = DiskFailureText(errnoValue, FolderOf(target_), doing);
}

bool SafeFileWrite::Write(const void* data, std::size_t length) {
  if (!failure_.empty()) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (length > 0) {
    if (used_ == kBufferSize && !Flush()) return false;
    const std::size_t take = std::min(length, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes, take);
    used_ += take;
    bytes += take;
    length -= take;
  }
  return true;
}

bool SafeFileWrite::Flush() {
  if (used_ == 0) return failure_.empty();
  if (disk::DiskWriteAll(fd_, buffer_.get(), used_) < 0) {
    Fail(errno, "writing");
    return false;
  }
  used_ = 0;
  return true;
}

bool SafeFileWrite::Commit(std::string& error) {
  if (failure_.empty() && Flush() && disk::DiskSync(fd_) != 0) Fail(errno, "flushing to disk");
  // The descriptor that was written is the one closed and checked: a
  // delayed write error shows here.
  const int fd = fd_;
  fd_ = -1;
  if (disk::DiskClose(fd) != 0) Fail(errno, "closing");
  if (failure_.empty() && disk::DiskRename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno, "renaming");
  if (!failure_.empty()) {
    error = failure_;
    return false;
  }
  committed_ = true;
  SyncFolder(FolderOf(target_));
  return true;
}

}  // namespace platform::host
