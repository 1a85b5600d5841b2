/*
 * Keeps the known sites and each site's recent folders in memory, backed by the host's settings.
 * Value names join a time and a text with "@", so sorting folder names puts the oldest first. New
 * sites and folder changes are written at once, whereas a touched site's new time reaches the
 * settings only through SaveAll in the destructor. Walks over sites and folders remember the
 * current key, not an iterator, so they survive changes to the maps. Observers are told after a
 * site's folders have been reloaded.
 */
#include "plugin/shell/site_store.h"

#include <algorithm>
#include <set>

#include "plugin/shell/settings_access.h"
#include "plugin/shell/simple_observer.h"
#include "plugin/util/time_text.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

std::string TimeNow() {
  std::u16string time;
  CurrentTimeText(time);
  return Utf8FromUtf16(time);
}

// A value name splits at its first "@" into time and address (or folder).
struct SplitName {
  // The whole name when it has no "@"; rest is then empty.
  std::string time;
  std::string rest;
};

// Only the first "@" divides, so later ones stay in the text: "T@a@b" gives "T" and "a@b". This
// relies on the time containing none.
SplitName SplitAtFirstAt(const std::string& name) {
  const std::size_t at = name.find('@');
  if (at == std::string::npos) return {name, {}};
  return {name.substr(0, at), name.substr(at + 1)};
}

// Folder values are "time@folder"; other names are the site's own settings.
bool IsFolderValueName(const std::string& name) { return name.find('@') != std::string::npos; }

std::string StampedName(const std::string& time, const std::u16string& text) {
  return time + "@" + Utf8FromUtf16(text);
}

}  // namespace

// Built from the key in sites_, not from the stored address, which may differ from it.
std::string FolderSectionOf(const std::u16string& site) {
  return std::string(kSitesSection) + "\\" + Utf8FromUtf16(site);
}

SiteStore& SiteStore::Process() {
  static SiteStore store;
  return store;
}

SiteStore::SiteStore() { LoadAll(); }

SiteStore::~SiteStore() { SaveAll(); }

// Works in three steps: sites from the section's values, an empty folder map for each subsection,
// then the folders themselves. A site without a subsection is not kept.
void SiteStore::LoadAll() {
  sites_.clear();
  folders_.clear();
  const std::vector<std::string> names = settings::ValueNames(kSitesSection);
  if (names.empty()) return;
  for (const std::string& name : names) {
    std::optional<std::u16string> data = settings::ReadValue(kSitesSection, name);
    if (!data) continue;
    SplitName parts = SplitAtFirstAt(name);
    // The key comes from the value's name and the stored address from its data. If two values name
    // the same address, the later one in the host's order wins.
    sites_[Utf16FromUtf8(parts.rest)] = SiteRecord{std::move(*data), std::move(parts.time)};
  }
  for (const std::string& section : settings::SectionNames(kSitesSection)) {
    folders_.try_emplace(Utf16FromUtf8(section));
  }
  for (auto site = sites_.begin(); site != sites_.end();) {
    // Erasing returns the next site, so the loop goes on with a valid iterator.
    site = LoadFolders(site->first) ? std::next(site) : sites_.erase(site);
  }
}

void SiteStore::SaveAll() {
  // Every name is read before anything changes: the host renumbers a
  // section's values as they go, so walking indexes while deleting would
  // skip every other value.
  const std::vector<std::string> oldNames = settings::ValueNames(kSitesSection);
  std::set<std::string> written;
  std::set<std::u16string> unsaved;
  for (const auto& [address, record] : sites_) {
    // A touched site gets a new name here, while an untouched one gets its old name again and
    // simply overwrites its value.
    std::string name = StampedName(record.time, address);
    if (settings::WriteValue(kSitesSection, name, record.storedAddress)) {
      written.insert(std::move(name));
    } else {
      unsaved.insert(address);
    }
  }
  // The old values go only now, and not that of a site whose write failed.
  for (const std::string& name : oldNames) {
    // If site a moved from time T1 to T2, "T2@a" was written and "T1@a" goes. An unchanged name is
    // in `written` and stays, and a refused write keeps the site's old value.
    if (written.count(name) != 0 || unsaved.count(Utf16FromUtf8(SplitAtFirstAt(name).rest)) != 0) continue;
    settings::DeleteValue(kSitesSection, name);
  }
}

