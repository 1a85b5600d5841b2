// The host's user interface as data: the menu bar, the toolbar "Basic",
// the ribbon with its file pages, and the host-drawn controls. Plug-ins
// reach it through the tables of categories 20 and 23-29, 151-155 and
// 166-169; the host's commands print and run it. Every object is owned by
// one pool of the model and referred to by its address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/handle_pool.h"

namespace platform::host {

// Callbacks a plug-in attaches; the shapes of its host interface.
using UiExecuteFn = void (*)(void* clientData);
using UiEnableFn = int (*)(void* clientData);
using UiReleaseFn = void (*)(void* data);
using ToolClickFn = void (*)(void* clientData, std::intptr_t x, std::intptr_t a, std::intptr_t b,
                             std::intptr_t y);
using PlaceFn = void (*)(void* clientData);
using CreatePageWindowFn = void* (*)(void* parent, void* page);
using DestroyPageWindowFn = void (*)(void* unused, void* page);

// What the host keeps of a bitmap it was given: the plug-in releases its
// bitmap right after handing it over.
struct ImageInfo {
  bool present = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The encoded image (PNG), shared by every place that was given it; null
  // when there is none. The window draws the host's controls with it.
  std::shared_ptr<const std::vector<unsigned char>> encoded;
};

struct Menu;

struct MenuItem {
  std::string name;
  std::u16string label;
  std::u16string helpText;
  UiExecuteFn execute = nullptr;
  UiEnableFn enable = nullptr;
  void* clientData = nullptr;
  Menu* submenu = nullptr;
  Menu* parent = nullptr;
};

struct Menu {
  std::vector<MenuItem*> items;
  MenuItem* owner = nullptr;  // the item that carries this menu as submenu
};

struct MenuBarEntry {
  Menu* menu = nullptr;
  std::u16string title;
  std::string name;
};

struct MenuBar {
  std::vector<MenuBarEntry> menus;
};

struct Toolbar;

struct ToolButton {
  std::string name;
  std::u16string label;
  std::u16string tooltip;
  ImageInfo image;
  UiEnableFn enable = nullptr;
  ToolClickFn click = nullptr;
  void* clientData = nullptr;
  bool shown = true;
  Toolbar* parent = nullptr;
};

struct Toolbar {
  std::string name;
  std::vector<ToolButton*> buttons;
};

struct RibbonPanel;

struct RibbonElement {
  std::string name;
  std::u16string label;
  std::u16string tooltipTitle;
  std::u16string tooltipText;
  ImageInfo largeImage;
  ImageInfo smallImage;
  UiExecuteFn execute = nullptr;
  UiEnableFn enable = nullptr;
  void* clientData = nullptr;
  UiReleaseFn release = nullptr;  // frees clientData when the host drops it
  RibbonPanel* parent = nullptr;
};

struct RibbonPanel {
  std::string name;
  std::u16string title;
  ImageInfo image;
  std::vector<RibbonElement*> elements;
};

struct RibbonCategory {
  std::string name;
  std::u16string title;
  std::vector<RibbonPanel*> panels;
};

struct FilePagePlace {
  std::u16string name;
  PlaceFn handler = nullptr;
  ImageInfo image;
  void* clientData = nullptr;
};

struct SiteEntry {
  std::string name;
  std::u16string title;
  ImageInfo image;
  std::int32_t kind = 0;
  CreatePageWindowFn create = nullptr;
  DestroyPageWindowFn destroy = nullptr;
  void* pageObject = nullptr;
  void* window = nullptr;  // the page window while shown
};

struct FilePage {
  std::string name;
  std::int32_t index = 0;  // 0 Open, 1 Save As
  std::vector<FilePagePlace> places;
  std::vector<SiteEntry> entries;  // newest first
};

struct RibbonBar {
  std::vector<RibbonCategory*> categories;
  std::vector<FilePage*> filePages;
  bool filePageOpen = false;
};

// A control the host draws inside a plug-in's dialog.
struct DrawnControl {
  enum Kind : std::int32_t { kButton = 0, kLabel = 9, kListBox = 10 };
  void* window = nullptr;    // the dialog control it replaces
  std::uint64_t serial = 0;  // creation order
  std::int32_t id = 0;
  std::int32_t kind = 0;
  ImageInfo image;
  std::vector<ImageInfo> images;
  struct Row {
    std::u16string text;
    std::int32_t image = -1;
  };
  std::vector<Row> rows;
  std::int32_t fontSize = 0;
  std::uint32_t textColour = 0;
  std::int32_t style = 0;
  std::int32_t alignment = 0;
  std::int32_t imageSpacing = 0;
};

inline constexpr const char* kOpenFilePage = "File_Main_FilePageOpen";
inline constexpr const char* kSaveAsFilePage = "File_Main_FilePageSaveAs";

class UiModel {
 public:
  // Builds the host's own user interface: menus "File", "Edit", "View",
  // "Help"; toolbar "Basic" with its buttons, "Hand" among them; the ribbon
  // with the "Home" tab and the Open and Save As file pages.
  UiModel();
  // Releases the client data given with release functions (ReleaseClientData).
  ~UiModel();
  UiModel(const UiModel&) = delete;
  UiModel& operator=(const UiModel&) = delete;

  MenuBar menuBar;
  RibbonBar ribbon;
  HandlePool<Menu> menus;
  HandlePool<MenuItem> menuItems;
  HandlePool<Toolbar> toolbars;
  std::vector<Toolbar*> toolbarList;
  HandlePool<ToolButton> toolButtons;
  HandlePool<RibbonCategory> categories;
  HandlePool<RibbonPanel> panels;
  HandlePool<RibbonElement> elements;
  HandlePool<FilePage> filePages;
  HandlePool<DrawnControl> controls;
  std::uint64_t nextControlSerial = 1;

  Toolbar* FindToolbar(std::string_view name) const;
  FilePage* FindFilePage(std::string_view name) const;
  FilePage* FilePageAt(std::int32_t index) const;

  // Puts `item` into `menu` before `position` (appended when out of range),
  // taking it out of any menu it was in.
  void InsertMenuItem(Menu& menu, MenuItem& item, std::int32_t position);
  // Takes `item` out of its menu and destroys it; its submenu, if any,
  // stays alive and loses its owner.
  void RemoveMenuItem(MenuItem& item);
  // Destroys `menu` with every item in it (and their submenus), after
  // taking it out of the menu bar or off its owner item.
  void DestroyMenu(Menu& menu);
  // Attaches `submenu` to `item`, detaching it from a previous owner.
  void SetSubmenu(MenuItem& item, Menu* submenu);

  void InsertToolButton(Toolbar& toolbar, ToolButton& button, std::int32_t index);
  void RemoveToolButton(ToolButton& button);

  // Sets an element's client data; data given before with a release
  // function is released first.
  void SetElementClientData(RibbonElement& element, void* data, UiReleaseFn release);

  // Adds or replaces (by name) a site entry at the top of `page`.
  void AddSiteEntry(FilePage& page, SiteEntry entry);
  // Removes the named entry, destroying its window first when shown.
  void RemoveSiteEntry(FilePage& page, std::string_view name);
  // Destroys every shown page window and closes the file page.
  void CloseFilePage();

  // Hands every ribbon element's client data to its release function, once.
  // Runs before the plug-in's code goes away.
  void ReleaseClientData();

 private:
  void DetachItem(MenuItem& item);
  void HideEntryWindow(SiteEntry& entry);
};

}  // namespace platform::host
