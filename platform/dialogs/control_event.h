// What a control tells its dialog when the user works it.
//
// Events come only from user actions (the backend's), never from the
// dialog's own calls such as SetText or SetCurSel, so a handler that changes
// controls does not call itself back. Focus changes are the exception: they
// are reported however the focus moved, as the system does.
#pragma once

#include <cstdint>

namespace platform::dialogs {

enum class ControlEventKind {
  kClicked,           // button, check box, radio, notify label; list row (item = row)
  kDoubleClicked,     // list row (item = row, -1 outside the rows), tree item, list box entry
  kSelectionChanged,  // combo / drop-down list / list box entry chosen; tree selection (item = tree item)
  kEditChanged,       // text typed into an edit or a combo's edit part
  kItemChanged,       // list row selected or its check box toggled (item = row)
  kValueChanged,      // date or time picker set
  kSetFocus,
  kKillFocus,
};

enum class Key { kEnter, kEscape };

struct ControlEvent {
  std::uint32_t controlId = 0;
  ControlEventKind kind = ControlEventKind::kClicked;
  int item = -1;  // row, entry index or tree item, as the kind says; -1 for none
};

}  // namespace platform::dialogs
