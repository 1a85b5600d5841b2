// The file-backed ends of a transfer: a local file sent by a PUT, and a
// local file a GET's entity is written into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/temp_directory.h"
#include "plugin/net/transfer_streams.h"

namespace tarnwick {

class FileUploadSource final : public UploadSource {
 public:
  // Opens `path` for sending. Null with `error` set when it cannot be read
  // or is not a regular file. The length is the file's when it was opened.
  static std::unique_ptr<FileUploadSource> Open(const std::string& path, std::uint32_t& error);
  ~FileUploadSource() override;

  std::uint64_t Length() const override;
  bool Rewind() override;
  bool Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override;

 private:
  explicit FileUploadSource(std::unique_ptr<platform::system::InputFile> file);

  std::unique_ptr<platform::system::InputFile> file_;
};

class FileDownloadSink final : public DownloadSink {
 public:
  // Writes into `path`, created (or emptied) by Begin; a symbolic link
  // there is refused. The file stays on disk whatever happens: removing a
  // file that is of no use is its owner's call.
  explicit FileDownloadSink(std::string path);
  ~FileDownloadSink() override;

  bool Begin(std::uint64_t expectedLength) override;
  // Here, not out of line: it runs for every block of a download.
  bool Write(const std::uint8_t* data, std::size_t count) override {
    if (file_ && file_->Write(data, count)) return true;
    error_ = file_ ? file_->error() : platform::system::kErrorWriteFault;
    return false;
  }
  // Closes the file, complete or not.
  bool Finish(bool complete) override;
  std::uint32_t Error() const override { return error_; }

 private:
  std::string path_;
  std::unique_ptr<platform::system::OutputFile> file_;
  std::uint32_t error_ = 0;
};

}  // namespace tarnwick
