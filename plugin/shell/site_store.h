// SiteStore: the SharePoint sites the user has worked with and the folders
// recently visited on each, mirrored from the host's settings section
// "SharePoint\Sites" (one value per site, one subsection of folders per
// site). Folder values are written as folders are recorded; the site values
// are rewritten when the store is destroyed.
//
// Value names are a time text (seconds since 1970), "@", then the site
// address or folder name; maps ordered by name therefore keep the oldest
// first. A site address is scheme, "//" and host name, without port or path.
//
// A site's folder section may also hold "ServerKind" = "WebDAV": a plain
// WebDAV server rather than SharePoint. Stores from before it read as
// SharePoint; the name has no "@" and so is never a folder.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class CSimpleObserver;

inline constexpr char kSitesSection[] = "SharePoint\\Sites";
inline constexpr std::size_t kMaxFoldersPerSite = 10;
inline constexpr char kServerKindValue[] = "ServerKind";
inline constexpr char16_t kWebDavServerKind[] = u"WebDAV";

class SiteStore {
 public:
  // The process's store, loaded on first use and saved at process exit.
  static SiteStore& Process();

  // Loads every site and its folders from the host (LoadAll).
  SiteStore();
  // Writes the site values back (SaveAll).
  ~SiteStore();
  SiteStore(const SiteStore&) = delete;
  SiteStore& operator=(const SiteStore&) = delete;

  // Replaces the in-memory sites and folders with the host's. A site value
  // without a folder subsection is left out (and so dropped by SaveAll).
  void LoadAll();

  // Replaces every value of "SharePoint\Sites" with one value per known
  // site, named by its (possibly renewed) time. New values are written
  // first; a site whose write fails keeps its old value. Folder sections
  // stay as they are.
  void SaveAll();

  // Registers a new site: writes its value at once and loads its folders.
  // True when the site is new; a known site only has its time renewed and
  // gives false, as does a refused write (nothing changes then).
  bool AddSite(const std::u16string& address);

  // Renews a known site's time in memory; SaveAll stores it.
  void TouchSite(const std::u16string& address);

  // True when `address` is a known site with a folder list.
  bool IsKnownSite(const std::u16string& address) const;

  // The known site whose stored address equals the scheme and authority of
  // `address` (an explicit port stays and so matches no site); empty when none.
  std::u16string SiteFor(const std::u16string& address) const;

  // Records a visited folder of a known site as its newest: writes a new
  // value, drops any older value with the same folder address, keeps the
  // limit of ten, tells every observer, renews the site's time. False when
  // the site is unknown or the host refuses the write (nothing changes then).
  bool AddRecentFolder(const std::u16string& site, const std::u16string& folderName,
                       const std::u16string& folderAddress);

  // Merges the site's folder section into its folder list. When the section
  // holds more than ten values, the oldest is deleted from the host and the
  // list (one per call). False when the site has no folder list.
  bool LoadFolders(const std::u16string& site);

  // Whether the known site `site` was found to be a plain WebDAV server.
  bool IsWebDavSite(const std::u16string& site) const;

  // Stores (or clears) the WebDAV mark of the known site `site` in its
  // folder section. False when the site is unknown or the write is refused.
  bool MarkWebDavSite(const std::u16string& site, bool webDav);

  // The address stored for `site`; empty when unknown.
  std::u16string GetSiteAddress(const std::u16string& site) const;

  // The number of recent folders of `site`; 0 when unknown.
  std::size_t CountFolders(const std::u16string& site) const;
  std::size_t CountSites() const { return sites_.size(); }

  // Enumeration of a site's folders, oldest first: ResetFolders positions
  // before the first (false when the site has no folder list), each
  // NextFolder moves on (false past the last). The Current* texts are empty
  // when not on a folder. Changing the list meanwhile is safe: the walk goes
  // on after the current name.
  bool ResetFolders(const std::u16string& site);
  bool NextFolder();
  std::u16string CurrentFolderName() const;
  std::u16string CurrentFolderAddress() const;

  // The same over the sites, in address order.
  void ResetSites();
  bool NextSite();
  std::u16string CurrentSite() const;

  // Observers are not owned; each must remove itself before it dies.
  void AddObserver(CSimpleObserver* observer);
  void RemoveObserver(CSimpleObserver* observer);

 private:
  struct SiteRecord {
    std::u16string storedAddress;
    std::string time;
    bool webDav = false;
  };
  // Value name ("time@folder", as the host gives it) -> folder address.
  using FolderMap = std::map<std::string, std::u16string>;

  const std::u16string* CurrentFolderEntry(std::u16string* name) const;
  void NotifyObservers(const std::u16string& site);

  std::map<std::u16string, SiteRecord> sites_;
  std::map<std::u16string, FolderMap> folders_;

  std::optional<std::u16string> siteCursor_;
  bool sitesStarted_ = false;
  std::u16string folderSite_;
  std::optional<std::string> folderCursor_;
  bool foldersStarted_ = false;

  std::vector<CSimpleObserver*> observers_;
};

// The folder section of `site`: "SharePoint\Sites\" and the site address.
std::string FolderSectionOf(const std::u16string& site);

}  // namespace tarnwick
