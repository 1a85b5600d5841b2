#include "plugin/shell/current_location.h"

#include "plugin/shell/site_store.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/url_parts.h"

namespace tarnwick {
namespace {

// The folder an address names, as it is requested (so that it names the
// same folder when browsed again: a decoded "#" or "%" would not), ending in
// exactly one "/".
std::u16string FolderOfAddress(const std::u16string& address) {
  std::u16string folder = RequestUrlOf(address);
  StripPdfFileName(folder);
  while (!folder.empty() && folder.back() == u'/') folder.pop_back();
  folder.push_back(u'/');
  return folder;
}

}  // namespace

CurrentLocation::CurrentLocation(SiteStore& sites, ActiveDocumentUrlSource activeDocumentUrl)
    : sites_(sites), activeDocumentUrl_(std::move(activeDocumentUrl)) {}

bool CurrentLocation::Record(const std::u16string& address) {
  site_ = sites_.SiteFor(address);
  if (site_.empty()) return false;
  const std::u16string folder = FolderOfAddress(address);
  return sites_.AddRecentFolder(site_, PercentDecodeOnce(LastUrlSegment(folder)), folder);
}

bool CurrentLocation::TakeActiveDocument() {
  if (!activeDocumentUrl_) return false;
  std::optional<std::u16string> url = activeDocumentUrl_();
  if (!url) return false;
  activeUrl_ = std::move(*url);
  return true;
}

std::u16string CurrentLocation::FolderAddress() const { return WithoutPdfFileName(activeUrl_); }

std::u16string CurrentLocation::FolderName() const { return LastUrlSegment(FolderAddress()); }

}  // namespace tarnwick
