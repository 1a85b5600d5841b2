// The site addresses typed into the add-a-place dialog, kept in the host's
// settings ("SharePoint\LastEnterLocation", the last ten): each value is
// named by the time it was entered.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plugin/ui/open_online_account_dlg.h"

namespace tarnwick {

inline constexpr char kLastEnterLocationSection[] = "SharePoint\\LastEnterLocation";
inline constexpr std::size_t kMaxRememberedAddresses = 10;

class SettingsEnteredAddresses : public EnteredAddresses {
 public:
  // The values of the section, oldest first: a shorter time name is the
  // older, then by text. A value that is empty or cannot be read is left
  // out, its name still counts towards the ten.
  std::vector<std::u16string> Load() override;
  // Drops an earlier entry of `address`, writes it under the current time
  // and, beyond ten, deletes the oldest. Nothing is deleted for the limit
  // when the host refuses the write.
  void Remember(const std::u16string& address) override;

 private:
  std::vector<std::string> names_;  // value names as Load found them, oldest first
};

}  // namespace tarnwick
