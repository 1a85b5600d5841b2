// Typed access to the host's settings store. Section and value names are
// 8-bit texts (UTF-8), values UTF-16; sections nest with backslashes.
// A missing section reads as empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::settings {

// The number of values of `section`; 0 when the section does not exist.
std::int32_t CountValues(const std::string& section);

// The name of value `index` of `section`, or nothing when the host has none.
std::optional<std::string> ValueNameAt(const std::string& section, std::int32_t index);

// Every value name of `section`, in the host's index order. Names the host
// fails to give are left out.
std::vector<std::string> ValueNames(const std::string& section);

// The data of value `name`, or nothing when it cannot be read.
std::optional<std::u16string> ReadValue(const std::string& section, const std::string& name);

// Writes (or replaces) value `name`, creating the section when needed.
// False when the host refuses the write. A value that already holds `data`
// is left as it is, also in its place in the section's order (the host
// would move a rewritten value to the end): no reader here orders values
// by their writes, and the write would cost a commit to disk.
bool WriteValue(const std::string& section, const std::string& name, const std::u16string& data);

void DeleteValue(const std::string& section, const std::string& name);

// The names of the direct subsections of `section`, in the host's order.
std::vector<std::string> SectionNames(const std::string& section);

}  // namespace tarnwick::settings
