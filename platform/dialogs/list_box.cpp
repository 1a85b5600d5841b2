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
  std::optional<int> entry = EntryOfShownRow(entries_.Shown(filter()), rows.front());
  if (!entry) return "control " + std::to_string(id()) + " has no entry " + std::to_string(rows.front());
  selected_ = *entry;
  Notify(ControlEventKind::kSelectionChanged, selected_);
  return {};
}

std::string ListBox::UserDoubleClick(int row) {
  std::optional<int> entry = EntryOfShownRow(entries_.Shown(filter()), row);
  if (!entry) return "control " + std::to_string(id()) + " has no entry " + std::to_string(row);
  if (selected_ != *entry) {
    selected_ = *entry;
    Notify(ControlEventKind::kSelectionChanged, *entry);
  }
  Notify(ControlEventKind::kDoubleClicked, *entry);
  return {};
}

std::optional<int> ListBox::FindRowByText(std::u16string_view text) const {
  return entries_.FindShownRow(filter(), text);
}

std::string ListBox::UserFilter(std::u16string_view text) {
  SetFilterText(text);
  return {};
}

void ListBox::Describe(ControlView& view) const { entries_.Describe(selected_, filter(), view.rows); }

}  // namespace platform::dialogs
