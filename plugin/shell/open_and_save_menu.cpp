/*
 * Builds and tears down the place list under one host menu item and runs its entries. Build lays
 * out a submenu for each site of the store and then the add-a-place entry; later the store's
 * Update notices rebuild single site submenus. The host's items point at records owned by
 * records_, keyed by menu, so items must let go of their records before these are freed.
 * RunMenuEntry and IsMenuEntryEnabled get those records back as client data.
 */
#include "plugin/shell/open_and_save_menu.h"

#include "plugin/res/string_ids.h"
#include "plugin/shell/add_place.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/online_browsing.h"
#include "plugin/shell/site_store.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

constexpr char kAddPlaceItem[] = "addaplace";
constexpr char kBrowseItem[] = "browse";

}  // namespace

void RunMenuEntry(void* data) {
  const auto* record = static_cast<const MenuEntryRecord*>(data);
  if (record == nullptr) return;
  // The handlers may rebuild the menus and free this record.
  const MenuEntryRecord entry = *record;
  switch (entry.kind) {
    case MenuEntryRecord::kAddPlace:
      AddPlace(entry.forSave);
      break;
    case MenuEntryRecord::kBrowse:
      RunOnlineFileBrowser(entry.address, entry.forSave);
      break;
    default:
      break;
  }
}

int IsMenuEntryEnabled(void* data) {
  const auto* record = static_cast<const MenuEntryRecord*>(data);
  if (record == nullptr) return 0;
  if (!record->forSave) return 1;
  return host::HostApp::GetActiveDocument() != nullptr ? 1 : 0;
}

COpenAndSaveMenuMgr::COpenAndSaveMenuMgr(host::MenuItemHandle item, bool forSave, SiteStore& store)
    : CSimpleObserver(store), menuItem(item), forSave(forSave), store_(store) {}

COpenAndSaveMenuMgr::COpenAndSaveMenuMgr(host::MenuItemHandle item, bool forSave)
    : COpenAndSaveMenuMgr(item, forSave, SiteStore::Process()) {}

COpenAndSaveMenuMgr::~COpenAndSaveMenuMgr() { Clear(); }

host::MenuItemHandle COpenAndSaveMenuMgr::NewEntry(host::MenuHandle menu, const char* name,
                                                   const std::u16string& label, MenuEntryRecord record) {
  host::MenuItemHandle item = host::HostMenuItem::Create(name, label.c_str(), 0, 0, nullptr);
  if (item == nullptr) return nullptr;
  record.label = label;
  auto& owned = records_[menu];
  // Held by pointer, so the address given to the host stays valid when the vector grows.
  owned.push_back(std::make_unique<MenuEntryRecord>(std::move(record)));
  host::HostMenuItem::SetExecuteHandler(item, &HostUserEntry<&RunMenuEntry>::Call);
  host::HostMenuItem::SetEnableHandler(item, &HostEntry<&IsMenuEntryEnabled>::Call);
  host::HostMenuItem::SetClientData(item, owned.back().get());
  return item;
}

void COpenAndSaveMenuMgr::Build() {
  Clear();
  placeMenu = host::HostMenu::Create();
  if (placeMenu == nullptr) return;
  // If the item refuses the menu, nothing else refers to it, so it is destroyed here; the null
  // placeMenu then makes AddSiteMenu, AddPlaceEntry and Relabel return at once.
  if (!host::HostMenuItem::SetSubmenu(menuItem, placeMenu)) {
    host::HostMenu::Destroy(placeMenu);
    placeMenu = nullptr;
    return;
  }
  store_.ResetSites();
  // The names are gathered first because AddSiteMenu walks the folders of the same store.
  std::vector<std::u16string> sites;
  while (store_.NextSite()) sites.push_back(store_.CurrentSite());
  // Each site goes in at position 0, so sites A, B, C end up as C, B, A.
  for (const std::u16string& site : sites) AddSiteMenu(site);
  AddPlaceEntry();
}

