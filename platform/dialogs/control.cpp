/*
 * Keeps a control's text, visibility, enabled state and place in a window object that is a child
 * of the dialog's window. The constructor makes that object from the template record and the
 * destructor destroys it, while the hidden and disabled style bits are kept in step by Show and
 * Enable. Focus, stacking order and the fallback font belong to the dialog, so those calls go
 * through it. User input reaches the virtual User methods, which refuse it here unless a derived
 * kind overrides them, and Notify carries what the user did back to the dialog.
 */
#include "platform/dialogs/control.h"

#include <algorithm>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/window.h"

namespace platform::dialogs {

Control::Control(Dialog& dialog, const ControlTemplate& source, PixelRect rect)
    : dialog_(dialog), id_(source.id), kind_(source.kind), style_(source.style) {
  WindowCreation creation;
  // The dialog's window must exist by now, because the control's window is made as its child.
  creation.parent = dialog.window();
  creation.text = source.text != nullptr ? source.text : u"";
  creation.controlId = source.id;
  creation.visible = (source.style & kStyleHidden) == 0;
  creation.rect = rect;
  window_ = CreateWindowObject(creation);
  window_->enabled = (source.style & kStyleDisabled) == 0;
}

Control::~Control() { DestroyWindowObject(window_); }

std::u16string Control::GetText() const { return window_->text; }

void Control::SetText(std::u16string_view text) { window_->text = std::u16string(text); }

// The state lives twice, in the window and in the style bit, and both must change together.
// ModifyStyle alone changes only the bit, so IsVisible would not notice it.
void Control::Show(bool visible) {
  window_->visible = visible;
  if (visible) {
    style_ &= ~kStyleHidden;
  } else {
    style_ |= kStyleHidden;
  }
}

bool Control::IsVisible() const { return window_->visible; }

void Control::Enable(bool enabled) {
  window_->enabled = enabled;
  if (enabled) {
    style_ &= ~kStyleDisabled;
  } else {
    style_ |= kStyleDisabled;
  }
}

bool Control::IsEnabled() const { return window_->enabled; }

PixelRect Control::GetRect() const { return window_->rect; }

void Control::Move(const PixelRect& rect) { window_->rect = rect; }

void Control::MoveBy(int dx, int dy) {
  window_->rect.left += dx;
  window_->rect.top += dy;
}

void Control::Resize(int width, int height) {
  window_->rect.width = width;
  window_->rect.height = height;
}

// With a border, 100 by 20 leaves 98 by 18. A bordered control one pixel wide gives 0, not -1.
PixelRect Control::GetClientRect() const {
  const int border = HasStyle(kStyleBorder) ? 1 : 0;
  const PixelRect& rect = window_->rect;
  return {0, 0, std::max(0, rect.width - 2 * border), std::max(0, rect.height - 2 * border)};
}

void Control::BringToTop() { zOrder_ = dialog_.NextZOrder(); }

void Control::SetFocus() { dialog_.SetFocusTo(id_); }

// A focus id of 0 means that nothing has the focus, so a control whose own id is 0 never reports
// it.
bool Control::HasFocus() const { return dialog_.GetFocusId() == id_ && id_ != 0; }

const Font* Control::GetFont() const { return font_ != nullptr ? font_ : dialog_.GetFont(); }

// Only the pointer is kept, so the font must outlive its use here; null goes back to the dialog's
// font.
void Control::SetFont(const Font* font) { font_ = font; }

void Control::Describe(ControlView&) const {}

std::string Control::UserClick() { return Refusal("clicks"); }
std::string Control::UserSetText(std::u16string_view) { return Refusal("text"); }
std::string Control::UserSetCheck(bool) { return Refusal("check marks"); }
std::string Control::UserSelect(const std::vector<int>&) { return Refusal("selections"); }
std::string Control::UserToggle(int) { return Refusal("toggles"); }
std::string Control::UserDoubleClick(int) { return Refusal("double-clicks"); }
// False lets Enter go on to the dialog's default button.
bool Control::UserEnter() { return false; }
std::string Control::UserItemAction(const DialogAction&) { return Refusal("page items"); }
std::optional<int> Control::FindRowByText(std::u16string_view) const { return std::nullopt; }
std::string Control::UserFilter(std::u16string_view) { return Refusal("a filter"); }

// The dialog's handler runs before this returns, so the control's new state must be in place
// before the call.
void Control::Notify(ControlEventKind kind, int item) { dialog_.DispatchControlEvent({id_, kind, item}); }

// For a label with id 12, UserClick gives "control 12 (label) does not take clicks". The text is
// never empty, which is what marks the input as refused.
std::string Control::Refusal(std::string_view what) const {
  return "control " + std::to_string(id_) + " (" + ControlKindName(kind_) + ") does not take " +
         std::string(what);
}

// A new kind takes the focus unless it is added to this list.
bool ControlTakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
    case ControlKind::kGroupBox:
    case ControlKind::kSeparator:
    case ControlKind::kIcon:
    case ControlKind::kPicture:
      return false;
    default:
      return true;
  }
}

const char* ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return "label";
    case ControlKind::kEdit:
      return "edit";
    case ControlKind::kButton:
      return "button";
    case ControlKind::kCheckBox:
      return "checkbox";
    case ControlKind::kRadioButton:
      return "radio";
    case ControlKind::kGroupBox:
      return "groupbox";
    case ControlKind::kSeparator:
      return "separator";
    case ControlKind::kIcon:
      return "icon";
    case ControlKind::kPicture:
      return "picture";
    case ControlKind::kListView:
      return "listview";
    case ControlKind::kTreeView:
      return "treeview";
    case ControlKind::kComboBox:
      return "combo";
    case ControlKind::kDropDownList:
      return "dropdown";
    case ControlKind::kListBox:
      return "listbox";
    case ControlKind::kDatePicker:
      return "datepicker";
    case ControlKind::kTimePicker:
      return "timepicker";
    case ControlKind::kCustom:
      return "custom";
    case ControlKind::kBrowser:
      return "browser";
  }
  // Reached only by a value outside the enumerators named above.
  return "control";
}

}  // namespace platform::dialogs
