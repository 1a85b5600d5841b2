/*
 * Builds the host's default interface and keeps its links consistent while menus, buttons and page
 * entries change. The lists hold plain pointers to objects owned by the pools, so an object leaves
 * its list, and pointers back to it are cleared, before or together with its destruction. Moving
 * an item or button changes the old parent's list, the new parent's list and the parent pointer in
 * one step. Plug-in code is called back in two cases: to release an element's client data and to
 * destroy a page window.
 */
#include "platform/host/ui_model.h"

#include <algorithm>

namespace platform::host {
namespace {

template <typename T>
void EraseValue(std::vector<T*>& list, const T* value) {
  // Removes every occurrence of the pointer; a value that is absent leaves the list unchanged.
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <typename T>
void InsertAt(std::vector<T*>& list, T* value, std::int32_t position) {
  // A position equal to the size is in range and appends. With three entries, 1 inserts before the
  // second, while 3, 4 and -1 all land at the end.
  const bool inRange = position >= 0 && static_cast<std::size_t>(position) <= list.size();
  list.insert(inRange ? list.begin() + position : list.end(), value);
}

}  // namespace

UiModel::UiModel() {
  for (const auto& [name, title] : {std::pair{"File", u"&File"}, std::pair{"Edit", u"&Edit"},
                                    std::pair{"View", u"&View"}, std::pair{"Help", u"&Help"}}) {
    menuBar.menus.push_back(MenuBarEntry{menus.Make(), title, name});
  }

  Toolbar* basic = toolbars.Make();
  basic->name = "Basic";
  toolbarList.push_back(basic);
  for (const auto& [name, label] :
       {std::pair{"Open", u"Open"}, std::pair{"Save", u"Save"}, std::pair{"Print", u"Print"},
        std::pair{"Hand", u"Hand"}, std::pair{"Select", u"Select"}, std::pair{"Zoom", u"Zoom"}}) {
    ToolButton* button = toolButtons.Make();
    button->name = name;
    button->label = label;
    // Position -1 is out of range, so each button is appended and the toolbar keeps the order of
    // the list above.
    InsertToolButton(*basic, *button, -1);
  }

  RibbonCategory* home = categories.Make();
  home->name = "Home";
  home->title = u"Home";
  ribbon.categories.push_back(home);
  RibbonPanel* tools = panels.Make();
  tools->name = "Tools";
  tools->title = u"Tools";
  home->panels.push_back(tools);
  for (const auto& [name, label] : {std::pair{"Hand", u"Hand"}, std::pair{"Select", u"Select"}}) {
    RibbonElement* element = elements.Make();
    element->name = name;
    element->label = label;
    element->parent = tools;
    tools->elements.push_back(element);
  }

  // Follows the loop order, so Open gets 0 and Save As gets 1, the numbers FilePageAt looks for.
  std::int32_t index = 0;
  for (const char* name : {kOpenFilePage, kSaveAsFilePage}) {
    FilePage* page = filePages.Make();
    page->name = name;
    page->index = index++;
    ribbon.filePages.push_back(page);
  }
}

// Runs in the destructor body, while the pools and the elements in them still exist.
UiModel::~UiModel() { ReleaseClientData(); }

Toolbar* UiModel::FindToolbar(std::string_view name) const {
  for (Toolbar* toolbar : toolbarList) {
    if (toolbar->name == name) return toolbar;
  }
  return nullptr;
}

FilePage* UiModel::FindFilePage(std::string_view name) const {
  for (FilePage* page : ribbon.filePages) {
    if (page->name == name) return page;
  }
  return nullptr;
}

FilePage* UiModel::FilePageAt(std::int32_t index) const {
  for (FilePage* page : ribbon.filePages) {
    if (page->index == index) return page;
  }
  return nullptr;
}

void UiModel::DetachItem(MenuItem& item) {
  if (item.parent != nullptr) EraseValue(item.parent->items, &item);
  item.parent = nullptr;
}

void UiModel::InsertMenuItem(Menu& menu, MenuItem& item, std::int32_t position) {
  // Detaching first keeps the item from being listed twice, and makes the position count without
  // it: moving A to 2 in A, B, C leaves B, C and then gives B, C, A.
  DetachItem(item);
  InsertAt(menu.items, &item, position);
  item.parent = &menu;
}

void UiModel::RemoveMenuItem(MenuItem& item) {
  DetachItem(item);
  // The submenu outlives the item, so its owner pointer must not keep the item's address.
  if (item.submenu != nullptr) item.submenu->owner = nullptr;
  menuItems.Destroy(&item);
}

void UiModel::DestroyMenu(Menu& menu) {
  auto& bar = menuBar.menus;
  bar.erase(std::remove_if(bar.begin(), bar.end(), [&](const MenuBarEntry& e) { return e.menu == &menu; }),
            bar.end());
  if (menu.owner != nullptr) menu.owner->submenu = nullptr;
  const std::vector<MenuItem*> items = menu.items;
  for (MenuItem* item : items) {
    // Items are not erased from the menu's list one by one, because the menu itself goes at the
    // end.
    item->parent = nullptr;
    Menu* submenu = item->submenu;
    item->submenu = nullptr;
    menuItems.Destroy(item);
    if (submenu != nullptr) {
      // The owner was the item just destroyed. Clearing it keeps the nested call from writing
      // through that address.
      submenu->owner = nullptr;
      DestroyMenu(*submenu);
    }
  }
  menus.Destroy(&menu);
}

void UiModel::SetSubmenu(MenuItem& item, Menu* submenu) {
  // Both old links are cut before the new one is made, so attaching the same submenu again also
  // ends with both pointers set. A null submenu only detaches the present one, which stays alive.
  if (item.submenu != nullptr) item.submenu->owner = nullptr;
  if (submenu != nullptr && submenu->owner != nullptr) submenu->owner->submenu = nullptr;
  item.submenu = submenu;
  if (submenu != nullptr) submenu->owner = &item;
}

void UiModel::InsertToolButton(Toolbar& toolbar, ToolButton& button, std::int32_t index) {
  // As with menu items, the index counts after the button has left its old toolbar, which may be
  // this same one.
  if (button.parent != nullptr) EraseValue(button.parent->buttons, &button);
  InsertAt(toolbar.buttons, &button, index);
  button.parent = &toolbar;
}

void UiModel::RemoveToolButton(ToolButton& button) {
  if (button.parent != nullptr) EraseValue(button.parent->buttons, &button);
  toolButtons.Destroy(&button);
}

void UiModel::SetElementClientData(RibbonElement& element, void* data, UiReleaseFn release) {
  // Passing the same pointer again releases nothing, since the element goes on using that data;
  // only the release function is replaced.
  if (element.release != nullptr && element.clientData != nullptr && element.clientData != data) {
    element.release(element.clientData);
  }
  element.clientData = data;
  element.release = release;
}

void UiModel::HideEntryWindow(SiteEntry& entry) {
  if (entry.window == nullptr) return;
  // Cleared before the callback, so hiding the same entry again from within it returns early.
  entry.window = nullptr;
  if (entry.destroy != nullptr) entry.destroy(nullptr, entry.pageObject);
}

void UiModel::AddSiteEntry(FilePage& page, SiteEntry entry) {
  // Removing the old entry first keeps names unique within the page and closes its window if
  // shown.
  RemoveSiteEntry(page, entry.name);
  entry.window = nullptr;
  page.entries.insert(page.entries.begin(), std::move(entry));
}

void UiModel::RemoveSiteEntry(FilePage& page, std::string_view name) {
  auto& entries = page.entries;
  auto found =
      std::find_if(entries.begin(), entries.end(), [&](const SiteEntry& e) { return e.name == name; });
  if (found == entries.end()) return;
  // The copy outlives the erase, so the entry is already off the page when its destroy function
  // runs.
  SiteEntry removed = *found;
  entries.erase(found);
  HideEntryWindow(removed);
}

void UiModel::CloseFilePage() {
  for (FilePage* page : ribbon.filePages) {
    // Entries stay on their pages; only their windows go.
    for (SiteEntry& entry : page->entries) HideEntryWindow(entry);
  }
  ribbon.filePageOpen = false;
}

void UiModel::ReleaseClientData() {
  for (RibbonCategory* category : ribbon.categories) {
    for (RibbonPanel* panel : category->panels) {
      for (RibbonElement* element : panel->elements) {
        if (element->release != nullptr && element->clientData != nullptr)
          element->release(element->clientData);
        // Clearing both fields makes a second pass, such as the destructor's after an earlier
        // explicit call, skip this element.
        element->clientData = nullptr;
        element->release = nullptr;
      }
    }
  }
}

}  // namespace platform::host
