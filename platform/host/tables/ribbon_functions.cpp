// Categories 151-155: the ribbon bar, its tabs, panels and elements. A
// ribbon button handle (155:0) is its element's handle.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// Gives plug-ins the entries to build and change the ribbon kept in the host's UI model. Tabs
// belong to the one ribbon bar, panels to a tab and elements to a panel, so a caller works
// downwards and passes the handle from one step to the next. Handles are treated as mere keys: the
// bar is compared by address and the others are looked up in the model before use. A handle that
// is not found makes a setter do nothing and a getter return null or zero. The objects are made in
// the model's pools, while their parents list plain pointers to them.
UiModel& Ui() { return *CurrentHostState().ui; }
// The model has just one ribbon, held by value, so its address serves as the handle and no pool
// lookup is needed.
bool IsRibbonBar(const void* handle) { return handle != nullptr && handle == &Ui().ribbon; }
RibbonCategory* Tab(const void* handle) { return Ui().categories.Find(handle); }
RibbonPanel* Panel(const void* handle) { return Ui().panels.Find(handle); }
RibbonElement* Element(const void* handle) { return Ui().elements.Find(handle); }
// A bitmap that is not found gives a default ImageInfo. A setter called with such a handle
// therefore replaces the earlier image instead of keeping it.
ImageInfo Image(const void* bitmap) {
  const HostBitmap* found = CurrentHostState().bitmaps.Find(bitmap);
  return found ? found->Info() : ImageInfo{};
}

// Compares the internal name exactly, not the title shown to the user, and returns the first match
// in the order the tabs were added.
RibbonCategory* FindCategory(RibbonBar* bar, const char* name) {
  if (!IsRibbonBar(bar) || name == nullptr) return nullptr;
  for (RibbonCategory* tab : Ui().ribbon.categories) {
    if (tab->name == name) return tab;
  }
  return nullptr;
}

// An existing tab of that name is returned as it is.
RibbonCategory* AddCategory(RibbonBar* bar, const char* name, const char16_t* title) {
  if (!IsRibbonBar(bar) || name == nullptr) return nullptr;
  // On this path the title argument is ignored; SetCategoryTitle is the way to change the title of
  // a tab that exists.
  if (RibbonCategory* existing = FindCategory(bar, name)) return existing;
  RibbonCategory* tab = Ui().categories.Make();
  tab->name = name;
  tab->title = WideArg(title);
  // New tabs go last, and this order is also the one in which FindRunnable searches the ribbon.
  Ui().ribbon.categories.push_back(tab);
  return tab;
}

FilePage* GetFilePage(RibbonBar* bar, const char* name) {
  return IsRibbonBar(bar) && name != nullptr ? Ui().FindFilePage(name) : nullptr;
}

// The sixth argument is handed to the handler as its client data.
void AddPlace(RibbonBar* bar, const char16_t* name, PlaceFn handler, HostBitmap* image,
              std::int32_t pageIndex, std::int32_t clientData) {
  if (!IsRibbonBar(bar)) return;
  // The page is chosen by number, not by handle. With no page at that number the call is dropped,
  // and the void result cannot tell the caller.
  FilePage* page = Ui().FilePageAt(pageIndex);
  if (page == nullptr) return;
  // WideArg only views the caller's buffer, so the name is copied into a string of its own. The
  // 32-bit client data is widened with its sign: -1 becomes a pointer with all bits set. The
  // handler must read it as a number, not follow it.
  page->places.push_back(FilePagePlace{std::u16string(WideArg(name)), handler, Image(image),
                                       reinterpret_cast<void*>(static_cast<std::intptr_t>(clientData))});
}

void CloseFilePage(RibbonBar* bar) {
  if (IsRibbonBar(bar)) Ui().CloseFilePage();
}

void SetCategoryTitle(RibbonCategory* handle, const char16_t* title) {
  if (RibbonCategory* tab = Tab(handle)) tab->title = WideArg(title);
}

// Looks in this tab alone, so panels in different tabs can share a name.
RibbonPanel* FindPanel(RibbonCategory* handle, const char* name) {
  const RibbonCategory* tab = Tab(handle);
  if (tab == nullptr || name == nullptr) return nullptr;
  for (RibbonPanel* panel : tab->panels) {
    if (panel->name == name) return panel;
  }
  return nullptr;
}

RibbonPanel* AddPanel(RibbonCategory* handle, const char* name, const char16_t* title, HostBitmap* image) {
  RibbonCategory* tab = Tab(handle);
  if (tab == nullptr || name == nullptr) return nullptr;
  // A panel found here comes back with its old title and image; the arguments for both are
  // ignored.
  if (RibbonPanel* existing = FindPanel(handle, name)) return existing;
  RibbonPanel* panel = Ui().panels.Make();
  panel->name = name;
  panel->title = WideArg(title);
  // Stores the image's information as it is now, not the bitmap handle.
  panel->image = Image(image);
  tab->panels.push_back(panel);
  return panel;
}

