/*
 * Takes the setting only when the whole text is a positive int: "11" gives 11, while "", " 11",
 * "11a", "0" and an overflowing number give 10.
 */
#include "platform/system/os_version.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform::system {

int WindowsMajorVersion() {
  constexpr int kDefaultMajor = 10;
  const char* setting = std::getenv("TARNWICK_WINDOWS_MAJOR_VERSION");
  if (setting == nullptr) return kDefaultMajor;
  int value = 0;
  const char* end = setting + std::strlen(setting);
  auto [last, error] = std::from_chars(setting, end, value);
  if (error != std::errc{} || last != end || value <= 0) return kDefaultMajor;
  return value;
}

}  // namespace platform::system
