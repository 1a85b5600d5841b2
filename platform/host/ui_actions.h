// What the user can do with the host's user interface: ask whether an item
// is enabled (its enable handler decides), run it only when it is, pop up
// a menu and pick from it, and find an item by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/ui_model.h"

namespace platform::host {

// Enabled when there is no enable handler or the handler answers nonzero.
bool IsEnabled(const MenuItem& item);
bool IsEnabled(const RibbonElement& element);
bool IsEnabled(const ToolButton& button);

// One row of a popped-up menu as the user is shown it.
struct MenuChoice {
  std::string name;
  std::u16string label;
  bool enabled = true;
  bool hasSubmenu = false;
};
// Shows `choices` and returns the index picked, or -1 for none.
using MenuChooser = std::function<int(const std::vector<MenuChoice>&)>;

// Pops up `menu` through `chooser`, descending into submenus, and returns
// the item picked or null. Disabled items cannot be picked.
MenuItem* PopUpMenu(const Menu& menu, const MenuChooser& chooser);

enum class RunResult { kRan, kDisabled, kNoAction };

// Calls the item's execute handler when the item is enabled. An item that
// carries a submenu pops it up and runs the pick instead. The handler may
// destroy the item; nothing touches it afterwards.
RunResult RunMenuItem(MenuItem& item, const MenuChooser& chooser);
RunResult RunRibbonElement(RibbonElement& element);
// Clicks the button when it is enabled (positions are 0).
RunResult ClickToolButton(ToolButton& button);

// The item, element or button a user's name means; at most one is set.
struct Runnable {
  MenuItem* item = nullptr;
  RibbonElement* element = nullptr;
  ToolButton* button = nullptr;
  explicit operator bool() const { return item || element || button; }
};

// Finds by a path of keys separated by ">" ("SPServer>Checkin", or just
// "Checkin"); each key is a name, or a label without its "&" marks, and may
// be put in double quotes ("SharePoint>Open>\"http://sp:8080\""). The
// keys must be the last ones of the object's chain (menu, items; tab,
// panel, element; toolbar, button). Menus come first, then the ribbon
// (when `ribbonShown`), then the toolbar; the first match in order wins.
Runnable FindRunnable(const UiModel& ui, std::string_view path, bool ribbonShown);

// The keys of a typed menu path: separated by ">"; a key in double quotes
// is taken as written (a ">" or blanks inside it included), others lose
// their outer blanks.
std::vector<std::string> SplitMenuPath(std::string_view path);

// A label as shown without its "&" accelerator marks, in UTF-8.
std::string PlainLabel(std::u16string_view label);

}  // namespace platform::host
