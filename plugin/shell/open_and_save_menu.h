// The place list of the classic Open or Save As menu item: one submenu per
// known site with its recent folders and "Browse...", then "Add a place".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugin/shell/simple_observer.h"
#include "sdk/host_api.h"

namespace tarnwick {

class SiteStore;

// What a place-list item does; attached to the item as its client data and
// freed by the manager.
struct MenuEntryRecord {
  enum Kind : std::int32_t { kAddPlace = 0, kBrowse = 1 };
  std::int32_t kind = kAddPlace;
  std::u16string label;
  std::u16string address;  // kBrowse: where the browser starts
  bool forSave = false;
};

// The execute handler of every place-list item: the add-a-place flow or
// the browser at the record's address.
void RunMenuEntry(void* record);
// The enable handler: no record, disabled; a Save As entry only while the
// host has an active document.
int IsMenuEntryEnabled(void* record);

class COpenAndSaveMenuMgr : public CSimpleObserver {
 public:
  // `item` is the host's Open or Save As item; `store` must outlive this.
  COpenAndSaveMenuMgr(host::MenuItemHandle item, bool forSave, SiteStore& store);
  COpenAndSaveMenuMgr(host::MenuItemHandle item, bool forSave);
  // Clears the place list (items, records and menus).
  ~COpenAndSaveMenuMgr() override;

  // A new place list under the item: every site, then "Add a place".
  void Build();
  // The site's submenu, rebuilt and put first.
  void AddSiteMenu(const std::u16string& site);
  void RemoveSiteMenu(const std::u16string& site);
  void AddPlaceEntry();
  // Relabels "Add a place" and every "Browse..." after a language change.
  void Relabel();
  void Clear();
  void Update(const std::u16string& site) override { AddSiteMenu(site); }

  host::MenuItemHandle menuItem;
  host::MenuHandle placeMenu = nullptr;
  bool forSave;
  std::map<std::u16string, host::MenuHandle> siteMenus;

 private:
  host::MenuItemHandle NewEntry(host::MenuHandle menu, const char* name, const std::u16string& label,
                                MenuEntryRecord record);
  void RemoveItems(host::MenuHandle menu);

  SiteStore& store_;
  // The records of each menu's items, owned here: an item the host failed
  // to take into its menu still has its record freed.
  std::map<host::MenuHandle, std::vector<std::unique_ptr<MenuEntryRecord>>> records_;
};

}  // namespace tarnwick
