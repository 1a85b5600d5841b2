// Dialog templates as a module carries them: the caption, the size in
// dialog units, the font and one record per control. The dialog framework
// builds modal dialogs from them; the language service translates them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::dialogs {

enum class ControlKind : std::uint16_t {
  kLabel,   // static text
  kEdit,    // edit box
  kButton,  // push button
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kSeparator,  // sunken one-unit frame used as a rule
  kIcon,       // picture control showing an icon resource (text = icon id)
  kPicture,    // picture control showing a bitmap or nothing
  kListView,
  kTreeView,
  kComboBox,      // drop-down combo with an edit part
  kDropDownList,  // drop-down list without an edit part
  kListBox,
  kDatePicker,
  kTimePicker,
  kCustom,   // a window the dialog's code fills in (e.g. a browser host)
  kBrowser,  // a web page's form: items numbered from 1 (added at run time)
};

// Control style flags, the subset of Windows' styles the templates use.
enum ControlStyle : std::uint32_t {
  kStyleNone = 0,
  kStyleDefault = 1u << 0,      // default push button
  kStyleHidden = 1u << 1,       // created invisible
  kStyleDisabled = 1u << 2,     // created disabled
  kStyleMultiLine = 1u << 3,    // edit: several lines
  kStyleWantReturn = 1u << 4,   // edit: Enter inserts a line break
  kStyleReadOnly = 1u << 5,     // edit: read-only
  kStyleAutoHScroll = 1u << 6,  // edit: scrolls horizontally
  kStyleVScroll = 1u << 7,      // vertical scroll bar
  kStyleHScroll = 1u << 8,      // horizontal scroll bar
  kStyleGroupStart = 1u << 9,   // first control of a group (radio buttons)
  kStyleTabStop = 1u << 10,
  kStyleCentreImage = 1u << 11,  // picture: image centred
  kStyleReport = 1u << 12,       // list view: report mode with columns
  kStyleSingleSelection = 1u << 13,
  kStyleShowSelectionAlways = 1u << 14,
  kStyleSortAscending = 1u << 15,
  kStyleNoColumnHeader = 1u << 16,
  kStylePassword = 1u << 17,  // edit: hides what is typed
  kStyleNumber = 1u << 18,    // edit: digits only
  kStyleBorder = 1u << 19,
  kStyleHasButtons = 1u << 20,   // tree view: expand buttons
  kStyleHasLines = 1u << 21,     // tree view: lines
  kStyleLinesAtRoot = 1u << 22,  // tree view: lines at the root
  kStyleNotify = 1u << 23,       // static or list: sends click notifications
  kStyleRightAlign = 1u << 24,
  kStyleOwnerData = 1u << 25,
};

// Dialog style flags.
enum DialogStyle : std::uint32_t {
  kDialogNone = 0,
  kDialogCaption = 1u << 0,     // has a caption bar
  kDialogSystemMenu = 1u << 1,  // caption bar with a close box
  kDialogModalFrame = 1u << 2,
  kDialogChild = 1u << 3,  // a child window without caption
  kDialogResizable = 1u << 4,
  kDialogControlParent = 1u << 5,
};

struct DialogUnitRect {
  std::int16_t x, y, width, height;
};

struct ControlTemplate {
  std::uint32_t id;  // control id; 1 is OK, 2 is Cancel, 0xFFFF an unnamed static
  ControlKind kind;
  const char16_t* text;  // never null; empty when the template has none
  DialogUnitRect rect;
  std::uint32_t style;  // ControlStyle flags
};

struct DialogTemplate {
  std::uint32_t id;
  const char16_t* caption;  // never null
  DialogUnitRect rect;      // x and y are 0 unless the template places the dialog
  std::uint32_t style;      // DialogStyle flags
  const char16_t* fontFace;
  std::uint16_t fontPointSize;
  const ControlTemplate* controls;
  std::size_t controlCount;
};

}  // namespace platform::dialogs
