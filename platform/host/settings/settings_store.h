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
#include <functional>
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

// Where the store tells the user about trouble it lives with: a damaged
// database it moved aside, the first write it could not commit. Empty:
// nobody is told.
using SettingsReport = std::function<void(const std::string& text)>;

// The settings database "settings.db" in `directory` (created when
// missing). Null with `error` set when it cannot be opened or is not an
// SQLite database at all; an unreadable file, or another kind of file, is
// left as it is.
//
// A damaged database (SQLite's quick check finds a fault, or its pages
// cannot be read) is moved aside to "settings.db.damaged-DATE" with its
// journal, and the store starts empty; `report` is told once, naming the
// file and where it went. The first write of the store that cannot commit
// is told to `report` too, with the file and why ("the disk is full"); the
// later ones only answer false.
std::unique_ptr<SettingsStore> OpenSqliteSettings(const std::filesystem::path& directory, std::string& error,
                                                  SettingsReport report = {});

}  // namespace platform::host
