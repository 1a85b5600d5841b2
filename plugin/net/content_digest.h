// A digest of a file's bytes, to tell whether the server's copy still holds
// the content the local copy started from when its tags alone cannot say
// (a tag that moved while the date and the size stayed). It guards against
// accidental change, not against a server that wants to deceive. Taken on
// every download and upload, so it is a multiply per eight bytes in four
// independent lanes, not a loop over single bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "plugin/net/transfer_streams.h"

namespace tarnwick {

class ContentDigest {
 public:
  ContentDigest();
  // Appends `count` bytes; the same bytes give the same digest however they
  // are cut into calls.
  void Add(const std::uint8_t* data, std::size_t count);
  std::uint64_t value() const;
  std::uint64_t length() const { return length_; }
  bool operator==(const ContentDigest& other) const {
    return length_ == other.length_ && value() == other.value();
  }

 private:
  static constexpr std::size_t kStripe = 32;  // four lanes of eight bytes
  void AddStripe(const std::uint8_t* stripe);

  std::array<std::uint64_t, 4> lanes_;
  std::array<std::uint8_t, kStripe> pending_{};
  std::size_t pendingCount_ = 0;
  std::uint64_t length_ = 0;
};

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
