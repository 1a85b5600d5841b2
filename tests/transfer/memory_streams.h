// Memory-backed ends of a transfer for tests, with the faults a file or a
// disk can show: short reads, a rewind that fails, a source that ends
// early, a write or the last write-out refused.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/net/transfer_streams.h"

namespace tarnwick {

class MemoryUploadSource final : public UploadSource {
 public:
  explicit MemoryUploadSource(std::string bytes) : bytes_(std::move(bytes)), length_(bytes_.size()) {}

  std::uint64_t Length() const override { return length_; }
  bool Rewind() override {
    ++rewinds;
    if (!rewindWorks) return false;
    at_ = 0;
    return true;
  }
  bool Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override {
    got = 0;
    if (++reads == failAtRead) return false;
    got = std::min({capacity, maxPerRead, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, got);
    at_ += got;
    return true;
  }

  // Announces `length` while holding fewer bytes: the source ends early.
  void Announce(std::uint64_t length) { length_ = length; }

  std::size_t maxPerRead = SIZE_MAX;  // a read gives at most this many bytes
  bool rewindWorks = true;
  int failAtRead = 0;  // this read (counted from 1) fails; 0 for none
  int reads = 0;
  int rewinds = 0;

 private:
  std::string bytes_;
  std::uint64_t length_;
  std::size_t at_ = 0;
};

class MemoryDownloadSink final : public DownloadSink {
 public:
  bool Begin(std::uint64_t expectedLength) override {
    begins.push_back(expectedLength);
    bytes.clear();
    return Fails(failBegin);
  }
  bool Write(const std::uint8_t* data, std::size_t count) override {
    if (++writes == failAtWrite) return Fails(true);
    bytes.append(reinterpret_cast<const char*>(data), count);
    return true;
  }
  bool Finish(bool complete) override {
    finishes.push_back(complete);
    return complete && Fails(failFinish);
  }
  std::uint32_t Error() const override { return error_; }

  bool failBegin = false;
  int failAtWrite = 0;  // this write (counted from 1) fails; 0 for none
  bool failFinish = false;
  std::uint32_t failureError = 112;  // Error() after a refusal; 0 says "not known"

  std::vector<std::uint64_t> begins;
  std::vector<bool> finishes;
  int writes = 0;
  std::string bytes;

 private:
  bool Fails(bool fail) {
    if (!fail) return true;
    error_ = failureError;
    return false;
  }
  std::uint32_t error_ = 0;
};

}  // namespace tarnwick
