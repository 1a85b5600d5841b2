// The module's string table (English texts), as the module resources list it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tarnwick::res {

struct StringResource {
  std::uint32_t id;
  std::u16string_view text;  // no terminator; CR LF pairs are line breaks
};

// Every string of the module, ordered by id, ids unique. The texts are
// static and live as long as the module.
std::span<const StringResource> StringTable();

}  // namespace tarnwick::res
