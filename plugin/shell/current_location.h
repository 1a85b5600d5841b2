// CurrentLocation: the site and folder the user last worked in, and the
// SharePoint file of the host's active document as the file pages show it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarnwick {

class SiteStore;

// The file address of the host's active document when a SharePoint session
// holds it; nothing otherwise.
using ActiveDocumentUrlSource = std::function<std::optional<std::u16string>()>;

class CurrentLocation {
 public:
  // The process's location, over SiteStore::Process() and the sessions of
  // DocInfoList. Created on first use.
  static CurrentLocation& Process();

  // `sites` must outlive this object; `activeDocumentUrl` may be empty (no
  // active document is ever found then).
  CurrentLocation(SiteStore& sites, ActiveDocumentUrlSource activeDocumentUrl);

  // Remembers the site of `address` (a file or folder address) and records
  // the folder it names (as requested, without a ".pdf" file name, ending
  // in one "/", named by its decoded last segment) as that site's newest
  // folder. False when the address belongs
  // to no known site or the folder could not be recorded.
  bool Record(const std::u16string& address);

  // Takes the active document's file address as activeUrl when a session
  // holds it; false (activeUrl unchanged) otherwise.
  bool TakeActiveDocument();

  // activeUrl without a final ".pdf" file name, and its last segment.
  std::u16string FolderAddress() const;
  std::u16string FolderName() const;

  // The site of the last Record, empty when it matched none.
  const std::u16string& site() const { return site_; }
  const std::u16string& activeUrl() const { return activeUrl_; }

 private:
  SiteStore& sites_;
  ActiveDocumentUrlSource activeDocumentUrl_;
  std::u16string site_;
  std::u16string activeUrl_;
};

}  // namespace tarnwick
