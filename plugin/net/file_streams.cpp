/*
 * Connects transfers to local files: the source forwards length, reads and rewinds to an InputFile
 * that is already open, while the sink creates its OutputFile in Begin, fills it through Write and
 * closes it in Finish. The sink has a file only between a successful Begin and Finish.
 */
#include "plugin/net/file_streams.h"

#include <utility>

namespace tarnwick {
namespace fs = platform::system;

std::unique_ptr<FileUploadSource> FileUploadSource::Open(const std::string& path, std::uint32_t& error) {
  std::unique_ptr<fs::InputFile> file = fs::InputFile::Open(path, error);
  if (!file) return nullptr;
  return std::unique_ptr<FileUploadSource>(new FileUploadSource(std::move(file)));
}

FileUploadSource::FileUploadSource(std::unique_ptr<fs::InputFile> file) : file_(std::move(file)) {}

FileUploadSource::~FileUploadSource() = default;

std::uint64_t FileUploadSource::Length() const { return file_->Size(); }

bool FileUploadSource::Rewind() { return file_->Rewind(); }

bool FileUploadSource::Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) {
  return file_->Read(buffer, capacity, got);
}

FileDownloadSink::FileDownloadSink(std::string path) : path_(std::move(path)) {}

FileDownloadSink::~FileDownloadSink() = default;

bool FileDownloadSink::Begin(std::uint64_t) {
  error_ = 0;
  // A second answer (the same request sent again) starts the file afresh.
  file_.reset();
  file_ = fs::OutputFile::Create(path_, error_);
  return file_ != nullptr;
}

bool FileDownloadSink::Finish(bool complete) {
  // After a failed Begin there is nothing to close, and error_ keeps the reason Create gave.
  if (!file_) return false;
  const bool closed = file_->Close();
  // An earlier write error takes precedence over the close error.
  if (!closed && error_ == 0) error_ = file_->error();
  file_.reset();
  return complete && closed;
}

}  // namespace tarnwick