// True only for a site that is new and was written. A known site just gets a new time, and a
// refused write leaves memory unchanged; both return false.
bool SiteStore::AddSite(const std::u16string& address) {
  if (sites_.count(address) != 0) {
    TouchSite(address);
    return false;
  }
  const std::string time = TimeNow();
  if (!settings::WriteValue(kSitesSection, StampedName(time, address), address)) return false;
  sites_[address] = SiteRecord{address, time};
  // LoadFolders needs this entry to exist. It then picks up any folders and server kind the site's
  // section already holds.
  folders_.try_emplace(address);
  LoadFolders(address);
  return true;
}

// Changes memory only; SaveAll writes the new time.
void SiteStore::TouchSite(const std::u16string& address) {
  auto site = sites_.find(address);
  if (site != sites_.end()) site->second.time = TimeNow();
}

bool SiteStore::IsKnownSite(const std::u16string& address) const {
  return sites_.count(address) != 0 && folders_.count(address) != 0;
}

// Compares just the server part of the address, and exactly, with each stored address. The result
// is the site's key, or empty when none matches.
std::u16string SiteStore::SiteFor(const std::u16string& address) const {
  const std::u16string server = SchemeAndAuthority(address);
  for (const auto& [site, record] : sites_) {
    if (record.storedAddress == server) return site;
  }
  return {};
}

// Adds a folder in a fixed order: write the value, drop older values of the same address, reload,
// then notify. Unknown sites are refused before anything is written.
bool SiteStore::AddRecentFolder(const std::u16string& site, const std::u16string& folderName,
                                const std::u16string& folderAddress) {
  if (sites_.count(site) == 0) return false;
  const std::string section = FolderSectionOf(site);
  const std::string name = StampedName(TimeNow(), folderName);
  // Written before the old value goes, so a refused write loses nothing.
  if (!settings::WriteValue(section, name, folderAddress)) return false;
  // Creates the map if the site has none, so that the reload below finds it.
  FolderMap& folders = folders_[site];
  for (auto folder = folders.begin(); folder != folders.end();) {
    // The name just written is spared. Adding the same folder twice within one second gives the
    // same name, and deleting it would lose the new value.
    if (folder->first != name && folder->second == folderAddress) {
      settings::DeleteValue(section, folder->first);
      folder = folders.erase(folder);
    } else {
      ++folder;
    }
  }
  // Brings the new value into memory and applies the folder limit, so observers see the finished
  // list.
  LoadFolders(site);
  NotifyObservers(site);
  TouchSite(site);
  return true;
}

// Merges the section's values into the site's existing map without clearing it. False means the
// site has no map, not that it has no folders.
bool SiteStore::LoadFolders(const std::u16string& site) {
  auto found = folders_.find(site);
  if (found == folders_.end()) return false;
  FolderMap& folders = found->second;
  const std::string section = FolderSectionOf(site);
  std::vector<std::string> names = settings::ValueNames(section);
  if (auto site = sites_.find(found->first); site != sites_.end()) {
    const std::optional<std::u16string> kind = settings::ReadValue(section, kServerKindValue);
    // A missing or different value means not WebDAV, which is why MarkWebDavSite can delete the
    // value to reset it.
    site->second.webDav = kind && *kind == kWebDavServerKind;
  }
  // The site's own settings must neither become folders nor count towards the limit.
  std::erase_if(names, [](const std::string& name) { return !IsFolderValueName(name); });
  for (const std::string& name : names) {
    if (std::optional<std::u16string> address = settings::ReadValue(section, name)) {
      folders[name] = std::move(*address);
    }
  }
  // One folder at most goes per call: the one with the earliest time, from both settings and
  // memory.
  if (names.size() > kMaxFoldersPerSite && !folders.empty()) {
    settings::DeleteValue(section, folders.begin()->first);
    folders.erase(folders.begin());
  }
  return true;
}

bool SiteStore::IsWebDavSite(const std::u16string& site) const {
  auto found = sites_.find(site);
  return found != sites_.end() && found->second.webDav;
}

