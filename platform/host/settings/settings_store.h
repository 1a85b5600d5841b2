// The host's persistent settings (HostSettings). Sections are named by
// paths whose levels are separated by backslashes ("SharePoint\Sites");
// a section holds named values and subsections. Values are numbered by
// index in the order they were written (a value written again moves to
// the end); subsections in the order they were created.
//
// Every write is durable when it returns true: it is its own committed
// transaction. Missing sections read as empty. Nothing throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Writes `data` under `name` in `section`, creating the section and its
  // parents. False when the store could not commit the write.
  virtual bool WriteValue(std::string_view section, std::string_view name, std::u16string_view data) = 0;

  // The value's data, or nothing when the section or value is missing.
  virtual std::optional<std::u16string> ReadValue(std::string_view section, std::string_view name) = 0;

  virtual std::int32_t CountValues(std::string_view section) = 0;

  // The name of the value at `index` (0 = written first), or nothing.
  virtual std::optional<std::string> ValueNameAt(std::string_view section, std::int32_t index) = 0;

  // Deletes the value; true when it existed and the delete committed.
  virtual bool DeleteValue(std::string_view section, std::string_view name) = 0;

  virtual std::int32_t CountSections(std::string_view section) = 0;

  // The name of the subsection at `index` (0 = created first), or nothing.
  virtual std::optional<std::string> SectionNameAt(std::string_view section, std::int32_t index) = 0;
};

// The settings database "settings.db" in `directory` (created when
// missing). Null with `error` set when it cannot be opened or is not a
// settings database; an unreadable file is left as it is.
std::unique_ptr<SettingsStore> OpenSqliteSettings(const std::filesystem::path& directory, std::string& error);

}  // namespace platform::host
