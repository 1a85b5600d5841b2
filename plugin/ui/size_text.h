// File sizes as a person reads them, for the lists that show them.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

// "0 bytes", "1 byte", "512 bytes", "1.5 KB", "12 KB", "3.4 MB", "2 GB"
// (units of 1024; one decimal below 10 of a unit, none from there on, a
// trailing ".0" left out). A value that rounds to 1024 of a unit is shown
// in the next one ("1 MB", not "1024 KB").
std::u16string ReadableSize(std::uint64_t bytes);

// The same for a size as a server writes it: a decimal number of bytes.
// Empty text stays empty; text that is not a plain number of bytes (a
// server that already wrote "12 KB", a sign, a fraction) is shown as it is.
std::u16string ReadableSizeText(const std::u16string& bytes);

}  // namespace tarnwick
