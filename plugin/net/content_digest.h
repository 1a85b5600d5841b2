// A digest of a file's bytes, to tell whether the server's copy still holds
// the content the local copy started from when its tags alone cannot say
// (a tag that moved while the date and the size stayed). It guards against
// accidental change, not against a server that wants to deceive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "plugin/net/transfer_streams.h"

namespace tarnwick {

// 64-bit FNV-1a over the bytes, with their count beside it.
class ContentDigest {
 public:
  void Add(const std::uint8_t* data, std::size_t count);
  std::uint64_t value() const { return value_; }
  std::uint64_t length() const { return length_; }
  bool operator==(const ContentDigest&) const = default;

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
  std::uint64_t length_ = 0;
};

// The digest of the file at `path` (UTF-8); nothing when it cannot be read.
std::optional<ContentDigest> DigestOfFile(const std::string& path);

// A sink that keeps only the digest of what it is given.
class DigestSink final : public DownloadSink {
 public:
  bool Begin(std::uint64_t) override;
  bool Write(const std::uint8_t* data, std::size_t count) override;
  bool Finish(bool complete) override { return complete; }
  std::uint32_t Error() const override { return 0; }
  const ContentDigest& digest() const { return digest_; }

 private:
  ContentDigest digest_;
};

}  // namespace tarnwick
