/*
 * Keeps the texts in a StringList and the selection beside it as an index, -1 for none. Calls from
 * the program change the selection silently. The User methods check the row, store it and only
 * then notify, so a handler that reads GetCurSel sees the new choice; they return an empty string
 * on success.
 */
#include "platform/dialogs/list_box.h"

namespace platform::dialogs {

ListBox::ListBox(Dialog& dialog, const ControlTemplate& source, PixelRect rect)
    : Control(dialog, source, rect), entries_((source.style & kStyleSortAscending) != 0) {}

bool ListBox::DeleteString(int index) { return entries_.Delete(index, selected_); }

void ListBox::ResetContent() {
  entries_.Clear();
  selected_ = -1;
}

bool ListBox::SetCurSel(int index) {
  // An index out of range also clears the selection but returns false, while -1 clears it and
  // counts as success.
  selected_ = entries_.IsEntry(index) ? index : -1;
  return index == -1 || entries_.IsEntry(index);
}

std::string ListBox::UserSelect(const std::vector<int>& rows) {
  if (rows.size() != 1) return Refusal("several entries");
  if (!entries_.IsEntry(rows.front())) {
    return "control " + std::to_string(id()) + " has no entry " + std::to_string(rows.front());
  }
  selected_ = rows.front();
  Notify(ControlEventKind::kSelectionChanged, selected_);
  return {};
}

std::string ListBox::UserDoubleClick(int row) {
  if (!entries_.IsEntry(row))
    return "control " + std::to_string(id()) + " has no entry " + std::to_string(row);
  // Double-clicking the entry already selected reports no selection change, only the double-click.
  if (selected_ != row) {
    selected_ = row;
    Notify(ControlEventKind::kSelectionChanged, row);
  }
  Notify(ControlEventKind::kDoubleClicked, row);
  return {};
}

std::optional<int> ListBox::FindRowByText(std::u16string_view text) const {
  return entries_.FindCaseSensitive(text);
}

void ListBox::Describe(ControlView& view) const { entries_.Describe(selected_, view.rows); }

}  // namespace platform::dialogs