// Makes a new element at each call, without the search by name that AddCategory and AddPanel do
// first. Two calls with "Save" give two elements, of which FindElement returns the earlier.
RibbonElement* AddButton(RibbonPanel* handle, std::int32_t /*zero*/, const char* name, const char16_t* label,
                         std::int32_t /*minusOne*/) {
  RibbonPanel* panel = Panel(handle);
  if (panel == nullptr || name == nullptr) return nullptr;
  RibbonElement* element = Ui().elements.Make();
  element->name = name;
  element->label = WideArg(label);
  // The link runs both ways, from element to panel here and from panel to element in the next
  // line. Code that moves an element must change both.
  element->parent = panel;
  panel->elements.push_back(element);
  return element;
}

void SetPanelTitle(RibbonPanel* handle, const char16_t* title) {
  if (RibbonPanel* panel = Panel(handle)) panel->title = WideArg(title);
}

RibbonElement* FindElement(RibbonPanel* handle, const char* name) {
  const RibbonPanel* panel = Panel(handle);
  if (panel == nullptr || name == nullptr) return nullptr;
  for (RibbonElement* element : panel->elements) {
    if (element->name == name) return element;
  }
  return nullptr;
}

// Zero stands for an empty panel as well as for an unknown handle.
std::int32_t CountElements(RibbonPanel* handle) {
  const RibbonPanel* panel = Panel(handle);
  return panel ? static_cast<std::int32_t>(panel->elements.size()) : 0;
}

// The lookup is the only work: a known element comes back as the same pointer, an unknown one as
// null.
RibbonElement* ButtonFromElement(RibbonElement* handle) { return Element(handle); }

// A null handler is stored too; RunRibbonElement then reports kNoAction for the element.
void SetExecuteHandler(RibbonElement* handle, UiExecuteFn handler) {
  if (RibbonElement* element = Element(handle)) element->execute = handler;
}

// With a null handler the element counts as enabled, see AskEnable in ui_actions.cpp.
void SetEnableHandler(RibbonElement* handle, UiEnableFn handler) {
  if (RibbonElement* element = Element(handle)) element->enable = handler;
}

// The host owns `data` from now on and gives it to `release` when the
// element drops it.
void SetClientData(RibbonElement* handle, void* data, UiReleaseFn release) {
  // The data comes with a release function, so this goes through the model instead of writing a
  // field as the handler setters do.
  if (RibbonElement* element = Element(handle)) Ui().SetElementClientData(*element, data, release);
}

void SetTooltipTitle(RibbonElement* handle, const char16_t* text) {
  if (RibbonElement* element = Element(handle)) element->tooltipTitle = WideArg(text);
}

void SetTooltipText(RibbonElement* handle, const char16_t* text) {
  if (RibbonElement* element = Element(handle)) element->tooltipText = WideArg(text);
}

// FindRunnable matches labels as well as names, so a new label also changes the path by which the
// element can be found.
void SetElementLabel(RibbonElement* handle, const char16_t* text) {
  if (RibbonElement* element = Element(handle)) element->label = WideArg(text);
}

// Sets both sizes at once; a size whose bitmap is not found falls back to a default ImageInfo.
void SetImages(RibbonElement* handle, HostBitmap* large, HostBitmap* small) {
  if (RibbonElement* element = Element(handle)) {
    element->largeImage = Image(large);
    element->smallImage = Image(small);
  }
}

}  // namespace

// Some operations share a name across categories, so the functions behind them carry longer ones:
// SetTitle is SetCategoryTitle for a tab and SetPanelTitle for a panel.
void RegisterRibbonFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostRibbonBar::AddCategory>(AddCategory);
  tables.Add<operations::HostRibbonBar::FindCategory>(FindCategory);
  tables.Add<operations::HostRibbonBar::GetFilePage>(GetFilePage);
  tables.Add<operations::HostRibbonBar::AddPlace>(AddPlace);
  tables.Add<operations::HostRibbonBar::CloseFilePage>(CloseFilePage);
  tables.Add<operations::HostRibbonCategory::SetTitle>(SetCategoryTitle);
  tables.Add<operations::HostRibbonCategory::AddPanel>(AddPanel);
  tables.Add<operations::HostRibbonCategory::FindPanel>(FindPanel);
  tables.Add<operations::HostRibbonPanel::AddButton>(AddButton);
  tables.Add<operations::HostRibbonPanel::SetTitle>(SetPanelTitle);
  tables.Add<operations::HostRibbonPanel::FindElement>(FindElement);
  tables.Add<operations::HostRibbonPanel::CountElements>(CountElements);
  tables.Add<operations::HostRibbonElement::SetExecuteHandler>(SetExecuteHandler);
  tables.Add<operations::HostRibbonElement::SetEnableHandler>(SetEnableHandler);
  tables.AddCannotFail<operations::HostRibbonElement::SetClientData>(SetClientData);
  tables.Add<operations::HostRibbonElement::SetTooltipTitle>(SetTooltipTitle);
  tables.Add<operations::HostRibbonElement::SetTooltipText>(SetTooltipText);
  tables.Add<operations::HostRibbonElement::SetLabel>(SetElementLabel);
  tables.Add<operations::HostRibbonElement::SetImages>(SetImages);
  tables.Add<operations::HostRibbonButton::FromElement>(ButtonFromElement);
}

}  // namespace platform::host
