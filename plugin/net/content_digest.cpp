/*
 * Hashes a byte stream piece by piece. Whole 32-byte stripes go through four independent lanes,
 * and a remainder waits in pending_ until a later call fills it. value() folds the length, the
 * lanes and the waiting bytes together without changing any state, so more bytes can follow.
 * DigestSink starts afresh at every Begin.
 */
#include "plugin/net/content_digest.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {
namespace {

constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kLaneSeeds[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                                         0x082EFA98EC4E6C89ull};

// The multiply carries low bits upward only; the shift brings the high
// ones back down.
std::uint64_t Mix(std::uint64_t state, std::uint64_t word) {
  state = (state ^ word) * kPrime;
  return state ^ (state >> 32);
}

std::uint64_t Load(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  // memcpy because a stripe may start at any address; the word follows the machine's byte order,
  // and so does the digest.
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

ContentDigest::ContentDigest() : lanes_{kLaneSeeds[0], kLaneSeeds[1], kLaneSeeds[2], kLaneSeeds[3]} {}

void ContentDigest::AddStripe(const std::uint8_t* stripe) {
  for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
    lanes_[lane] = Mix(lanes_[lane], Load(stripe + 8 * lane));
}

void ContentDigest::Add(const std::uint8_t* data, std::size_t count) {
  length_ += count;
  if (pendingCount_ > 0) {
    // With 30 bytes waiting and 10 arriving, take is 2: that stripe is hashed and the other 8
    // bytes go on below.
    const std::size_t take = std::min(count, kStripe - pendingCount_);
    std::memcpy(pending_.data() + pendingCount_, data, take);
    pendingCount_ += take;
    data += take;
    count -= take;
    if (pendingCount_ < kStripe) return;
    AddStripe(pending_.data());
    pendingCount_ = 0;
  }
  for (; count >= kStripe; data += kStripe, count -= kStripe) AddStripe(data);
  std::memcpy(pending_.data(), data, count);
  pendingCount_ = count;
}

std::uint64_t ContentDigest::value() const {
  std::uint64_t state = Mix(kPrime, length_);
  for (const std::uint64_t lane : lanes_) state = Mix(state, lane);
  for (std::size_t i = 0; i < pendingCount_; ++i) state = Mix(state, pending_[i]);
  return state;
}

bool DigestSink::Begin(std::uint64_t) {
  digest_ = ContentDigest{};
  return true;
}

bool DigestSink::Write(const std::uint8_t* data, std::size_t count) {
  digest_.Add(data, count);
  return true;
}

}  // namespace tarnwick
