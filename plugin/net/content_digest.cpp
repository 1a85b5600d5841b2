#include "plugin/net/content_digest.h"

#include <array>

#include "platform/system/temp_directory.h"

namespace tarnwick {

void ContentDigest::Add(const std::uint8_t* data, std::size_t count) {
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  for (std::size_t i = 0; i < count; ++i) {
    value_ ^= data[i];
    value_ *= kPrime;
  }
  length_ += count;
}

std::optional<ContentDigest> DigestOfFile(const std::string& path) {
  std::uint32_t error = 0;
  auto file = platform::system::InputFile::Open(path, error);
  if (!file) return std::nullopt;
  ContentDigest digest;
  std::array<std::uint8_t, 64 * 1024> block{};
  for (;;) {
    std::size_t got = 0;
    if (!file->Read(block.data(), block.size(), got)) return std::nullopt;
    if (got == 0) break;
    digest.Add(block.data(), got);
  }
  return digest;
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
