/*
 * Uses the value names of one settings section as a clock for the addresses typed by the user.
 * Load reads the names, sorts them and leaves them in names_, which Remember then edits in step
 * with the settings. Until Load has run, names_ is empty, so Remember sees neither an earlier
 * entry nor the limit.
 */
#include "plugin/shell/entered_addresses.h"

#include <algorithm>
#include <optional>

#include "plugin/shell/settings_access.h"
#include "plugin/util/time_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

std::vector<std::u16string> SettingsEnteredAddresses::Load() {
  names_ = settings::ValueNames(kLastEnterLocationSection);
  // Time names: the shorter is the older, then by text.
  std::sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  std::vector<std::u16string> addresses;
  for (const std::string& name : names_) {
    const std::optional<std::u16string> value = settings::ReadValue(kLastEnterLocationSection, name);
    if (value && !value->empty()) addresses.push_back(*value);
  }
  return addresses;
}

void SettingsEnteredAddresses::Remember(const std::u16string& address) {
  for (auto name = names_.begin(); name != names_.end(); ++name) {
    if (settings::ReadValue(kLastEnterLocationSection, *name) == address) {
      settings::DeleteValue(kLastEnterLocationSection, *name);
      names_.erase(name);
      break;
    }
  }
  std::u16string now;
  CurrentTimeText(now);
  const std::string name = Utf8FromUtf16(now);
  if (!settings::WriteValue(kLastEnterLocationSection, name, address)) return;
  // A write within the same second replaced the value of that name.
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
  // The new name is not in names_ yet, hence >=: with ten names kept, the front one goes, leaving
  // nine, and the push below makes ten.
  if (names_.size() >= kMaxRememberedAddresses) {
    settings::DeleteValue(kLastEnterLocationSection, names_.front());
    names_.erase(names_.begin());
  }
  names_.push_back(name);
}

}  // namespace tarnwick
