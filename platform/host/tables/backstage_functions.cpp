// Categories 166-169: the file pages' site entries and the controls the
// host draws inside a plug-in's page (buttons, list boxes, labels).
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// Dereferences the pointer unchecked, so the host state must hold a UI model before any function
// here runs. The model is fetched anew on every call, and no reference to it is kept between
// calls.
UiModel& Ui() { return *CurrentHostState().ui; }
FilePage* Page(const void* handle) { return Ui().filePages.Find(handle); }
// A bitmap the host does not know gives a value-initialised ImageInfo instead of an error. Callers
// store whatever comes back, so passing an unknown bitmap replaces an earlier image rather than
// leaving it in place.
ImageInfo Image(const void* bitmap) {
  const HostBitmap* found = CurrentHostState().bitmaps.Find(bitmap);
  return found ? found->Info() : ImageInfo{};
}

// A control of the given kind, or null for another kind or an unknown one.
DrawnControl* Control(const void* handle, std::int32_t kind) {
  // Buttons, labels and list boxes share one table, so finding the handle is not enough. The kind
  // test is what stops a label handle from being worked on by a button or list function.
  DrawnControl* control = Ui().controls.Find(handle);
  return control != nullptr && control->kind == kind ? control : nullptr;
}

void AddSiteEntry(FilePage* handle, const char* name, const char16_t* title, HostBitmap* image,
                  std::int32_t kind, CreatePageWindowFn create, DestroyPageWindowFn destroy,
                  void* pageObject) {
  FilePage* page = Page(handle);
  // Page and name are required, and a call without them is dropped without any report to the
  // plug-in. The name matters because RemoveSiteEntry identifies the entry by it.
  if (page == nullptr || name == nullptr) return;
  // The title is copied into the entry's own string. The two callbacks and pageObject are stored
  // as given: nothing here calls them or frees the object, so they must stay usable for as long as
  // the entry may be used.
  Ui().AddSiteEntry(*page, SiteEntry{name, std::u16string(WideArg(title)), Image(image), kind, create,
                                     destroy, pageObject, nullptr});
}

void RemoveSiteEntry(FilePage* handle, const char* name) {
  if (FilePage* page = Page(handle); page != nullptr && name != nullptr) Ui().RemoveSiteEntry(*page, name);
}

DrawnControl* CreateControl(void* dialogControl, std::int32_t id, std::int32_t kind) {
  // The kind is checked before the control is made, so a refused kind leaves no half-filled record
  // in the table and uses up no serial number.
  if (kind != DrawnControl::kButton && kind != DrawnControl::kLabel && kind != DrawnControl::kListBox)
    return nullptr;
  DrawnControl* control = Ui().controls.Make();
  // The window is the caller's own pointer, kept so that the GetWindow functions can hand it back.
  // No window is created here.
  control->window = dialogControl;
  // The serial records the order of creation: with the counter at 5 this control gets 5 and the
  // next one 6. Destroying a control here does not give its number back.
  control->serial = Ui().nextControlSerial++;
  control->id = id;
  control->kind = kind;
  return control;
}

// Serves the three GetWindow functions. The kind passed in is that of the calling function, so a
// handle of another kind gets null even though its control has a window.
void* ControlWindow(const void* handle, std::int32_t kind) {
  const DrawnControl* control = Control(handle, kind);
  return control ? control->window : nullptr;
}

// The kind is checked first, so ButtonDestroy called with a list box handle leaves the list box
// alone.
void DestroyControl(const void* handle, std::int32_t kind) {
  if (Control(handle, kind) != nullptr) Ui().controls.Destroy(handle);
}

void ButtonSetImage(DrawnControl* handle, HostBitmap* image) {
  if (DrawnControl* button = Control(handle, DrawnControl::kButton)) button->image = Image(image);
}
// The value is stored as it comes, with no range check. The alignment, spacing, font size and
// colour setters do the same, so code that reads these fields must cope with any value.
void ButtonSetStyle(DrawnControl* handle, std::int32_t value) {
  if (DrawnControl* button = Control(handle, DrawnControl::kButton)) button->style = value;
}
void ButtonSetAlignment(DrawnControl* handle, std::int32_t value) {
  if (DrawnControl* button = Control(handle, DrawnControl::kButton)) button->alignment = value;
}
void ButtonSetImageSpacing(DrawnControl* handle, std::int32_t value) {
  if (DrawnControl* button = Control(handle, DrawnControl::kButton)) button->imageSpacing = value;
}
void* ButtonGetWindow(DrawnControl* handle) { return ControlWindow(handle, DrawnControl::kButton); }
void ButtonDestroy(DrawnControl* handle) { DestroyControl(handle, DrawnControl::kButton); }

