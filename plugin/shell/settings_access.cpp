/*
 * Wraps the host's settings calls in standard types: texts come back through the host's text
 * holders, and a 0 from a read or write becomes an empty optional or false. No state is kept, so
 * each call asks the host again.
 */
#include "plugin/shell/settings_access.h"

#include "sdk/host_api.h"
#include "sdk/host_text.h"

namespace tarnwick::settings {

std::int32_t CountValues(const std::string& section) {
  const std::int32_t count = host::HostSettings::CountValues(section.c_str());
  // A negative count becomes 0, so callers can use the result directly as a loop bound.
  return count > 0 ? count : 0;
}

std::optional<std::string> ValueNameAt(const std::string& section, std::int32_t index) {
  host::HostByteText name;
  if (host::HostSettings::GetValueName(section.c_str(), index, name.handle()) == 0) return std::nullopt;
  return name.Value();
}

std::vector<std::string> ValueNames(const std::string& section) {
  std::vector<std::string> names;
  const std::int32_t count = CountValues(section);
  for (std::int32_t index = 0; index < count; ++index) {
    // After a skipped name, positions in the result no longer match the host's indexes.
    if (auto name = ValueNameAt(section, index)) names.push_back(std::move(*name));
  }
  return names;
}

std::optional<std::u16string> ReadValue(const std::string& section, const std::string& name) {
  host::HostWideText data;
  if (host::HostSettings::ReadValue(section.c_str(), name.c_str(), data.handle()) == 0) return std::nullopt;
  return data.Value();
}

// A value that cannot be read compares unequal to any `data`, even an empty text, so it goes on to
// the write.
bool WriteValue(const std::string& section, const std::string& name, const std::u16string& data) {
  // Each write the host takes is a durable commit (a sync of the disk);
  // a value that already holds `data` is kept as it is.
  if (ReadValue(section, name) == data) return true;
  return host::HostSettings::WriteValue(section.c_str(), name.c_str(), data.c_str()) != 0;
}

void DeleteValue(const std::string& section, const std::string& name) {
  host::HostSettings::DeleteValue(section.c_str(), name.c_str());
}

std::vector<std::string> SectionNames(const std::string& section) {
  std::vector<std::string> names;
  const std::int32_t count = host::HostSettings::CountSections(section.c_str());
  // A count of 0 or less simply skips the loop, so it needs no clamping here.
  for (std::int32_t index = 0; index < count; ++index) {
    host::HostByteText name;
    if (host::HostSettings::GetSectionName(section.c_str(), index, name.handle()) != 0) {
      names.push_back(name.Value());
    }
  }
  return names;
}

}  // namespace tarnwick::settings
