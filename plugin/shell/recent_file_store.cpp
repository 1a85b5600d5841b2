/*
 * Keeps the recently opened files in a settings section and mirrors them into the host's
 * recent-files group. Add writes to the section, prunes older values and calls Refresh, which
 * rebuilds entries_ and the group from what the section holds. The value names are time texts, and
 * the code relies on their sort order being their time order: the first map entry counts as the
 * oldest.
 */
#include "plugin/shell/recent_file_store.h"

#include <algorithm>
#include <iterator>

#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/shell/app_event_handlers.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/png_resource.h"
#include "plugin/shell/settings_access.h"
#include "plugin/util/host_edition.h"
#include "plugin/util/messages.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/time_text.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_api.h"

namespace tarnwick {
namespace {

constexpr char16_t kRecentExtension[] = u".pdf";
constexpr std::int32_t kRecentGroupTen = 10;

bool IsRibbonHost() { return host::HostApp::UsesRibbon() != 0; }

}  // namespace

std::u16string RecentItemDisplayText(const std::u16string& fileAddress, int number, bool ribbonHost) {
  // The address is kept as requested; people read it decoded.
  const std::u16string requested = WithoutPdfFileName(fileAddress);
  // The split uses the length of the undecoded folder part, so it must come before decoding, which
  // can shorten the text.
  const std::u16string fileName = PercentDecodeOnce(fileAddress.substr(requested.size()));
  const std::u16string folder = PercentDecodeOnce(requested);
  if (ribbonHost) return fileName + u'\n' + folder;
  // Number 3 and the name "a%20b.pdf" give "3 a b.pdf".
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end()) + u' ' + fileName;
}

RecentFileStore& RecentFileStore::Process() {
  static RecentFileStore store;
  return store;
}

RecentFileStore::RecentFileStore() : maxCount_(host::HostSettings::GetRecentLimit()) {}

void RecentFileStore::EnsureGroupRegistered() {
  if (registered_) return;
  host::BitmapHandle image = nullptr;
  if (IsRibbonHost()) {
    image = LoadPngResource(IsEditorEdition() ? res::kPngRecentGroupEditor : res::kPngRecentGroupReader);
  }
  const std::u16string title = LoadMessage(res::kStrRecentFilesGroupTitle);
  // A refused registration leaves registered_ false, so the next call tries again.
  registered_ = host::HostSettings::RegisterRecentGroup(kRecentGroupName, kRecentExtension, image,
                                                        title.c_str(), kRecentGroupTen) != 0;
  // The host keeps its own copy, as with every other image handed to it.
  if (image != nullptr) host::HostBitmap::Release(image);
}

void RecentFileStore::Refresh() {
  entries_.clear();
  const std::int32_t count = settings::CountValues(kRecentFileSection);
  if (count == 0) return;
  // The count is above 0 here, so the bounds of clamp are in order; a negative limit becomes 0.
  // With 5 values and a limit of 3, indexes 4, 3 and 2 are read.
  const std::int32_t wanted = std::clamp(maxCount_, 0, count);
  for (std::int32_t index = count - 1; index >= count - wanted; --index) {
    std::optional<std::string> name = settings::ValueNameAt(kRecentFileSection, index);
    if (!name) continue;
    if (std::optional<std::u16string> address = settings::ReadValue(kRecentFileSection, *name)) {
      entries_[*name] = std::move(*address);
    }
  }

  EnsureGroupRegistered();
  host::HostSettings::ClearRecentGroup(kRecentGroupName);
  const bool ribbon = IsRibbonHost();
  int number = 0;
  // Walks the map backwards, so the newest name gets number 1.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    const std::u16string& address = entry->second;
    const std::u16string display = RecentItemDisplayText(address, ++number, ribbon);
    host::HostSettings::AddRecentItem(kRecentGroupName, address.c_str(), display.c_str(), address.c_str(),
                                      &HostUserEntry<&OpenUrlHandler>::Call, 0);
  }
}

bool RecentFileStore::Add(const std::u16string& fileAddress, bool allowDuplicate) {
  EnsureGroupRegistered();
  std::u16string timeText;
  CurrentTimeText(timeText);
  const std::string name = Utf8FromUtf16(timeText);
  // Written before the old value goes, so a refused write loses nothing.
  if (!settings::WriteValue(kRecentFileSection, name, fileAddress)) return false;

  // A value written in the same second replaced the entry of that name.
  entries_.erase(name);
  if (!allowDuplicate) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      if (entry->second == fileAddress) {
        // The stored value is deleted first, while the entry still holds its name.
        settings::DeleteValue(kRecentFileSection, entry->first);
        entry = entries_.erase(entry);
      } else {
        ++entry;
      }
    }
  }
  // The new value is not in entries_ yet: the limit counts the others.
  if (!entries_.empty() && static_cast<std::int64_t>(entries_.size()) >= maxCount_) {
    // With a limit of 3 and three others, dropping the oldest leaves two, and the value just
    // written makes three.
    settings::DeleteValue(kRecentFileSection, entries_.begin()->first);
    entries_.erase(entries_.begin());
  }
  // Picks up the new value from the section, which is why it was not put into entries_ above.
  Refresh();
  return true;
}

void RecentFileStore::OnRecentFilesChanged() {
  // A lowered limit only shortens what Refresh loads; it deletes no values from the section.
  maxCount_ = host::HostSettings::GetRecentLimit();
  Refresh();
}

}  // namespace tarnwick
