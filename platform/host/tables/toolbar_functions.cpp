// Categories 23 (HostToolButton) and 24 (HostToolbar).
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// Gives plug-ins the entries to make toolbar buttons, set them up and place them on the host's
// toolbars. Handles are looked up in the UI model at each call; one that is not found makes a
// setter do nothing and a getter return null or zero. A button is first created on its own, then
// given its label, image and handlers, and shows up in a toolbar's list after InsertButton.
// Setters work before and after that step, since they reach the button through the model and not
// through a toolbar.
UiModel& Ui() { return *CurrentHostState().ui; }
ToolButton* Button(const void* handle) { return Ui().toolButtons.Find(handle); }
Toolbar* Bar(const void* handle) { return Ui().toolbars.Find(handle); }

// A button on no toolbar until it is inserted.
ToolButton* Create(const char* name, std::int32_t /*zero*/) {
  ToolButton* button = Ui().toolButtons.Make();
  // A null name is stored as an empty one, unlike the ribbon's AddButton, which refuses it.
  button->name = ByteArg(name);
  return button;
}

// Left to the model instead of the button pool alone, because toolbars hold plain pointers to
// their buttons.
void Remove(ToolButton* handle) {
  if (ToolButton* button = Button(handle)) Ui().RemoveToolButton(*button);
}

// For an unknown button `out` is not touched, so it keeps whatever text it had.
void GetName(ToolButton* handle, HostByteString* out) {
  if (ToolButton* button = Button(handle)) AssignOut(out, button->name);
}

void SetLabel(ToolButton* handle, const char16_t* text) {
  if (ToolButton* button = Button(handle)) button->label = WideArg(text);
}

void SetTooltip(ToolButton* handle, const char16_t* text) {
  if (ToolButton* button = Button(handle)) button->tooltip = WideArg(text);
}

void SetImage(ToolButton* handle, HostBitmap* image, std::int32_t /*zero*/) {
  const HostBitmap* bitmap = CurrentHostState().bitmaps.Find(image);
  // A bitmap that is not found resets the image to a default ImageInfo.
  if (ToolButton* button = Button(handle)) button->image = bitmap ? bitmap->Info() : ImageInfo{};
}

// A null handler leaves the button enabled at all times, see AskEnable in ui_actions.cpp.
void SetEnableHandler(ToolButton* handle, UiEnableFn handler) {
  if (ToolButton* button = Button(handle)) button->enable = handler;
}

void SetClickHandler(ToolButton* handle, ToolClickFn handler) {
  // ClickToolButton calls this with the client data and four zeros; with a null handler it reports
  // kNoAction.
  if (ToolButton* button = Button(handle)) button->click = handler;
}

void SetClientData(ToolButton* handle, void* data) {
  // Stored as a bare pointer with no release function, unlike the ribbon's SetClientData. Both the
  // click and the enable handler receive it, so it must stay valid while they can be called.
  if (ToolButton* button = Button(handle)) button->clientData = data;
}

std::int32_t CountButtons(Toolbar* handle) {
  const Toolbar* toolbar = Bar(handle);
  return toolbar ? static_cast<std::int32_t>(toolbar->buttons.size()) : 0;
}

ToolButton* GetButton(Toolbar* handle, std::int32_t index) {
  const Toolbar* toolbar = Bar(handle);
  // The sign is tested before the cast to an unsigned type. With three buttons, 0 to 2 are
  // accepted, while -1 and 3 give null.
  if (toolbar == nullptr || index < 0 || static_cast<std::size_t>(index) >= toolbar->buttons.size())
    return nullptr;
  return toolbar->buttons[static_cast<std::size_t>(index)];
}

// Returns the first match in toolbar order. The `shown` flag is not looked at, which is how
// ShowButton can find a hidden button and bring it back.
ToolButton* FindButton(Toolbar* handle, const char* name) {
  const Toolbar* toolbar = Bar(handle);
  if (toolbar == nullptr || name == nullptr) return nullptr;
  for (ToolButton* button : toolbar->buttons) {
    if (button->name == name) return button;
  }
  return nullptr;
}

// Before `index`; out of range appends.
void InsertButton(Toolbar* handle, ToolButton* buttonHandle, std::int32_t index) {
  Toolbar* toolbar = Bar(handle);
  ToolButton* button = Button(buttonHandle);
  // Both handles have to be known; the index goes to the model unchecked.
  if (toolbar != nullptr && button != nullptr) Ui().InsertToolButton(*toolbar, *button, index);
}

// Changes the flag only. The button keeps its place in the list, so counts and indexes stay the
// same. Any nonzero `show` counts as true.
void ShowButton(Toolbar* handle, const char* name, std::int32_t show) {
  if (ToolButton* button = FindButton(handle, name)) button->shown = show != 0;
}

}  // namespace

// Short names such as Create and SetClientData also occur in other table files; the anonymous
// namespace keeps them apart.
void RegisterToolbarFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostToolButton::Create>(Create);
  tables.Add<operations::HostToolButton::Remove>(Remove);
  tables.Add<operations::HostToolButton::GetName>(GetName);
  tables.Add<operations::HostToolButton::SetLabel>(SetLabel);
  tables.Add<operations::HostToolButton::SetTooltip>(SetTooltip);
  tables.Add<operations::HostToolButton::SetImage>(SetImage);
  tables.Add<operations::HostToolButton::SetEnableHandler>(SetEnableHandler);
  tables.Add<operations::HostToolButton::SetClickHandler>(SetClickHandler);
  tables.Add<operations::HostToolButton::SetClientData>(SetClientData);
  tables.Add<operations::HostToolbar::CountButtons>(CountButtons);
  tables.Add<operations::HostToolbar::GetButton>(GetButton);
  tables.Add<operations::HostToolbar::FindButton>(FindButton);
  tables.Add<operations::HostToolbar::InsertButton>(InsertButton);
  tables.Add<operations::HostToolbar::ShowButton>(ShowButton);
}

}  // namespace platform::host
