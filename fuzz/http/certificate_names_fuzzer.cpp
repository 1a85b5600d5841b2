// libFuzzer target: the names of a server certificate as libcurl describes
// it (subjectAltName, then the subject), split at the first newline of the
// input. What comes out is one line of printable text, bounded in length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/http/cert_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view altNames = input.substr(0, split);
  const std::string_view subject =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::string names = platform::http::CertificateNames(altNames, subject);
  for (const char c : names) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
  }
  if (names.size() > 4096) __builtin_trap();
  return 0;
}