// Changes the settings before memory, so a refused write leaves the flag as it was. An unchanged
// flag succeeds without a write.
bool SiteStore::MarkWebDavSite(const std::u16string& site, bool webDav) {
  auto found = sites_.find(site);
  if (found == sites_.end()) return false;
  if (found->second.webDav == webDav) return true;
  const std::string section = FolderSectionOf(site);
  if (webDav) {
    if (!settings::WriteValue(section, kServerKindValue, kWebDavServerKind)) return false;
  } else {
    settings::DeleteValue(section, kServerKindValue);
  }
  found->second.webDav = webDav;
  return true;
}

std::u16string SiteStore::GetSiteAddress(const std::u16string& site) const {
  auto found = sites_.find(site);
  return found == sites_.end() ? std::u16string() : found->second.storedAddress;
}

std::size_t SiteStore::CountFolders(const std::u16string& site) const {
  auto found = folders_.find(site);
  return found == folders_.end() ? 0 : found->second.size();
}

// Places the walk before the first folder, so NextFolder must be called before the current folder
// is read. False means an unknown site; a site without folders gives true.
bool SiteStore::ResetFolders(const std::u16string& site) {
  folderSite_ = site;
  folderCursor_.reset();
  foldersStarted_ = false;
  return folders_.count(site) != 0;
}

// Searching for the next greater key works even if the current folder has been deleted: with T1,
// T2 and T3, a walk at T2 goes on to T3. Once past the end, the cursor is empty and further calls
// stay false until a reset.
bool SiteStore::NextFolder() {
  auto found = folders_.find(folderSite_);
  if (found == folders_.end()) {
    folderCursor_.reset();
    return false;
  }
  const FolderMap& folders = found->second;
  // Before the first, after the current one, or already past the end.
  auto next = !foldersStarted_ ? folders.begin()
              : folderCursor_  ? folders.upper_bound(*folderCursor_)
                               : folders.end();
  foldersStarted_ = true;
  if (next == folders.end()) {
    folderCursor_.reset();
    return false;
  }
  folderCursor_ = next->first;
  return true;
}

// The pointer leads into the map and holds only until that folder is erased. Null means no current
// folder or one that has since gone, and `name` is then left untouched.
const std::u16string* SiteStore::CurrentFolderEntry(std::u16string* name) const {
  if (!folderCursor_) return nullptr;
  auto site = folders_.find(folderSite_);
  if (site == folders_.end()) return nullptr;
  auto folder = site->second.find(*folderCursor_);
  if (folder == site->second.end()) return nullptr;
  if (name != nullptr) *name = Utf16FromUtf8(SplitAtFirstAt(folder->first).rest);
  return &folder->second;
}

std::u16string SiteStore::CurrentFolderName() const {
  std::u16string name;
  return CurrentFolderEntry(&name) != nullptr ? name : std::u16string();
}

std::u16string SiteStore::CurrentFolderAddress() const {
  const std::u16string* address = CurrentFolderEntry(nullptr);
  return address != nullptr ? *address : std::u16string();
}

void SiteStore::ResetSites() {
  siteCursor_.reset();
  sitesStarted_ = false;
}

// Walks like NextFolder, but in the order of the site addresses, not of their times.
bool SiteStore::NextSite() {
  auto next = !sitesStarted_ ? sites_.begin() : siteCursor_ ? sites_.upper_bound(*siteCursor_) : sites_.end();
  sitesStarted_ = true;
  if (next == sites_.end()) {
    siteCursor_.reset();
    return false;
  }
  siteCursor_ = next->first;
  return true;
}

std::u16string SiteStore::CurrentSite() const {
  // The current site may have been removed since the last step; the result is then empty.
  if (!siteCursor_ || sites_.count(*siteCursor_) == 0) return {};
  return *siteCursor_;
}

void SiteStore::AddObserver(CSimpleObserver* observer) {
  // The same observer can be added more than once and is told once for each entry; RemoveObserver
  // takes out just the first.
  if (observer != nullptr) observers_.push_back(observer);
}

void SiteStore::RemoveObserver(CSimpleObserver* observer) {
  auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found != observers_.end()) observers_.erase(found);
}

void SiteStore::NotifyObservers(const std::u16string& site) {
  // By index: an observer may add or remove observers while it is told.
  for (std::size_t index = 0; index < observers_.size(); ++index) observers_[index]->Update(site);
}

}  // namespace tarnwick
