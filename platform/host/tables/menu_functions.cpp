// Categories 27 (HostMenuBar), 28 (HostMenu) and 29 (HostMenuItem). Menu
// items' client data stays the plug-in's: the host never frees it.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

UiModel& Ui() { return *CurrentHostState().ui; }
MenuItem* Item(const void* handle) { return Ui().menuItems.Find(handle); }
Menu* FindMenuObject(const void* handle) { return Ui().menus.Find(handle); }
// There is a single menu bar and it is part of the model, so its handle is checked by address and
// not looked up in a table.
bool IsMenuBar(const void* handle) { return handle == &Ui().menuBar; }

std::int32_t CountMenus(MenuBar* bar) {
  return IsMenuBar(bar) ? static_cast<std::int32_t>(Ui().menuBar.menus.size()) : 0;
}

// The first entry with the name wins. InsertMenu does not refuse a name already in use, so with
// duplicates the leftmost menu is found and the others stay hidden from this call.
Menu* FindMenu(MenuBar* bar, const char* name) {
  if (!IsMenuBar(bar) || name == nullptr) return nullptr;
  for (const MenuBarEntry& entry : Ui().menuBar.menus) {
    if (entry.name == name) return entry.menu;
  }
  return nullptr;
}

// Before `position`; out of range appends. A menu already on the bar moves.
void InsertMenu(MenuBar* bar, Menu* handle, const char16_t* title, const char* name, std::int32_t position) {
  Menu* menu = FindMenuObject(handle);
  if (!IsMenuBar(bar) || menu == nullptr) return;
  auto& menus = Ui().menuBar.menus;
  // The old entry goes before the position is checked, so the position counts the bar without the
  // moving menu. With A, B, C on the bar, moving A to 2 leaves B, C and then gives B, C, A.
  // Erasing later would also invalidate the insertion point.
  std::erase_if(menus, [&](const MenuBarEntry& entry) { return entry.menu == menu; });
  const bool inRange = position >= 0 && static_cast<std::size_t>(position) <= menus.size();
  menus.insert(inRange ? menus.begin() + position : menus.end(),
               MenuBarEntry{menu, std::u16string(WideArg(title)), std::string(ByteArg(name))});
}

// The new menu is not on the bar yet. InsertMenu puts it there, or SetSubmenu hangs it under an
// item.
Menu* CreateMenu() { return Ui().menus.Make(); }

// Left to the UI model instead of being done on the menus table here. Bar entries and items hold
// plain pointers to menus, and removing just the table's object would leave those dangling.
void DestroyMenu(Menu* handle) {
  if (Menu* menu = FindMenuObject(handle)) Ui().DestroyMenu(*menu);
}

// Null means either an unknown menu or one without an owner, and the caller cannot tell the two
// apart.
MenuItem* GetOwnerItem(Menu* handle) {
  const Menu* menu = FindMenuObject(handle);
  return menu ? menu->owner : nullptr;
}

MenuItem* GetItemAt(Menu* handle, std::int32_t index) {
  const Menu* menu = FindMenuObject(handle);
  if (menu == nullptr || index < 0 || static_cast<std::size_t>(index) >= menu->items.size()) return nullptr;
  return menu->items[static_cast<std::size_t>(index)];
}

// Searches the items of this menu only and does not go down into submenus. If several items share
// the name, the first one is returned.
MenuItem* FindItem(Menu* handle, const char* name) {
  const Menu* menu = FindMenuObject(handle);
  if (menu == nullptr || name == nullptr) return nullptr;
  for (MenuItem* item : menu->items) {
    if (item->name == name) return item;
  }
  return nullptr;
}

std::int32_t GetItemCount(Menu* handle) {
  const Menu* menu = FindMenuObject(handle);
  return menu ? static_cast<std::int32_t>(menu->items.size()) : 0;
}

void InsertItem(Menu* handle, MenuItem* itemHandle, std::int32_t position) {
  Menu* menu = FindMenuObject(handle);
  MenuItem* item = Item(itemHandle);
  // Both handles are resolved before the model is called, so a bad one changes nothing. The
  // position is passed on unchecked, so its range is for the model to settle.
  if (menu != nullptr && item != nullptr) Ui().InsertMenuItem(*menu, *item, position);
}

// The host's menu chooser picks; disabled items cannot be picked.
MenuItem* PopUp(Menu* handle, std::intptr_t /*x*/, std::intptr_t /*y*/) {
  const Menu* menu = FindMenuObject(handle);
  return menu ? PopUpMenu(*menu, CurrentHostState().menuChooser) : nullptr;
}

