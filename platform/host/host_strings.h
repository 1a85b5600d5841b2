// The host's text containers (categories 17 and 18). The plug-in creates
// one, passes it as an "out text" argument, reads it and destroys it.
// Texts going into the host are plain NUL-terminated pointers instead.
#pragma once

#include <string>

namespace platform::host {

struct HostByteString {
  std::string value;
};

struct HostWideString {
  std::u16string value;
};

// Helpers for host functions that fill an out text; a null out is ignored.
inline void AssignOut(HostByteString* out, std::string value) {
  if (out != nullptr) out->value = std::move(value);
}
inline void AssignOut(HostWideString* out, std::u16string value) {
  if (out != nullptr) out->value = std::move(value);
}

}  // namespace platform::host
