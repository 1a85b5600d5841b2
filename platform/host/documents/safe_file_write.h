// The host's safe write of a document file: the new content goes to a
// temporary file beside the target, and replaces the target only when every
// write, the flush to disk and the close of that same descriptor succeeded.
// On any failure the target is untouched and the temporary file removed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::host {

class SafeFileWrite {
 public:
  // Creates the temporary file in `target`'s folder. Null with `error` set
  // (the reason in words, naming the folder) when it cannot be made.
  static std::unique_ptr<SafeFileWrite> Begin(const std::filesystem::path& target, std::string& error);
  // Removes the temporary file unless Commit succeeded.
  ~SafeFileWrite();
  SafeFileWrite(const SafeFileWrite&) = delete;
  SafeFileWrite& operator=(const SafeFileWrite&) = delete;

  // Appends `length` bytes. False once any write failed; every later call
  // then fails too and Commit reports the first failure.
  bool Write(const void* data, std::size_t length);
  // Writes what is buffered, flushes the file to disk, closes it and
  // renames it over the target, then flushes the folder. False with
  // `error` set (the first failure, in words) when any step failed.
  bool Commit(std::string& error);
  // The reason of the first failure, empty when none.
  const std::string& failure() const { return failure_; }

 private:
  SafeFileWrite(std::filesystem::path target, std::filesystem::path temporary, int fd);
  bool Flush();
  void Fail(int errnoValue, const char* doing);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t used_ = 0;
  std::string failure_;
  bool committed_ = false;
};

// A file failure in words: "the disk holding FOLDER is full" for a full
// disk or quota, else the system's reason and what was being done.
std::string DiskFailureText(int errnoValue, const std::filesystem::path& folder, const char* doing);

}  // namespace platform::host