// Fills the submenu first, then hangs it under a carrier item at the top of the place list and
// enters it in siteMenus. Removing the earlier submenu keeps one per site when Update names a site
// already shown.
void COpenAndSaveMenuMgr::AddSiteMenu(const std::u16string& site) {
  if (placeMenu == nullptr) return;
  RemoveSiteMenu(site);
  host::MenuHandle submenu = host::HostMenu::Create();
  if (submenu == nullptr) return;
  if (store_.ResetFolders(site)) {
    while (store_.NextFolder()) {
      MenuEntryRecord record{MenuEntryRecord::kBrowse, {}, store_.CurrentFolderAddress(), forSave};
      if (host::MenuItemHandle item =
              NewEntry(submenu, nullptr, store_.CurrentFolderName(), std::move(record))) {
        // Position 0 reverses the store's order: the folder read last stands on top.
        host::HostMenu::InsertItem(submenu, item, 0);
      }
    }
  }
  MenuEntryRecord browse{MenuEntryRecord::kBrowse, {}, store_.GetSiteAddress(site), forSave};
  if (host::MenuItemHandle item =
          NewEntry(submenu, kBrowseItem, LoadMessage(res::kStrBrowseMenuLabel), std::move(browse))) {
    // The item count is the position after the last item: with three folders at 0 to 2, this one
    // goes in at 3.
    host::HostMenu::InsertItem(submenu, item, host::HostMenu::GetItemCount(submenu));
  }
  host::MenuItemHandle carrier = host::HostMenuItem::Create(nullptr, site.c_str(), 0, 0, submenu);
  if (carrier == nullptr) {
    // Without a carrier the submenu is in neither placeMenu nor siteMenus, where Clear would find
    // it, so its items and records are released here.
    RemoveItems(submenu);
    host::HostMenu::Destroy(submenu);
    return;
  }
  host::HostMenu::InsertItem(placeMenu, carrier, 0);
  siteMenus[site] = submenu;
}

void COpenAndSaveMenuMgr::RemoveItems(host::MenuHandle menu) {
  // Goes from last to first, so a removal shifts no index still to come: three items are taken at
  // 2, 1, 0.
  for (std::int32_t count = host::HostMenu::GetItemCount(menu); count > 0; --count) {
    host::MenuItemHandle item = host::HostMenu::GetItemAt(menu, count - 1);
    if (item == nullptr) break;
    // Cuts the link before the records are erased below; otherwise the item would still point at a
    // freed record.
    host::HostMenuItem::SetClientData(item, nullptr);
    host::HostMenuItem::Remove(item);
  }
  records_.erase(menu);
}

void COpenAndSaveMenuMgr::RemoveSiteMenu(const std::u16string& site) {
  auto found = siteMenus.find(site);
  if (found == siteMenus.end()) return;
  host::MenuHandle submenu = found->second;
  // `site` may refer to the key erased here, as it does when Clear calls, so it must not be used
  // after this line.
  siteMenus.erase(found);
  RemoveItems(submenu);
  // The owner is asked for while the submenu still exists; the carrier itself goes last.
  host::MenuItemHandle carrier = host::HostMenu::GetOwnerItem(submenu);
  host::HostMenu::Destroy(submenu);
  if (carrier != nullptr) host::HostMenuItem::Remove(carrier);
}

void COpenAndSaveMenuMgr::AddPlaceEntry() {
  if (placeMenu == nullptr) return;
  MenuEntryRecord record{MenuEntryRecord::kAddPlace, {}, {}, forSave};
  if (host::MenuItemHandle item =
          NewEntry(placeMenu, kAddPlaceItem, LoadMessage(res::kStrAddPlaceMenuLabel), std::move(record))) {
    host::HostMenu::InsertItem(placeMenu, item, host::HostMenu::GetItemCount(placeMenu));
  }
}

void COpenAndSaveMenuMgr::Relabel() {
  if (placeMenu == nullptr) return;
  // Items are found by their fixed names, since their labels change with the language.
  if (host::MenuItemHandle item = host::HostMenu::FindItem(placeMenu, kAddPlaceItem)) {
    host::HostMenuItem::SetLabel(item, LoadMessage(res::kStrAddPlaceMenuLabel).c_str());
  }
  for (const auto& [site, submenu] : siteMenus) {
    if (host::MenuItemHandle item = host::HostMenu::FindItem(submenu, kBrowseItem)) {
      host::HostMenuItem::SetLabel(item, LoadMessage(res::kStrBrowseMenuLabel).c_str());
    }
  }
}

void COpenAndSaveMenuMgr::Clear() {
  while (!siteMenus.empty()) RemoveSiteMenu(siteMenus.begin()->first);
  if (placeMenu == nullptr) return;
  RemoveItems(placeMenu);
  // The item keeps no dangling submenu: destroying it detaches it.
  host::HostMenu::Destroy(placeMenu);
  placeMenu = nullptr;
}

}  // namespace tarnwick