// Returns the index rows use to refer to the image: 0 for the first one, 2 for the third. An
// unknown bitmap still takes a slot with an empty description, so the indices of later images do
// not shift. -1 means the handle is not a list box.
std::int32_t ListAddImage(DrawnControl* handle, HostBitmap* image) {
  DrawnControl* list = Control(handle, DrawnControl::kListBox);
  if (list == nullptr) return -1;
  list->images.push_back(Image(image));
  return static_cast<std::int32_t>(list->images.size() - 1);
}
void ListAddRow(DrawnControl* handle, const char16_t* text, std::int32_t image) {
  if (DrawnControl* list = Control(handle, DrawnControl::kListBox)) {
    // The image index is not compared with the list's images, so a row may be added before its
    // image or name one that does not exist. Whoever draws the row has to check the index.
    list->rows.push_back(DrawnControl::Row{std::u16string(WideArg(text)), image});
  }
}
// Before `position`; out of range appends.
void ListInsertRow(DrawnControl* handle, std::int32_t position, const char16_t* text, std::int32_t image) {
  DrawnControl* list = Control(handle, DrawnControl::kListBox);
  if (list == nullptr) return;
  auto& rows = list->rows;
  // A position equal to the row count is in range and means the end. With three rows, 0 to 3 are
  // honoured, while -1 and 4 fall back to appending. Computing an iterator from a position outside
  // that range would be undefined behaviour.
  const bool inRange = position >= 0 && static_cast<std::size_t>(position) <= rows.size();
  rows.insert(inRange ? rows.begin() + position : rows.end(),
              DrawnControl::Row{std::u16string(WideArg(text)), image});
}
void* ListGetWindow(DrawnControl* handle) { return ControlWindow(handle, DrawnControl::kListBox); }
void ListDestroy(DrawnControl* handle) { DestroyControl(handle, DrawnControl::kListBox); }

// The icon goes into the same image field that a button uses. The kind test in Control is what
// keeps the two uses apart.
void LabelSetIcon(DrawnControl* handle, HostBitmap* image) {
  if (DrawnControl* label = Control(handle, DrawnControl::kLabel)) label->image = Image(image);
}
void* LabelGetWindow(DrawnControl* handle) { return ControlWindow(handle, DrawnControl::kLabel); }
void LabelSetFont(DrawnControl* handle, std::int32_t size) {
  if (DrawnControl* label = Control(handle, DrawnControl::kLabel)) label->fontSize = size;
}
void LabelSetTextColor(DrawnControl* handle, std::uint32_t colour) {
  if (DrawnControl* label = Control(handle, DrawnControl::kLabel)) label->textColour = colour;
}
void LabelDestroy(DrawnControl* handle) { DestroyControl(handle, DrawnControl::kLabel); }

}  // namespace

void RegisterBackstageFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostBackstage::AddSiteEntry>(AddSiteEntry);
  tables.Add<operations::HostBackstage::RemoveSiteEntry>(RemoveSiteEntry);
  tables.Add<operations::HostBackstage::CreateControl>(CreateControl);
  tables.Add<operations::HostButton::SetImage>(ButtonSetImage);
  tables.Add<operations::HostButton::SetStyle>(ButtonSetStyle);
  tables.Add<operations::HostButton::SetAlignment>(ButtonSetAlignment);
  tables.Add<operations::HostButton::SetImageSpacing>(ButtonSetImageSpacing);
  tables.Add<operations::HostButton::GetWindow>(ButtonGetWindow);
  // The three Destroy functions are registered through AddCannotFail and everything else here
  // through Add. A new function that releases a control belongs with the former.
  tables.AddCannotFail<operations::HostButton::Destroy>(ButtonDestroy);
  tables.Add<operations::HostListBox::AddImage>(ListAddImage);
  tables.Add<operations::HostListBox::AddRow>(ListAddRow);
  tables.Add<operations::HostListBox::InsertRow>(ListInsertRow);
  tables.Add<operations::HostListBox::GetWindow>(ListGetWindow);
  tables.AddCannotFail<operations::HostListBox::Destroy>(ListDestroy);
  tables.Add<operations::HostLabel::SetIcon>(LabelSetIcon);
  tables.Add<operations::HostLabel::GetWindow>(LabelGetWindow);
  tables.Add<operations::HostLabel::SetFont>(LabelSetFont);
  tables.Add<operations::HostLabel::SetTextColor>(LabelSetTextColor);
  tables.AddCannotFail<operations::HostLabel::Destroy>(LabelDestroy);
}

}  // namespace platform::host
