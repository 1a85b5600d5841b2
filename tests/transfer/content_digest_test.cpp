// The digest that tells whether the server's copy still holds what was
// downloaded or uploaded: the same bytes give the same digest however they
// are cut into blocks, and any change of a byte or of the length shows.
#include "plugin/net/content_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

ContentDigest DigestInBlocks(const std::string& bytes, std::size_t block) {
  ContentDigest digest;
  for (std::size_t at = 0; at < bytes.size(); at += block) {
    const std::size_t take = std::min(block, bytes.size() - at);
    digest.Add(reinterpret_cast<const std::uint8_t*>(bytes.data() + at), take);
  }
  return digest;
}

std::string SampleBytes(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return bytes;
}

TEST(ContentDigest, TheSameBytesInAnyBlocksGiveTheSameDigest) {
  for (const std::size_t length : {0u, 1u, 31u, 32u, 33u, 1024u, 5120u, 100003u}) {
    const std::string bytes = SampleBytes(length);
    const ContentDigest whole = DigestInBlocks(bytes, bytes.size() + 1);
    for (const std::size_t block : {1u, 7u, 32u, 1024u, 5120u}) {
      EXPECT_EQ(DigestInBlocks(bytes, block), whole) << length << " in blocks of " << block;
    }
    EXPECT_EQ(whole.length(), length);
  }
}

TEST(ContentDigest, AChangedByteOrLengthShows) {
  const std::string bytes = SampleBytes(4099);
  const ContentDigest original = DigestInBlocks(bytes, 1024);
  for (const std::size_t at : {0u, 7u, 31u, 32u, 4064u, 4098u}) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 1);
    EXPECT_NE(DigestInBlocks(changed, 1024).value(), original.value()) << "byte " << at;
  }
  // Same bytes, one zero more: the length is part of it.
  EXPECT_FALSE(DigestInBlocks(bytes + std::string(1, '\0'), 1024) == original);
  // Two lanes' words swapped.
  std::string swapped = bytes.substr(8, 8) + bytes.substr(0, 8) + bytes.substr(16);
  EXPECT_NE(DigestInBlocks(swapped, 1024).value(), original.value());
}

}  // namespace
}  // namespace tarnwick
