/*
 * Puts an add-a-place command on the host's Open and Save As pages and lists the known sites
 * there, two page objects per site. The pages multimap owns these objects, while the host gets raw
 * pointers to them and calls back to create or destroy their windows. RegisterPlaces fills both
 * file pages from the store; afterwards Update, called as an observer, moves a site's entries or
 * makes missing ones. The free functions at the end forward to the one painter of the process.
 */
#include "plugin/shell/file_page_places.h"

#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/shell/add_place.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/png_resource.h"
#include "plugin/shell/site_entry_page.h"
#include "plugin/shell/site_store.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_api.h"

namespace tarnwick {
namespace {

namespace pd = platform::dialogs;

struct FilePageKind {
  const char* name;
  bool forSave;
  std::int32_t entryKind;
};
// These entry kinds (2 for Open, 1 for Save As) go to AddSiteEntry and differ from the page index
// that AddPlace takes, which is 0 for Open and 1 for Save As.
constexpr FilePageKind kFilePages[] = {
    {"File_Main_FilePageOpen", false, 2},
    {"File_Main_FilePageSaveAs", true, 1},
};
constexpr char16_t kPlaceName[] = u"SharePoint";

void AddPlaceForOpen(void*) { AddPlace(false); }
void AddPlaceForSave(void*) { AddPlace(true); }

host::WindowHandle CreatePageWindow(host::WindowHandle parent, void* page) {
  auto* entry = static_cast<CSPSiteEntryPage*>(page);
  if (entry == nullptr) return nullptr;
  // A page that still has its window hands out the same one again; Create runs only when there is
  // none.
  if (entry->window() == nullptr && !entry->Create(reinterpret_cast<pd::WindowId>(parent))) return nullptr;
  return reinterpret_cast<host::WindowHandle>(entry->window());
}

void DestroyPageWindow(host::WindowHandle, void* page) {
  if (auto* entry = static_cast<CSPSiteEntryPage*>(page)) entry->DestroyWindow();
}

// The host receives `page` as a bare pointer, so the object must outlive its entry. The bitmap is
// released here once the entry is added.
void AddEntry(host::FilePageHandle filePage, const FilePageKind& kind, const std::u16string& site,
              CSPSiteEntryPage* page) {
  host::BitmapHandle image = LoadPngResource(res::kPngSiteEntry);
  host::HostBackstage::AddSiteEntry(filePage, Utf8FromUtf16(site).c_str(), site.c_str(), image,
                                    kind.entryKind, &HostUserEntry<&CreatePageWindow>::Call,
                                    &HostEntry<&DestroyPageWindow>::Call, page);
  host::HostBitmap::Release(image);
}

}  // namespace

CFilePageUIPainter& CFilePageUIPainter::Process() {
  static CFilePageUIPainter painter(SiteStore::Process());
  return painter;
}

CFilePageUIPainter::CFilePageUIPainter(SiteStore& store) : CSimpleObserver(store), store_(store) {}

CFilePageUIPainter::~CFilePageUIPainter() { ReleasePages(); }

void CFilePageUIPainter::RegisterPlaces() {
  host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
  if (bar == nullptr) return;
  host::BitmapHandle image = LoadPngResource(res::kPngSiteEntry);
  host::HostRibbonBar::AddPlace(bar, kPlaceName, &HostUserEntry<&AddPlaceForOpen>::Call, image, 0, 0);
  host::HostRibbonBar::AddPlace(bar, kPlaceName, &HostUserEntry<&AddPlaceForSave>::Call, image, 1, 0);
  host::HostBitmap::Release(image);
  std::vector<std::u16string> sites;
  // The walk uses a cursor inside the store, so the names are copied out first; nothing
  // AddSitePages does can then move it midway.
  store_.ResetSites();
  while (store_.NextSite()) sites.push_back(store_.CurrentSite());
  for (const std::u16string& site : sites) {
    if (!site.empty()) AddSitePages(site);
  }
}

void CFilePageUIPainter::AddSitePages(const std::u16string& site) {
  host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
  if (bar == nullptr) return;
  for (const FilePageKind& kind : kFilePages) {
    // A site connected again keeps its pages: a second pair would list it twice.
    if (FindPage(site, kind.forSave) != nullptr) continue;
    auto page = std::make_unique<CSPSiteEntryPage>(site, kind.forSave, nullptr);
    CSPSiteEntryPage* shown = page.get();
    // The record is kept even when the host has no such file page, and a later Update can still
    // add the entry. `shown` was taken before the move, which empties `page`.
    pages.emplace(site, PageRecord{std::move(page), kind.forSave, site});
    if (host::FilePageHandle filePage = host::HostRibbonBar::GetFilePage(bar, kind.name)) {
      AddEntry(filePage, kind, site, shown);
    }
  }
}

CSPSiteEntryPage* CFilePageUIPainter::FindPage(const std::u16string& site, bool forSave) const {
  auto [first, last] = pages.equal_range(site);
  for (auto record = first; record != last; ++record) {
    if (record->second.forSave == forSave) return record->second.page.get();
  }
  return nullptr;
}

void CFilePageUIPainter::Update(const std::u16string& site) {
  // Notifications A, A, B, A do work for the first A, for B and for the last A.
  if (site == lastNotified) return;
  lastNotified = site;
  // A known site without pages (made known by opening one of its files)
  // is listed from its first recorded folder on.
  if (pages.count(site) == 0) {
    if (store_.IsKnownSite(site)) AddSitePages(site);
    return;
  }
  host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
  if (bar == nullptr) return;
  for (const FilePageKind& kind : kFilePages) {
    host::FilePageHandle filePage = host::HostRibbonBar::GetFilePage(bar, kind.name);
    if (filePage == nullptr) continue;
    // The name must be the same UTF-8 text AddEntry registers, or the old entry would stay beside
    // the new one.
    host::HostBackstage::RemoveSiteEntry(filePage, Utf8FromUtf16(site).c_str());
    if (CSPSiteEntryPage* page = FindPage(site, kind.forSave)) AddEntry(filePage, kind, site, page);
  }
}

void CFilePageUIPainter::ReleasePages() { pages.clear(); }

void RegisterFilePagePlaces() { CFilePageUIPainter::Process().RegisterPlaces(); }

void ReleaseFilePagePages() { CFilePageUIPainter::Process().ReleasePages(); }

void AddSitePagesToFilePages(const std::u16string& site) { CFilePageUIPainter::Process().AddSitePages(site); }

}  // namespace tarnwick
