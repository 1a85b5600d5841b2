/*
 * Chooses the concrete control class from the template record's kind and passes the same dialog,
 * record and rectangle to its constructor. The switch is the only decision made here; windows and
 * initial state are set up by the constructors.
 */
#include "platform/dialogs/control_factory.h"

#include "platform/dialogs/check_box.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/custom_control.h"
#include "platform/dialogs/date_time_picker.h"
#include "platform/dialogs/edit_box.h"
#include "platform/dialogs/group_box.h"
#include "platform/dialogs/label.h"
#include "platform/dialogs/list_box.h"
#include "platform/dialogs/list_view.h"
#include "platform/dialogs/picture.h"
#include "platform/dialogs/push_button.h"
#include "platform/dialogs/radio_button.h"
#include "platform/dialogs/separator.h"
#include "platform/dialogs/tree_view.h"

namespace platform::dialogs {

// The caller owns the result, and destroying it also destroys the control's window. The pointer is
// never null, since each path constructs a control.
std::unique_ptr<Control> CreateControl(Dialog& dialog, const ControlTemplate& source, PixelRect rect) {
  switch (source.kind) {
    case ControlKind::kLabel:
      return std::make_unique<Label>(dialog, source, rect);
    case ControlKind::kEdit:
      return std::make_unique<EditBox>(dialog, source, rect);
    case ControlKind::kButton:
      return std::make_unique<PushButton>(dialog, source, rect);
    case ControlKind::kCheckBox:
      return std::make_unique<CheckBox>(dialog, source, rect);
    case ControlKind::kRadioButton:
      return std::make_unique<RadioButton>(dialog, source, rect);
    case ControlKind::kGroupBox:
      return std::make_unique<GroupBox>(dialog, source, rect);
    case ControlKind::kSeparator:
      return std::make_unique<Separator>(dialog, source, rect);
    // Kinds that share a class stay distinguishable, because the base constructor stores
    // source.kind and kind() returns it.
    case ControlKind::kIcon:
    case ControlKind::kPicture:
      return std::make_unique<Picture>(dialog, source, rect);
    case ControlKind::kListView:
      return std::make_unique<ListView>(dialog, source, rect);
    case ControlKind::kTreeView:
      return std::make_unique<TreeView>(dialog, source, rect);
    case ControlKind::kComboBox:
    case ControlKind::kDropDownList:
      return std::make_unique<ComboBox>(dialog, source, rect);
    case ControlKind::kListBox:
      return std::make_unique<ListBox>(dialog, source, rect);
    case ControlKind::kDatePicker:
    case ControlKind::kTimePicker:
      return std::make_unique<DateTimePicker>(dialog, source, rect);
    // CustomControl overrides nothing, so a browser made here has a place and visibility but
    // refuses user input through the base class.
    case ControlKind::kCustom:
    case ControlKind::kBrowser:
      return std::make_unique<CustomControl>(dialog, source, rect);
  }
  // Reached only for a kind value outside the enumeration; it still gets a placeholder, so the
  // dialog keeps an object for that id.
  return std::make_unique<CustomControl>(dialog, source, rect);
}

}  // namespace platform::dialogs
