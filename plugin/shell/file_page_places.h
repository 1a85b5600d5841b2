// The SharePoint place on the host's Open and Save As file pages, and one
// site entry per known site with its page (CSPSiteEntryPage).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "plugin/shell/simple_observer.h"

namespace tarnwick {

class CSPSiteEntryPage;
class SiteStore;

class CFilePageUIPainter : public CSimpleObserver {
 public:
  // The process's painter, created on first use.
  static CFilePageUIPainter& Process();

  explicit CFilePageUIPainter(SiteStore& store);
  ~CFilePageUIPainter() override;

  // Ribbon hosts: the "SharePoint" place on both file pages, then every
  // known site's entries.
  void RegisterPlaces();
  // A page of `site` for each file page, its entry added to the page; a
  // file page that has one for the site already keeps it.
  void AddSitePages(const std::u16string& site);
  // Moves the site's entries to the top of both file pages (once per site
  // in a row: the same site again changes nothing). A known site that has
  // no pages yet gets them.
  void Update(const std::u16string& site) override;
  // The page of `site` on the Open (or, `forSave`, the Save As) file page;
  // null when none was made.
  CSPSiteEntryPage* FindPage(const std::u16string& site, bool forSave) const;
  // Destroys every page object.
  void ReleasePages();

  struct PageRecord {
    std::unique_ptr<CSPSiteEntryPage> page;
    bool forSave = false;
    std::u16string site;
  };
  std::multimap<std::u16string, PageRecord> pages;
  std::u16string lastNotified;

 private:
  SiteStore& store_;
};

// The steps of initialisation and unload.
void RegisterFilePagePlaces();
void ReleaseFilePagePages();
// After a site was connected: its pages on both file pages, unless it has them.
void AddSitePagesToFilePages(const std::u16string& site);

}  // namespace tarnwick