MenuItem* CreateItem(const char* name, const char16_t* label, std::int32_t, std::int32_t, Menu* submenu) {
  MenuItem* item = Ui().menuItems.Make();
  item->name = ByteArg(name);
  item->label = WideArg(label);
  // An unknown submenu handle is passed over and the item is still created, just without a
  // submenu. SetSubmenu is stricter and answers 0 in that case. The item is in no menu until
  // InsertItem places it.
  if (Menu* menu = FindMenuObject(submenu)) Ui().SetSubmenu(*item, menu);
  return item;
}

void RemoveItem(MenuItem* handle) {
  if (MenuItem* item = Item(handle)) Ui().RemoveMenuItem(*item);
}

int SetSubmenu(MenuItem* handle, Menu* submenu) {
  MenuItem* item = Item(handle);
  Menu* menu = FindMenuObject(submenu);
  // A null submenu is a valid request and passes null on to the model, while a handle that is not
  // null but unknown is refused. Without this test a stale handle would be taken for null.
  if (item == nullptr || (submenu != nullptr && menu == nullptr)) return 0;
  Ui().SetSubmenu(*item, menu);
  return 1;
}

void SetLabel(MenuItem* handle, const char16_t* text) {
  if (MenuItem* item = Item(handle)) item->label = WideArg(text);
}

void SetHelpText(MenuItem* handle, const char16_t* text) {
  if (MenuItem* item = Item(handle)) item->helpText = WideArg(text);
}

// Replaces the earlier handler without calling either. Null is stored like any other value, so
// code that calls the handler has to allow for it.
void SetExecuteHandler(MenuItem* handle, UiExecuteFn handler) {
  if (MenuItem* item = Item(handle)) item->execute = handler;
}

void SetEnableHandler(MenuItem* handle, UiEnableFn handler) {
  if (MenuItem* item = Item(handle)) item->enable = handler;
}

// Runs the item as a click would: only when its enable handler allows.
void Run(MenuItem* handle) {
  if (MenuItem* item = Item(handle)) RunMenuItem(*item, CurrentHostState().menuChooser);
}

// Null is the answer for an unknown item as well as for one whose data is null.
void* GetClientData(MenuItem* handle) {
  const MenuItem* item = Item(handle);
  return item ? item->clientData : nullptr;
}

// The pointer being replaced is simply overwritten. A plug-in that has to free the old data must
// fetch it with GetClientData first.
void SetClientData(MenuItem* handle, void* data) {
  if (MenuItem* item = Item(handle)) item->clientData = data;
}

}  // namespace

void RegisterMenuFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostMenuBar::CountMenus>(CountMenus);
  tables.Add<operations::HostMenuBar::FindMenu>(FindMenu);
  tables.Add<operations::HostMenuBar::InsertMenu>(InsertMenu);
  tables.Add<operations::HostMenu::Create>(CreateMenu);
  // Destroying a menu is registered through AddCannotFail, but removing an item goes through Add
  // like the rest.
  tables.AddCannotFail<operations::HostMenu::Destroy>(DestroyMenu);
  tables.Add<operations::HostMenu::GetOwnerItem>(GetOwnerItem);
  tables.Add<operations::HostMenu::GetItemAt>(GetItemAt);
  tables.Add<operations::HostMenu::FindItem>(FindItem);
  tables.Add<operations::HostMenu::GetItemCount>(GetItemCount);
  tables.Add<operations::HostMenu::InsertItem>(InsertItem);
  tables.Add<operations::HostMenu::PopUp>(PopUp);
  tables.Add<operations::HostMenuItem::Create>(CreateItem);
  tables.Add<operations::HostMenuItem::Remove>(RemoveItem);
  tables.Add<operations::HostMenuItem::SetSubmenu>(SetSubmenu);
  tables.Add<operations::HostMenuItem::SetLabel>(SetLabel);
  tables.Add<operations::HostMenuItem::SetHelpText>(SetHelpText);
  tables.Add<operations::HostMenuItem::SetExecuteHandler>(SetExecuteHandler);
  tables.Add<operations::HostMenuItem::SetEnableHandler>(SetEnableHandler);
  tables.Add<operations::HostMenuItem::Run>(Run);
  tables.Add<operations::HostMenuItem::GetClientData>(GetClientData);
  tables.Add<operations::HostMenuItem::SetClientData>(SetClientData);
}

}  // namespace platform::host
